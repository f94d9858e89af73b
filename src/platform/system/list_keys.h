// How a list answers its keys, alike on every screen: Up and Down move
// the highlight a row, Page Up and Page Down a page, Home and End to an
// end, and Choose takes the highlighted row. The highlight stays within
// the list. Return and Enter are Choose only while the list has the
// focus: as in every dialog, they press whichever control has it. A page
// is the rows in view but one, so that the row at the edge stays in sight
// as the page turns, and never less than a row.
//
// The count is asked for, not given: a screen that counts a long list
// only as far as it needs is asked for no more of it than the answer
// depends on, so only End counts a list to its end.
#pragma once

#include <functional>

#include "../exec.h"

namespace zp {

class WindowObject;

enum class ListKey { Up, Down, PageUp, PageDown, Home, End, Choose };

// The rows of the list, or `enough` when it has at least that many.
using CountUpTo = std::function<long(long enough)>;

// The row highlighted after `key`, with `highlight` highlighted and
// `visible` rows in view; -1 in an empty list. Choose leaves it where it
// is, kept within the list.
long HighlightAfter(ListKey key, long highlight, long visible, const CountUpTo& countUpTo);

// The row nearest to `row` that the list holds; -1 in an empty list.
long KeptRow(long row, const CountUpTo& countUpTo);

// The program is told that the row was chosen, as a click or Return
// tells it; afterPost runs once the release is queued.
void ChooseRow(WindowObject& window, long row, struct Node* node, const std::function<void()>& afterPost);

}  // namespace zp
