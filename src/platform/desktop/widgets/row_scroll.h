// The vertical scroll bar of a list whose rows are all one height. It
// counts pixels while the whole list's height fits in an int; a list too
// tall for that (over a hundred million rows of a common font) is
// scrolled by whole rows instead.
#pragma once

#include <cstdint>

namespace zp::desktop {

struct RowScroll {
    int maximum = 0;
    int singleStep = 1;  // one row
    int pageStep = 1;    // the rows in view
    int unit = 1;        // pixels per step of the scroll bar's value
};

RowScroll VerticalScroll(int rows, int rowHeight, int viewportHeight);

// The scroll bar's value that brings a row into view, as little moved
// from `value` as can be; `value` itself when the row is in view.
int ValueShowing(const RowScroll& scroll, int value, int row, int rowHeight, int viewportHeight);

}  // namespace zp::desktop
