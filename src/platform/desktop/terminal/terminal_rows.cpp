#include "terminal_rows.h"

#include <cstdlib>

#include "platform/system/lists.h"
#include "platform/system/window_object.h"

namespace zp::desktop {

TerminalRows::TerminalRows(const struct List* list) : list_(list)
{
    if (list != nullptr)
        next_ = list->lh_Head;
}

// The tail sentinel ends the counting, and has no successor.
long TerminalRows::CountUpTo(long enough)
{
    for (; next_ != nullptr && next_->ln_Succ != nullptr && counted_ < enough; next_ = next_->ln_Succ)
        ++counted_;
    return counted_ < enough ? counted_ : enough;
}

bool TerminalRows::CountFurther(long rows)
{
    CountUpTo(counted_ + rows);
    return next_ == nullptr || next_->ln_Succ == nullptr;
}

struct Node* TerminalRows::NodeAt(long row)
{
    if (row < 0 || CountUpTo(row + 1) <= row)
        return nullptr;
    struct Node* from = list_->lh_Head;
    long fromRow = 0;
    const auto nearer = [&](struct Node* node, long nodeRow) {
        if (std::labs(row - nodeRow) < std::labs(row - fromRow)) {
            from = node;
            fromRow = nodeRow;
        }
    };
    // Whatever follows the last row counted, a node or the tail sentinel,
    // links back to it.
    nearer(next_->ln_Pred, counted_ - 1);
    if (lastNode_ != nullptr)
        nearer(lastNode_, lastRow_);
    from = StepFrom(from, row - fromRow);
    lastNode_ = from;
    lastRow_ = row;
    return from;
}

const char* TerminalRows::TextAt(long row)
{
    const struct Node* node = NodeAt(row);
    return node != nullptr ? zp::NodeText(node) : nullptr;
}

}  // namespace zp::desktop
