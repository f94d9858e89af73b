/*
 * Draws into curses' standard window, one cell at a time, and leaves the refresh to the caller.
 * Text and fills go through PutCell, line-drawing glyphs through PutLine; both drop a cell whose
 * position is off the screen, so callers may pass rectangles that hang over an edge. Curses must
 * be started first, since the window, its size and the wide line glyphs come from it.
 */
#include "terminal_canvas.h"

#define NCURSES_NOMACROS
#include <ncursesw/curses.h>

namespace zp::desktop {

namespace {

attr_t Attributes(unsigned look)
{
    attr_t attributes = A_NORMAL;
    if ((look & lookReverse) != 0)
        attributes |= A_REVERSE;
    if ((look & lookUnderline) != 0)
        attributes |= A_UNDERLINE;
    if ((look & lookBold) != 0)
        attributes |= A_BOLD;
    if ((look & lookDim) != 0)
        attributes |= A_DIM;
    return attributes;
}

bool OnScreen(int row, int column)
{
    return row >= 0 && row < LINES && column >= 0 && column < COLS;
}

void PutCell(int row, int column, const wchar_t* text, unsigned look)
{
    if (!OnScreen(row, column))
        return;
    cchar_t cell{};
    setcchar(&cell, text, Attributes(look), 0, nullptr);
    mvwadd_wch(stdscr, row, column, &cell);
}

void PutLine(int row, int column, const cchar_t* line, unsigned look)
{
    if (!OnScreen(row, column))
        return;
    cchar_t cell = *line;
    // Added to the glyph's own attributes, not put in their place: on some terminals these select
    // the alternate character set that makes it a line.
    cell.attr |= Attributes(look);
    mvwadd_wch(stdscr, row, column, &cell);
}

}  // namespace

// `marked` is an index into the cells, not a column, so -1 matches none. Cells off the screen
// still count in the result.
int DrawCells(int row, int column, const TextCells& cells, int width, unsigned look, int marked, unsigned markLook)
{
    int used = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const TextCell& cell = cells[i];
        // With width 5 and three cells of width 2, the third would reach 6, so drawing stops and 4
        // is returned.
        if (used + cell.width > width)
            break;
        unsigned cellLook = look;
        if (static_cast<int>(i) == marked)
            cellLook |= markLook;
        if (cell.substitute)
            cellLook |= lookDim;
        PutCell(row, column + used, cell.text.c_str(), cellLook);
        used += cell.width;
    }
    return used;
}

int DrawAscii(int row, int column, std::string_view text, int width, unsigned look)
{
    int used = 0;
    for (char c : text) {
        if (used >= width)
            break;
        // Through unsigned char, so that a byte above 0x7F does not become a negative wide
        // character.
        const wchar_t shown[2] = {static_cast<wchar_t>(static_cast<unsigned char>(c)), L'\0'};
        PutCell(row, column + used, shown, look);
        ++used;
    }
    return used;
}

void FillRow(int row, int column, int width, unsigned look)
{
    for (int i = 0; i < width; ++i)
        PutCell(row, column + i, L" ", look);
}

void DrawFrame(const CellRect& rect, unsigned look)
{
    if (rect.rows <= 0 || rect.columns <= 0)
        return;
    // The edges leave out the corners: with left 2 and 5 columns, the line covers 3 to 5 and the
    // corners go at 2 and 6.
    for (int column = rect.left + 1; column < rect.Right(); ++column) {
        PutLine(rect.top, column, WACS_HLINE, look);
        PutLine(rect.Bottom(), column, WACS_HLINE, look);
    }
    for (int row = rect.top + 1; row < rect.Bottom(); ++row) {
        PutLine(row, rect.left, WACS_VLINE, look);
        PutLine(row, rect.Right(), WACS_VLINE, look);
    }
    PutLine(rect.top, rect.left, WACS_ULCORNER, look);
    PutLine(rect.top, rect.Right(), WACS_URCORNER, look);
    PutLine(rect.Bottom(), rect.left, WACS_LLCORNER, look);
    PutLine(rect.Bottom(), rect.Right(), WACS_LRCORNER, look);
}

// `row` is a screen row, not an offset into the rectangle.
void DrawDivider(const CellRect& rect, int row, unsigned look)
{
    PutLine(row, rect.left, WACS_LTEE, look);
    for (int column = rect.left + 1; column < rect.Right(); ++column)
        PutLine(row, column, WACS_HLINE, look);
    PutLine(row, rect.Right(), WACS_RTEE, look);
}

void DrawScrollThumb(int column, int firstRow, const ScrollThumb& thumb)
{
    // The thumb's start counts from `firstRow`: start 2 and length 3 from row 5 fill rows 7 to 9.
    for (long i = 0; i < thumb.length; ++i)
        PutLine(firstRow + static_cast<int>(thumb.start + i), column, WACS_CKBOARD, lookPlain);
}

int ScreenRows()
{
    return LINES;
}

int ScreenColumns()
{
    return COLS;
}

}  // namespace zp::desktop
