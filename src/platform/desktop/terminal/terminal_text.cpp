/*
 * Turns byte strings into terminal cells and cuts rows of cells to a width in columns. Decoding
 * goes through ShownCharacterAt, then by charset to a path that measures characters with wcwidth
 * or one that keeps printable ASCII; what can't be shown becomes a one-column substitute. The
 * fitting functions work on the decoded cells and put an ellipsis where text was cut off. Nothing
 * is kept between calls, but wcwidth answers by the process's LC_CTYPE locale, so that has to be
 * set before UTF-8 text is decoded.
 */
#include "terminal_text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>

#include "platform/system/shown_text.h"
#include "platform/system/utf8_decoder.h"

namespace zp::desktop {

namespace {

// A terminal cell holds a base character and at most four combining ones.
constexpr std::size_t cellCharacters = 5;
// A cell's bytes: each of its characters takes at most four.
constexpr std::size_t cellBytes = 4 * cellCharacters;

TextCell Cell(char32_t code, int width, bool substitute)
{
    return TextCell{std::wstring(1, static_cast<wchar_t>(code)), width, substitute};
}

TextCell Substitute(TerminalCharset charset)
{
    return Cell(charset == TerminalCharset::Utf8 ? replacementCharacter : U'?', 1, true);
}

void AddUtf8(TextCells& cells, char32_t code)
{
    const int width = ::wcwidth(static_cast<wchar_t>(code));
    if (width < 0) {
        cells.push_back(Substitute(TerminalCharset::Utf8));
    } else if (width == 0) {
        // A combining character needs a real base with room left: at the start of the text, after
        // a substitute, or as the sixth character of a cell, it becomes a substitute with a column
        // of its own.
        if (!cells.empty() && !cells.back().substitute && cells.back().text.size() < cellCharacters)
            cells.back().text.push_back(static_cast<wchar_t>(code));
        else
            cells.push_back(Substitute(TerminalCharset::Utf8));
    } else {
        cells.push_back(Cell(code, width, false));
    }
}

void AddAscii(TextCells& cells, char32_t code)
{
    // Leaves out the control characters below the space and 0x7F, which would act on the terminal
    // instead of filling a cell.
    if (code >= 0x20 && code < 0x7F)
        cells.push_back(Cell(code, 1, false));
    else
        cells.push_back(Substitute(TerminalCharset::Ascii));
}

TextCells Ellipsis(TerminalCharset charset)
{
    // Either form is made of one-column cells, which FittedCells relies on when it counts a column
    // for each dot.
    return charset == TerminalCharset::Utf8 ? TextCells{Cell(U'\u2026', 1, false)} : TextCells(3, Cell(U'.', 1, false));
}

}  // namespace

// While the cells fill no more than `columns`, a combining character
// that comes next still joins the last of them.
TextCells DecodeCells(std::string_view bytes, TerminalCharset charset, int columns)
{
    TextCells cells;
    if (columns < 0)
        return cells;
    cells.reserve(std::min(bytes.size(), static_cast<std::size_t>(columns) + 1));
    int width = 0;
    // The loop ends only once the width has passed `columns`, so text that is too long comes back
    // one cell over. With 10 columns and 12 narrow letters, 11 cells return, and FittedCells can
    // tell that something was cut.
    for (std::size_t at = 0; at < bytes.size() && width <= columns;) {
        const std::size_t before = cells.size();
        const ShownCharacter shown = ShownCharacterAt(bytes, at);
        if (!shown.decoded)
            cells.push_back(Substitute(charset));
        else if (charset == TerminalCharset::Utf8)
            AddUtf8(cells, shown.code);
        else
            AddAscii(cells, shown.code);
        at += shown.length;
        // A combining character that joined the cell before it adds no cell, and that cell's width
        // is already counted.
        if (cells.size() != before)
            width += cells.back().width;
    }
    return cells;
}

// Every cell takes at least one column, so the cells up to the first one
// that does not fit in `columns` come from no more than this many bytes.
std::string_view ShownPrefix(const char* text, int columns)
{
    // For 80 columns this is 81 * 20 = 1620 bytes; strnlen looks no further, however long the text
    // is.
    const std::size_t most = (static_cast<std::size_t>(std::max(columns, 0)) + 1) * cellBytes;
    return std::string_view(text, ::strnlen(text, most));
}

int CellsWidth(const TextCells& cells)
{
    int width = 0;
    for (const TextCell& cell : cells)
        width += cell.width;
    return width;
}

TextCells FittedCells(TextCells cells, int columns, TerminalCharset charset)
{
    if (CellsWidth(cells) <= columns)
        return cells;
    const TextCells ellipsis = Ellipsis(charset);
    // With 10 columns and the three ASCII dots, 7 are left for text. A wide character that would
    // cross that limit is dropped whole, so the result may be a column short.
    const int room = std::max(0, columns - CellsWidth(ellipsis));
    TextCells fitted;
    int used = 0;
    for (TextCell& cell : cells) {
        if (used + cell.width > room)
            break;
        used += cell.width;
        fitted.push_back(std::move(cell));
    }
    // Where the ellipsis itself is too wide, only the dots that fit are added: two for 2 columns,
    // none for 0.
    for (const TextCell& dot : ellipsis)
        if (used++ < columns)
            fitted.push_back(dot);
    return fitted;
}

// A wide character across the left edge leaves a blank where its right
// half would be; the ellipsis then takes the first columns shown, a wide
// character under it making way whole.
TextCells ScrolledCells(TextCells cells, int left, int columns, TerminalCharset charset)
{
    if (left <= 0)
        return FittedCells(std::move(cells), columns, charset);
    TextCells shown;
    int at = 0;
    for (TextCell& cell : cells) {
        // With `left` at 3 and three wide characters, the first is dropped, the second spans
        // columns 2 and 3 and leaves a blank, and the third is kept.
        if (at >= left)
            shown.push_back(std::move(cell));
        else if (at + cell.width > left)
            shown.push_back(Cell(U' ', 1, false));
        at += cell.width;
    }
    // Scrolled past the end of the text, the row is empty and gets no ellipsis.
    if (shown.empty())
        return shown;
    const TextCells ellipsis = Ellipsis(charset);
    const int marked = CellsWidth(ellipsis);
    int covered = 0;
    std::size_t under = 0;
    while (under < shown.size() && covered < marked)
        covered += shown[under++].width;
    shown.erase(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(under));
    shown.insert(shown.begin(), covered - marked, Cell(U' ', 1, false));
    shown.insert(shown.begin(), ellipsis.begin(), ellipsis.end());
    return FittedCells(std::move(shown), columns, charset);
}

MarkedLabel DecodeMarkedLabel(std::string_view label, TerminalCharset charset)
{
    MarkedLabel decoded;
    const std::size_t mark = label.find('_');
    // An underscore that ends the label marks nothing and is shown as it stands. Only the first
    // underscore is looked at, so later ones stay in the text.
    if (mark == std::string_view::npos || mark + 1 >= label.size()) {
        decoded.cells = DecodeCells(label, charset);
        return decoded;
    }
    decoded.cells = DecodeCells(label.substr(0, mark), charset);
    const std::string_view rest = label.substr(mark + 1);
    TextCells after = DecodeCells(rest, charset);
    // An index into the cells, not a byte or column position: "Save _As" gives 5, the cell of the
    // "A".
    decoded.marked = static_cast<int>(decoded.cells.size());
    decoded.key = FirstCharacter(rest);
    decoded.cells.insert(decoded.cells.end(), after.begin(), after.end());
    return decoded;
}

char32_t FirstCharacter(std::string_view text)
{
    if (text.empty())
        return 0;
    char32_t code = 0;
    // A length of 0 means no sequence was decoded, so the result is 0, as for empty text.
    return Utf8SequenceLength(text, 0, &code) != 0 ? code : 0;
}

std::string Utf8Bytes(char32_t c)
{
    std::string bytes;
    if (c < 0x80) {
        bytes += static_cast<char>(c);
    } else if (c < 0x800) {
        bytes += static_cast<char>(0xC0 | (c >> 6));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // U+2026 takes this branch and gives E2 80 A6: the top four bits, then two groups of six.
        bytes += static_cast<char>(0xE0 | (c >> 12));
        bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        bytes += static_cast<char>(0xF0 | (c >> 18));
        bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    }
    return bytes;
}

}  // namespace zp::desktop
