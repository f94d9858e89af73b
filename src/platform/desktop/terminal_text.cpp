/*
 * Decodes UTF-8 text into terminal cells with a UTF-8 validator of its own. DecodeCells asks
 * SequenceLength for each sequence and passes the code point to AddUtf8 or AddAscii, or adds a
 * substitute and moves on one byte if the sequence is invalid. Labels go through the same path in
 * two parts, split at their mark, and FirstCharacter uses the validator directly. Nothing is kept
 * between calls, though widths and lower case depend on the C locale.
 */
#include "terminal_text.h"

#include <cstdint>
#include <cwchar>
#include <cwctype>

namespace zp::desktop {

namespace {

constexpr char32_t replacement = 0xFFFD;
// A terminal cell holds a base character and at most four combining ones.
constexpr std::size_t cellCharacters = 5;

// Length of the valid UTF-8 sequence at bytes[at], or 0 when the byte
// there does not start one (overlong forms, surrogates and values beyond
// U+10FFFF are invalid).
std::size_t SequenceLength(std::string_view bytes, std::size_t at, char32_t* value)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    const std::uint8_t lead = byte(at);
    std::size_t length = 0;
    char32_t code = 0;
    // The least value that needs this many bytes; anything below it is an overlong form. C0 80
    // decodes to 0, which is under 0x80, and is refused.
    char32_t smallest = 0;
    if (lead < 0x80) {
        *value = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
        smallest = 0x10000;
    } else {
        // A continuation byte, 0x80 to 0xBF, or a lead of 0xF8 and above cannot start a sequence.
        return 0;
    }
    // Must come before the loop, which would otherwise read past the end of a text cut off in
    // mid-sequence.
    if (at + length > bytes.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // Leads 0xF5 to 0xF7 pass the mask above and are caught here by their value: F5 alone already
    // means at least 0x140000.
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    *value = code;
    return length;
}

TextCell Cell(char32_t code, int width, bool substitute)
{
    return TextCell{std::wstring(1, static_cast<wchar_t>(code)), width, substitute};
}

TextCell Substitute(TerminalCharset charset)
{
    return Cell(charset == TerminalCharset::Utf8 ? replacement : U'?', 1, true);
}

void AddUtf8(TextCells& cells, char32_t code)
{
    // Controls are handled before wcwidth is asked, as it reports them as unprintable, or as
    // zero-width for NUL. Escape, 0x1B, becomes the symbol U+241B.
    if (code < 0x20) {
        cells.push_back(Cell(0x2400 + code, 1, false));
        return;
    }
    if (code == 0x7F) {
        cells.push_back(Cell(0x2421, 1, false));
        return;
    }
    const int width = ::wcwidth(static_cast<wchar_t>(code));
    // A negative width means that the locale has no printable form for the character.
    if (width < 0) {
        cells.push_back(Substitute(TerminalCharset::Utf8));
    } else if (width == 0) {
        // Keeps a cell to one base and four combining characters. One with no base, behind a
        // substitute, or beyond the fourth becomes a substitute cell, so it still shows.
        if (!cells.empty() && !cells.back().substitute && cells.back().text.size() < cellCharacters)
            cells.back().text.push_back(static_cast<wchar_t>(code));
        else
            cells.push_back(Substitute(TerminalCharset::Utf8));
    } else {
        cells.push_back(Cell(code, width, false));
    }
}

// Controls become '?' here, not symbols, because the control pictures are outside ASCII. A
// multi-byte character gives a single '?', as it arrives as one code point.
void AddAscii(TextCells& cells, char32_t code)
{
    if (code >= 0x20 && code < 0x7F)
        cells.push_back(Cell(code, 1, false));
    else
        cells.push_back(Substitute(TerminalCharset::Ascii));
}

}  // namespace

TextCells DecodeCells(std::string_view bytes, TerminalCharset charset)
{
    TextCells cells;
    // No byte gives more than one cell, so the vector does not grow again while decoding.
    cells.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        char32_t code = 0;
        const std::size_t length = SequenceLength(bytes, at, &code);
        if (length == 0) {
            cells.push_back(Substitute(charset));
            // Moving on by one byte gives each stray byte its own substitute: E2 82 at the end of
            // a text shows as two.
            ++at;
            continue;
        }
        if (charset == TerminalCharset::Utf8)
            AddUtf8(cells, code);
        else
            AddAscii(cells, code);
        at += length;
    }
    return cells;
}

int CellsWidth(const TextCells& cells)
{
    int width = 0;
    for (const TextCell& cell : cells)
        width += cell.width;
    return width;
}

MarkedLabel DecodeMarkedLabel(std::string_view label, TerminalCharset charset)
{
    MarkedLabel decoded;
    const std::size_t mark = label.find('_');
    // Without a mark, or with '_' as the last byte, the label is shown whole and marked and key
    // keep their defaults of -1 and 0.
    if (mark == std::string_view::npos || mark + 1 >= label.size()) {
        decoded.cells = DecodeCells(label, charset);
        return decoded;
    }
    decoded.cells = DecodeCells(label.substr(0, mark), charset);
    const std::string_view rest = label.substr(mark + 1);
    TextCells after = DecodeCells(rest, charset);
    // Taken before the second part is appended, while the size is still the index of the marked
    // cell: "_Open" gives 0 and "Save _as" gives 5.
    decoded.marked = static_cast<int>(decoded.cells.size());
    // Read from the bytes and not from the cell, so the key is the real character even where ASCII
    // shows '?'. If the bytes after the mark are invalid, the key is 0 though a cell is still
    // marked.
    decoded.key = FirstCharacter(rest);
    decoded.cells.insert(decoded.cells.end(), after.begin(), after.end());
    return decoded;
}

char32_t FirstCharacter(std::string_view text)
{
    if (text.empty())
        return 0;
    char32_t code = 0;
    return SequenceLength(text, 0, &code) != 0 ? code : 0;
}

// Folds with towlower, so which letters beyond ASCII match depends on the locale.
bool SameKey(char32_t a, char32_t b)
{
    const auto lower = [](char32_t c) { return static_cast<char32_t>(std::towlower(static_cast<wint_t>(c))); };
    return lower(a) == lower(b);
}

// The ranges follow the number of bits each length can hold: 7, 11, 16 and 21. U+20AC lies below
// 0x10000 and gives E2 82 AC.
std::string Utf8Bytes(char32_t c)
{
    std::string bytes;
    if (c < 0x80) {
        bytes += static_cast<char>(c);
    } else if (c < 0x800) {
        bytes += static_cast<char>(0xC0 | (c >> 6));
        bytes += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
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
