// The list browser's entries as rows of the terminal window, read where
// they are in the exec list: nothing is copied and no row is indexed. The
// list is counted only as far as an answer needs, so a first screen of
// a long list costs no more than one of a short list. A row is reached by
// walking from whichever is nearest of the list's head, the last row
// counted (the tail, once the list has been counted to its end) and the
// row reached last. The window asks for the rows in view, the next row
// while typing, a page away or an end, so every walk is short.
#pragma once

#include <climits>

#include "platform/exec.h"

namespace zp::desktop {

class TerminalRows {
public:
    // A null list has no rows.
    explicit TerminalRows(const struct List* list);

    // The number of rows, or `enough` when there are at least that many.
    long CountUpTo(long enough);
    long Count() { return CountUpTo(LONG_MAX); }
    // Counts at most `rows` more; true once the whole list is counted.
    bool CountFurther(long rows);
    // Null outside the rows.
    struct Node* NodeAt(long row);
    // The text a row shows, or null when it has none.
    const char* TextAt(long row);

private:
    const struct List* list_;
    long counted_ = 0;
    struct Node* next_ = nullptr;  // the node after the last one counted
    struct Node* lastNode_ = nullptr;
    long lastRow_ = -1;
};

}  // namespace zp::desktop
