/*
 * Collects the nodes of an exec list into nodes_ when built, so that a row is a plain index from
 * then on. The view's requests reach data, which goes through TextAt and NodeAt and decodes the
 * text only then.
 */
#include "entry_model.h"

#include <climits>

#include "entry_text.h"

namespace zp::desktop {

namespace {

// The list ends at a node without a successor, which is its tail marker and not an entry; an empty
// list starts there and counts 0.
std::size_t CountNodes(const struct List* list)
{
    std::size_t count = 0;
    for (const struct Node* node = list->lh_Head; node->ln_Succ != nullptr; node = node->ln_Succ)
        ++count;
    return count;
}

}  // namespace

EntryModel::EntryModel(const struct List* list, NodeTextFunction text, QObject* parent)
    : QAbstractListModel(parent), text_(text)
{
    if (list == nullptr)
        return;
    // A list view counts rows in int: entries past that are not shown.
    nodes_.reserve(std::min<std::size_t>(CountNodes(list), INT_MAX));
    for (struct Node* node = list->lh_Head; node->ln_Succ != nullptr && nodes_.size() < INT_MAX; node = node->ln_Succ)
        nodes_.push_back(node);
}

int EntryModel::rowCount(const QModelIndex& parent) const
{
    // Rows have no children, so a valid parent has none.
    return parent.isValid() ? 0 : static_cast<int>(nodes_.size());
}

QVariant EntryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || role != Qt::DisplayRole)
        return {};
    const char* text = TextAt(index.row());
    // An entry without text still gives a string, an empty one.
    return text != nullptr ? DisplayText(QByteArrayView(text)) : QString();
}

struct Node* EntryModel::NodeAt(int row) const
{
    return row >= 0 && row < rowCount() ? nodes_[static_cast<std::size_t>(row)] : nullptr;
}

const char* EntryModel::TextAt(int row) const
{
    const struct Node* node = NodeAt(row);
    return node != nullptr ? text_(node) : nullptr;
}

}  // namespace zp::desktop
