// Drawing on the terminal screen: cells of decoded text, frames and
// filled rows, each clipped to the screen. Only this and the screen know
// the curses library.
#pragma once

#include <string_view>

#include "terminal_text.h"

namespace zp::desktop {

// A rectangle of character cells.
struct CellRect {
    int top = 0;
    int left = 0;
    int rows = 0;
    int columns = 0;

    int Bottom() const { return top + rows - 1; }
    int Right() const { return left + columns - 1; }
    bool Contains(int row, int column) const
    {
        return row >= top && row <= Bottom() && column >= left && column <= Right();
    }
};

enum Look : unsigned {
    lookPlain = 0,
    lookReverse = 1,    // the highlight, pressed gadgets, the icon
    lookUnderline = 2,  // a mnemonic letter
    lookBold = 4,
    lookDim = 8,  // a substitute for what cannot be shown
};

// Draws cells from (row, column) in at most `width` columns; a wide
// character that would be cut is left out. `marked` is a cell drawn with
// `markLook` added. Returns the columns used.
int DrawCells(int row, int column, const TextCells& cells, int width, unsigned look, int marked = -1,
              unsigned markLook = lookUnderline);
// Plain ASCII text, clipped the same way.
int DrawAscii(int row, int column, std::string_view text, int width, unsigned look);
void FillRow(int row, int column, int width, unsigned look);
// The frame round a rectangle.
void DrawFrame(const CellRect& rect, unsigned look);
// A horizontal line across a frame, joined to its sides.
void DrawDivider(const CellRect& rect, int row, unsigned look);
// The frame's right side with a thumb showing which part of a list of
// `count` entries from `first` is in the `shown` rows between the frame's
// top and `lastRow`.
void DrawScrollThumb(const CellRect& rect, int firstRow, int lastRow, long first, long shown, long count);

int ScreenRows();
int ScreenColumns();

}  // namespace zp::desktop
