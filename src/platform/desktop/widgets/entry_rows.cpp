/*
 * Counts an exec list once, keeps a pointer to every markSpacing-th node, and finds other rows by
 * walking from the nearest known node. The list must outlive the rows and stay unchanged, as the
 * marks and the last node are plain pointers into it.
 */
#include "entry_rows.h"

#include <climits>
#include <cstdlib>

#include "platform/system/lists.h"

namespace zp::desktop {

EntryRows::EntryRows(const struct List* list, NodeTextFunction text) : list_(list), text_(text)
{
    if (list == nullptr)
        return;
    // Rows are counted in int, as the toolkit counts them: entries past
    // that are not shown.
    for (struct Node* node = list->lh_Head; node->ln_Succ != nullptr && count_ < INT_MAX; node = node->ln_Succ) {
        if (count_ % markSpacing == 0)
            marks_.push_back(node);
        ++count_;
    }
    marks_.shrink_to_fit();
}

// For row 3000 of 5000 the search starts at the mark for 2048, but the one for 3072 is nearer, so
// it walks back 72 nodes unless the last row asked for is nearer still. Each lookup changes that
// remembered row, though the method is const.
struct Node* EntryRows::NodeAt(int row) const
{
    if (row < 0 || row >= count_)
        return nullptr;
    const std::size_t mark = static_cast<std::size_t>(row / markSpacing);
    struct Node* from = marks_[mark];
    int fromRow = static_cast<int>(mark) * markSpacing;
    const auto distance = [row](int other) { return std::labs(static_cast<long>(row) - other); };
    const auto nearer = [&](struct Node* node, int nodeRow) {
        if (distance(nodeRow) < distance(fromRow)) {
            from = node;
            fromRow = nodeRow;
        }
    };
    if (mark + 1 < marks_.size())
        nearer(marks_[mark + 1], static_cast<int>(mark + 1) * markSpacing);
    else if (count_ < INT_MAX)  // the whole list is shown, so its last node is the last row
        nearer(list_->lh_TailPred, count_ - 1);
    if (lastNode_ != nullptr)
        nearer(lastNode_, lastRow_);
    lastNode_ = StepFrom(from, static_cast<long>(row) - fromRow);
    lastRow_ = row;
    return lastNode_;
}

const char* EntryRows::TextAt(int row) const
{
    const struct Node* node = NodeAt(row);
    return node != nullptr ? text_(node) : nullptr;
}

}  // namespace zp::desktop
