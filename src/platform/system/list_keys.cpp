#include "list_keys.h"

#include <algorithm>
#include <climits>

#include "window_input_queue.h"

namespace zp {

namespace {

long PageRows(long visible)
{
    return std::max(1L, visible - 1);
}

// The row a key asks for before the list keeps it: End asks for the last
// row, whatever the list holds.
long RowAsked(ListKey key, long highlight, long visible)
{
    switch (key) {
    case ListKey::Up: return highlight - 1;
    case ListKey::Down: return highlight + 1;
    case ListKey::PageUp: return highlight - PageRows(visible);
    case ListKey::PageDown: return highlight + PageRows(visible);
    case ListKey::Home: return 0;
    case ListKey::End: return LONG_MAX;
    case ListKey::Choose: return highlight;
    }
    return highlight;
}

}  // namespace

long HighlightAfter(ListKey key, long highlight, long visible, const CountUpTo& countUpTo)
{
    return KeptRow(RowAsked(key, highlight, visible), countUpTo);
}

// Whether `row` lies in the list, or where the list ends before it, is
// known once the rows up to it are counted; a row above the list needs
// only to know that the list has one.
long KeptRow(long row, const CountUpTo& countUpTo)
{
    const long enough = row < 1 ? 1 : row == LONG_MAX ? LONG_MAX : row + 1;
    const long count = countUpTo(enough);
    if (count <= 0)
        return -1;
    return std::clamp(row, 0L, count - 1);
}

void ChooseRow(WindowObject& window, long row, struct Node* node, const std::function<void()>& afterPost)
{
    PostListRelease(window, ListRelease{static_cast<LONG>(row), node, LBRE_NORMAL});
    if (afterPost)
        afterPost();
}

}  // namespace zp
