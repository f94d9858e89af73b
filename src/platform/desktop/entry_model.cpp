/*
 * Presents the nodes of an Exec list to Qt as a flat, read-only list model. The constructor walks
 * the list once and keeps the node pointers, so the nodes must outlive the model and later
 * additions to the list do not show. Text is not stored: data and match fetch it through the text
 * function given to the constructor, each time it is needed.
 */
#include "entry_model.h"

#include <climits>
#include <cstring>

#include "entry_text.h"

namespace zp::desktop {

namespace {

// The node whose ln_Succ is null is the list's end marker and is not counted, so an empty list
// gives 0.
std::size_t CountNodes(const struct List* list)
{
    std::size_t count = 0;
    for (const struct Node* node = list->lh_Head; node->ln_Succ != nullptr; node = node->ln_Succ)
        ++count;
    return count;
}

bool IsAscii(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

EntryModel::EntryModel(const struct List* list, NodeTextFunction text, QObject* parent)
    : QAbstractListModel(parent), text_(text)
{
    if (list == nullptr)
        return;
    // A list view counts rows in int: entries past that are not shown.
    nodes_.reserve(std::min<std::size_t>(CountNodes(list), INT_MAX));
    for (struct Node* node = list->lh_Head; node->ln_Succ != nullptr && nodes_.size() < INT_MAX;
         node = node->ln_Succ)
        nodes_.push_back(node);
}

int EntryModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(nodes_.size());
}

QVariant EntryModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || role != Qt::DisplayRole)
        return {};
    const char* text = TextAt(index.row());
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

// With an ASCII prefix the entry's raw bytes are compared, which spares converting every row.
// Otherwise the entry is decoded as it is displayed and Qt compares it.
bool EntryModel::StartsWith(int row, const QString& prefix, const QByteArray& asciiPrefix, bool caseSensitive) const
{
    const char* text = TextAt(row);
    if (text == nullptr)
        return prefix.isEmpty();
    if (asciiPrefix.isNull())
        return DisplayText(QByteArrayView(text))
            .startsWith(prefix, caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
    for (qsizetype i = 0; i < asciiPrefix.size(); ++i) {
        const char have = text[i];
        // The entry ended before the prefix did; stopping here keeps the loop from reading past
        // the terminator.
        if (have == '\0')
            return false;
        const char want = asciiPrefix[i];
        if (caseSensitive ? have != want : Lower(have) != Lower(want))
            return false;
    }
    return true;
}

QModelIndexList EntryModel::match(const QModelIndex& start, int role, const QVariant& value, int hits,
                                  Qt::MatchFlags flags) const
{
    // The mask strips the wrap and case flags, leaving just the kind of match to compare.
    const Qt::MatchFlags how = flags & Qt::MatchTypeMask;
    if (role != Qt::DisplayRole || how != Qt::MatchStartsWith || !start.isValid())
        return QAbstractListModel::match(start, role, value, hits, flags);
    const QString prefix = value.toString();
    const QByteArray asciiPrefix = IsAscii(prefix) ? prefix.toLatin1() : QByteArray();
    const bool caseSensitive = flags.testFlag(Qt::MatchCaseSensitive);
    const int count = rowCount();
    const int first = start.row();
    // With 5 rows and a start at row 3, wrapping visits 3, 4, 0, 1, 2; without it the search ends
    // after 4.
    const int span = flags.testFlag(Qt::MatchWrap) ? count : count - first;
    QModelIndexList found;
    for (int step = 0; step < span && (hits < 0 || found.size() < hits); ++step) {
        const int row = (first + step) % count;
        if (StartsWith(row, prefix, asciiPrefix, caseSensitive))
            found.append(index(row));
    }
    return found;
}

}  // namespace zp::desktop
