#include "row_scroll.h"

#include <algorithm>
#include <climits>

namespace zp::desktop {

RowScroll VerticalScroll(int rows, int rowHeight, int viewportHeight)
{
    const std::int64_t height = std::int64_t{rows} * rowHeight;
    if (height <= INT_MAX)
        return {static_cast<int>(std::max<std::int64_t>(0, height - viewportHeight)), rowHeight,
                std::max(1, viewportHeight), 1};
    const int inView = std::max(1, viewportHeight / rowHeight);
    return {std::max(0, rows - inView), 1, inView, rowHeight};
}

int ValueShowing(const RowScroll& scroll, int value, int row, int rowHeight, int viewportHeight)
{
    const std::int64_t top = std::int64_t{row} * rowHeight;
    const std::int64_t shownTop = std::int64_t{value} * scroll.unit;
    if (top < shownTop)
        return static_cast<int>(top / scroll.unit);
    const std::int64_t rise = top + rowHeight - viewportHeight;
    if (rise <= shownTop)
        return value;
    // The row's bottom is below the view: align it with the view's, but
    // keep the top of a row taller than the view in sight.
    const std::int64_t aligned = std::min(top / scroll.unit, (rise + scroll.unit - 1) / scroll.unit);
    return static_cast<int>(std::min<std::int64_t>(scroll.maximum, aligned));
}

}  // namespace zp::desktop
