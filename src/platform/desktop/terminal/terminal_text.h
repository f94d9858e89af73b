// An entry's bytes as terminal cells, one per column, shown as on every
// screen (see shown_text.h). A byte outside a valid sequence and a
// character the terminal cannot show become a marked substitute, so
// nothing reaches the terminal raw. A wide character takes two columns;
// a combining character joins the cell before it.
#pragma once

#include <climits>
#include <string>
#include <string_view>
#include <vector>

namespace zp::desktop {

// What the terminal's character set can show: UTF-8, or plain ASCII
// (a locale without UTF-8).
enum class TerminalCharset { Utf8, Ascii };

struct TextCell {
    std::wstring text;        // the base character, then any combining ones
    int width = 1;            // columns taken: 1 or 2
    bool substitute = false;  // stands for something that cannot be shown
};

using TextCells = std::vector<TextCell>;

// Decodes no further than the first cell that does not fit in `columns`:
// an entry may be far longer than any screen, and what lies beyond its
// edge is never drawn.
TextCells DecodeCells(std::string_view bytes, TerminalCharset charset, int columns = INT_MAX);
// The start of a NUL-terminated text that holds all of it that `columns`
// can show, found without reading the rest.
std::string_view ShownPrefix(const char* text, int columns);
int CellsWidth(const TextCells& cells);
// The cells cut to `columns`: where they do not all fit, the last of
// what fits makes way for an ellipsis ("…", or "..." in ASCII), so that a
// cut text shows that it goes on.
TextCells FittedCells(TextCells cells, int columns, TerminalCharset charset);
// The cells from column `left` on, cut to `columns` as FittedCells cuts
// them. Where the text began left of what is shown, an ellipsis takes
// the first columns, so that a row scrolled across shows that it does.
TextCells ScrolledCells(TextCells cells, int left, int columns, TerminalCharset charset);

// A label whose '_' marks the letter after it; the mark is dropped from
// the cells and remembered.
struct MarkedLabel {
    TextCells cells;
    int marked = -1;   // index of the marked cell, -1 for none
    char32_t key = 0;  // the marked character, 0 for none
};

MarkedLabel DecodeMarkedLabel(std::string_view label, TerminalCharset charset);

// The first character of a UTF-8 text (0 for an empty or invalid one).
char32_t FirstCharacter(std::string_view text);
// A character as UTF-8 bytes.
std::string Utf8Bytes(char32_t character);

}  // namespace zp::desktop
