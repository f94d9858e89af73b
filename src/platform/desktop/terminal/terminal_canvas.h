// Drawing on the terminal screen: cells of decoded text, frames and
// filled rows, each clipped to the screen. Only this and the screen know
// the curses library.
#pragma once

#include <string_view>

#include "terminal_scroll_bar.h"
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
// A scroll bar's thumb in a column, on the track that starts at `firstRow`.
void DrawScrollThumb(int column, int firstRow, const ScrollThumb& thumb);

int ScreenRows();
int ScreenColumns();

}  // namespace zp::desktop
