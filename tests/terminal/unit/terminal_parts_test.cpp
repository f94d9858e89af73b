// The parts of the terminal screen that decide without a terminal: how
// entry bytes become cells and are cut to a row, how rows are found in
// the list, where the window's frame goes, where the scroll bar's thumb
// is, and how the menu maps keys to the system's menu numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <string>
#include <vector>

#include "platform/desktop/terminal/terminal_menu.h"
#include "platform/desktop/terminal/terminal_rows.h"
#include "platform/desktop/terminal/terminal_scroll_bar.h"
#include "platform/desktop/terminal/terminal_text.h"
#include "platform/desktop/terminal/terminal_window.h"
#include "platform/system/lists.h"

namespace zp::desktop::test {
namespace {

// Checks the terminal screen's helpers on plain values, with no terminal open. The text tests
// follow an entry's path to the screen: DecodeCells turns bytes into cells and stops just past the
// row's edge, then FittedCells or ScrolledCells cuts them and puts in the ellipsis. The other
// tests cover finding list nodes by row number, the window's frame, the scroll bar's thumb and the
// menu. This fixture switches the character type locale to UTF-8 for the text tests that need it.
class Utf8Locale : public ::testing::Test {
protected:
    // setlocale returns null when the system lacks this locale. The ASSERT then ends the test
    // before its body runs, instead of letting every case fail with wrong widths.
    void SetUp() override { ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr); }
    // The locale belongs to the whole process, so it is put back for the tests that run after this
    // one.
    void TearDown() override { std::setlocale(LC_CTYPE, "C"); }
};

// The cells as text, a substitute written as '#', each wide cell followed by '+'.
std::wstring Shown(const TextCells& cells)
{
    std::wstring shown;
    for (const TextCell& cell : cells) {
        // Substitutes are shown alike, whatever text the cell holds, so the expected strings do
        // not depend on the sign drawn.
        shown += cell.substitute ? std::wstring(L"#") : cell.text;
        // The "+" stands for the second column, so a wide character adds two signs to the text, as
        // it takes two columns on the screen.
        if (cell.width == 2)
            shown += L'+';
    }
    return shown;
}

TEST_F(Utf8Locale, EntryBytesBecomeCellsThatAreSafeToShow)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::wstring shown;
        int width;
    };
    // Each byte that is not part of valid UTF-8 becomes a substitute of its own: the overlong
    // slash gives two, the surrogate three. Tab, Esc and Delete are drawn as their control
    // pictures. "\xc2\x9b" is valid UTF-8 for one control character, so it gives a single
    // substitute; sent raw, it could begin a control sequence and "2J" after it would clear the
    // screen.
    const Case cases[] = {
        {"ascii", "apple", L"apple", 5},
        {"two-byte letter", "na\xc3\xafve", L"na\u00efve", 5},
        {"wide characters", "\xe6\x97\xa5\xe6\x9c\xac!", L"\u65e5+\u672c+!", 5},
        {"stray byte",
         "a\xff"
         "b",
         L"a#b", 3},
        {"overlong slash", "\xc0\xaf", L"##", 2},
        {"surrogate", "\xed\xa0\x80", L"###", 3},
        {"cut sequence at the end", "x\xe6\x97", L"x##", 3},
        {"tab, escape and delete", "\t\x1b\x7f", L"\u2409\u241b\u2421", 3},
        {"C1 control",
         "\xc2\x9b"
         "2J",
         L"#2J", 3},
        {"combining accent joins its letter", "e\xcc\x81t", L"e\u0301t", 2},
        {"combining accent with nothing before it", "\xcc\x81", L"#", 1},
        {"empty", "", L"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextCells cells = DecodeCells(c.bytes, TerminalCharset::Utf8);
        EXPECT_EQ(Shown(cells), c.shown);
        EXPECT_EQ(CellsWidth(cells), c.width);
    }
}

// A row shows at most its columns, so no more of an entry is read and
// decoded than the first cell that does not fit.
TEST_F(Utf8Locale, AnEntryIsDecodedOnlyAsFarAsItsRowShows)
{
    struct Case {
        const char* name;
        std::string bytes;
        int columns;
        std::wstring shown;
    };
    // The extra cell is what later tells that the row was cut. In "abcd" and a wide character the
    // width goes from 4 to 6, past 5, so "x" is not read. An accent has no width of its own, so
    // reading goes on past "e" and its accent to "f". With 0 columns the first cell is already the
    // one that does not fit.
    const Case cases[] = {
        {"one cell past the edge", "abcdefgh", 5, L"abcdef"},
        {"exactly the width", "abc", 3, L"abc"},
        {"an accent at the edge joins its letter",
         "abcde\xcc\x81"
         "fg",
         5, L"abcde\u0301f"},
        {"a wide character across the edge", "abcd\xe6\x97\xa5xy", 5, L"abcd\u65e5+"},
        {"stray bytes count as cells", "\xff\xff\xff\xff", 2, L"###"},
        {"no columns", "abc", 0, L"a"},
        {"fewer columns than none", "abc", -1, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Shown(DecodeCells(c.bytes, TerminalCharset::Utf8, c.columns)), c.shown);
    }
}

// Whatever an entry holds, its shown prefix draws exactly what the whole
// entry draws, and stays short however long the entry is.
TEST_F(Utf8Locale, AShownPrefixOfAHugeEntryDrawsTheSameAsTheWholeEntry)
{
    // An odd width, so the two-column characters cannot fill it evenly: eleven of them take 22
    // columns and the twelfth crosses the edge.
    const int columns = 23;
    std::string accents;
    // Each letter carries five accents, so one cell takes 11 bytes. The 24 cells needed are 264
    // bytes, well within the 1024 allowed below.
    for (int i = 0; i < 100000; ++i)
        accents += "e\xcc\x81\xcc\x82\xcc\x83\xcc\x84\xcc\x85";
    std::string wide;
    for (int i = 0; i < 100000; ++i)
        wide += "\xf0\x9f\x98\x80";
    const std::string entries[] = {std::string(4 << 20, 'x'), accents, wide, std::string(1 << 20, '\xff')};
    for (const std::string& entry : entries) {
        SCOPED_TRACE(entry.substr(0, 8));
        // A string_view does not own its bytes, so the entry has to outlive the prefix, as it does
        // in this loop.
        const std::string_view prefix = ShownPrefix(entry.c_str(), columns);
        EXPECT_LE(prefix.size(), 1024U);
        const TextCells shown = DecodeCells(prefix, TerminalCharset::Utf8, columns);
        EXPECT_EQ(Shown(shown), Shown(DecodeCells(entry, TerminalCharset::Utf8, columns)));
        // At most 23 cells of one column fit, and one more is the cell that does not.
        EXPECT_LE(shown.size(), static_cast<std::size_t>(columns) + 1);
        // The prefix must still be wider than the row, or the entry would seem to fit and be drawn
        // without its ellipsis.
        EXPECT_GT(CellsWidth(shown), columns);
    }
    EXPECT_EQ(ShownPrefix("short", columns), "short");
}

// A row cut at the edge ends with an ellipsis in its last columns; a row
// that fits is left as it is.
TEST_F(Utf8Locale, ACutRowEndsWithAnEllipsis)
{
    struct Case {
        const char* name;
        std::string bytes;
        int columns;
        TerminalCharset charset;
        std::wstring shown;
    };
    // The ellipsis takes one column in UTF-8 and three in ASCII, so "abcdefgh" in 6 columns keeps
    // three letters. A wide character is never halved: after "abc" in 5 columns just one column is
    // left beside the ellipsis, so the character goes and the row is 4 wide. An ellipsis that is
    // itself too wide is cut, to ".." in 2 columns.
    const Case cases[] = {
        {"fits exactly", "abcde", 5, TerminalCharset::Utf8, L"abcde"},
        {"shorter", "abc", 5, TerminalCharset::Utf8, L"abc"},
        {"one column too wide", "abcdef", 5, TerminalCharset::Utf8, L"abcd\u2026"},
        {"far too wide", std::string(500, 'x'), 5, TerminalCharset::Utf8, L"xxxx\u2026"},
        {"a wide character makes way whole", "abc\xe6\x97\xa5\xe6\x9c\xac", 5, TerminalCharset::Utf8, L"abc\u2026"},
        {"a wide character before the ellipsis", "a\xe6\x97\xa5\xe6\x9c\xac", 4, TerminalCharset::Utf8,
         L"a\u65e5+\u2026"},
        {"an accent stays with its letter", "abce\xcc\x81xyz", 5, TerminalCharset::Utf8, L"abce\u0301\u2026"},
        {"one column", "abc", 1, TerminalCharset::Utf8, L"\u2026"},
        {"ASCII", "abcdefgh", 6, TerminalCharset::Ascii, L"abc..."},
        {"ASCII, fits exactly", "abcdef", 6, TerminalCharset::Ascii, L"abcdef"},
        {"ASCII, narrower than its ellipsis", "abcdef", 2, TerminalCharset::Ascii, L".."},
        {"no columns", "abc", 0, TerminalCharset::Utf8, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Decoding stops at the first cell past the edge, and that one cell is enough for
        // FittedCells to see that the row goes on.
        const TextCells fitted = FittedCells(DecodeCells(c.bytes, c.charset, c.columns), c.columns, c.charset);
        EXPECT_EQ(Shown(fitted), c.shown);
        EXPECT_LE(CellsWidth(fitted), std::max(c.columns, 0));
    }
}

// A row scrolled across starts with an ellipsis where it began further
// left, ends with one where it goes on, and is blank where it ended
// before the columns shown.
TEST_F(Utf8Locale, ARowScrolledAcrossShowsWhereItGoesOn)
{
    struct Case {
        const char* name;
        std::string bytes;
        int left;
        int columns;
        TerminalCharset charset;
        std::wstring shown;
    };
    // Scrolled by 2, "abcdefghij" has "cdefg" in its 5 columns; the ellipses cover "c" and "g",
    // which leaves "def" between them. In "ab" and a wide character, the ellipsis covers the first
    // half of that character and the second half becomes a blank, so that "xyz" keeps its columns.
    // In ASCII both ends cost three columns: of "defghijk" just "gh" is left.
    const Case cases[] = {
        {"not scrolled", "abcdefgh", 0, 5, TerminalCharset::Utf8, L"abcd\u2026"},
        {"both ends cut", "abcdefghij", 2, 5, TerminalCharset::Utf8, L"\u2026def\u2026"},
        {"scrolled to its end", "abcdefgh", 4, 5, TerminalCharset::Utf8, L"\u2026fgh"},
        {"ended before the columns shown", "abc", 4, 5, TerminalCharset::Utf8, L""},
        {"its last character at the edge", "abcde", 4, 5, TerminalCharset::Utf8, L"\u2026"},
        {"a wide character across the left edge", "a\xe6\x97\xa5xyz", 2, 5, TerminalCharset::Utf8, L"\u2026xyz"},
        {"a wide character under the ellipsis", "ab\xe6\x97\xa5xyz", 2, 5, TerminalCharset::Utf8, L"\u2026 xyz"},
        {"ASCII", "abcdefghijkl", 3, 8, TerminalCharset::Ascii, L"...gh..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cells are counted from the start of the entry, so decoding has to reach the right edge
        // of the view, not just its width.
        const int reach = c.left + c.columns;
        const TextCells shown = ScrolledCells(DecodeCells(c.bytes, c.charset, reach), c.left, c.columns, c.charset);
        EXPECT_EQ(Shown(shown), c.shown);
        EXPECT_LE(CellsWidth(shown), c.columns);
    }
}

TEST(TerminalText, AnAsciiTerminalGetsOnlyPrintableAscii)
{
    // The two bytes of the letter make one substitute, and the tab and the stray byte make one
    // each. This test does without the UTF-8 locale.
    const TextCells cells = DecodeCells("na\xc3\xafve\t\xff~", TerminalCharset::Ascii);
    EXPECT_EQ(Shown(cells), L"na#ve##~");
    // Shown writes "#" for a substitute whatever it holds, so the real text of the cells is
    // checked here as well.
    for (const TextCell& cell : cells)
        for (wchar_t c : cell.text)
            EXPECT_TRUE(c >= 0x20 && c < 0x7F) << static_cast<int>(c);
}

TEST_F(Utf8Locale, AMarkedLabelDropsItsMarkAndKeepsTheKey)
{
    struct Case {
        const char* label;
        std::wstring shown;
        int marked;
        char32_t key;
    };
    // The first underscore is dropped and marks the character after it; a later one stays as text.
    // marked is the cell's place after the underscore has gone, so "Ab_brechen" gives 2. The key
    // keeps the case it has in the label. An underscore at the end has nothing to mark and is
    // shown; then marked is -1 and key is 0.
    const Case cases[] = {
        {"_Cancel", L"Cancel", 0, U'C'},
        {"Ab_brechen", L"Abbrechen", 2, U'b'},
        {"_\xc3\x9c"
         "ber",
         L"\u00dcber", 0, U'\u00dc'},
        {"No mark", L"No mark", -1, 0},
        {"Trailing_", L"Trailing_", -1, 0},
        {"_Two_marks", L"Two_marks", 0, U'T'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const MarkedLabel label = DecodeMarkedLabel(c.label, TerminalCharset::Utf8);
        EXPECT_EQ(Shown(label.cells), c.shown);
        EXPECT_EQ(label.marked, c.marked);
        EXPECT_EQ(label.key, c.key);
    }
}

TEST(TerminalText, ACharacterAndItsBytes)
{
    EXPECT_EQ(Utf8Bytes(U'\u00dc'), "\xc3\x9c");
    EXPECT_EQ(Utf8Bytes(U'\U0001F600'), "\xf0\x9f\x98\x80");
    EXPECT_EQ(FirstCharacter("\xc3\x9c"
                             "ber"),
              U'\u00dc');
    // A byte that is no UTF-8 gives 0 here, not U+FFFD.
    EXPECT_EQ(FirstCharacter("\xff"), 0U);
}

// An exec list of plain nodes, to check each row against the node that
// really is there.
class RowsOfAList : public ::testing::Test {
protected:
    void Fill(std::size_t count)
    {
        // The nodes are linked by address, so the vector must have its full size before the first
        // one is linked. Resizing it later could move them and leave the list pointing at freed
        // memory.
        nodes.resize(count);
        InitList(list);
        for (struct Node& node : nodes)
            LinkTail(list, node);
    }

    struct List list {};
    std::vector<struct Node> nodes;
};

TEST_F(RowsOfAList, EveryRowIsItsNodeInWhateverOrderTheScreenAsks)
{
    Fill(100);
    // Before and after the list has been counted to its end: the first
    // rows, a page on, the last row, back to the top, round the middle.
    const long asked[] = {0, 1, 2, 39, 40, 79, 99, 98, 0, 50, 49, 51, 99, 30, 70, 1};
    for (bool countedFirst : {false, true}) {
        SCOPED_TRACE(countedFirst ? "counted first" : "counted as asked");
        // A fresh object for each pass, so that nothing found in the first pass helps the second.
        TerminalRows rows(&list);
        if (countedFirst) {
            EXPECT_EQ(rows.Count(), 100);
        }
        for (long row : asked)
            EXPECT_EQ(rows.NodeAt(row), &nodes[static_cast<std::size_t>(row)]) << "row " << row;
        // A row just past the end and a negative one give null, even after all the jumps above.
        EXPECT_EQ(rows.NodeAt(100), nullptr);
        EXPECT_EQ(rows.NodeAt(-1), nullptr);
        EXPECT_EQ(rows.Count(), 100);
    }
}

TEST_F(RowsOfAList, ACountStopsAtWhatIsEnough)
{
    Fill(10);
    TerminalRows rows(&list);
    // The result is the smaller of the limit and the number of rows: 3 of 10, but 10 for a limit
    // of 11. The limit still holds once the end is known, so asking for 4 afterwards gives 4.
    EXPECT_EQ(rows.CountUpTo(3), 3);
    EXPECT_EQ(rows.CountUpTo(0), 0);
    EXPECT_EQ(rows.CountUpTo(10), 10);
    EXPECT_EQ(rows.CountUpTo(11), 10);
    EXPECT_EQ(rows.CountUpTo(4), 4);
    EXPECT_EQ(rows.Count(), 10);
}

TEST_F(RowsOfAList, CountingInSlicesTellsWhenTheEndIsReached)
{
    Fill(8);
    TerminalRows rows(&list);
    // The slices add up: 3 and 3 make 6 of the 8 rows, and the next 2 end on the last row. Calls
    // after that keep returning true.
    EXPECT_FALSE(rows.CountFurther(3));
    EXPECT_FALSE(rows.CountFurther(3));
    EXPECT_TRUE(rows.CountFurther(2)) << "a slice that ends on the last row reaches the end";
    EXPECT_TRUE(rows.CountFurther(3));
    EXPECT_EQ(rows.Count(), 8);
    EXPECT_EQ(rows.NodeAt(7), &nodes[7]);
    // A missing list is at its end from the start, so a caller that counts until true will stop.
    EXPECT_TRUE(TerminalRows(nullptr).CountFurther(1));
}

TEST_F(RowsOfAList, AnEmptyOrMissingListHasNoRows)
{
    Fill(0);
    // One has an initialised list without nodes and the other no list at all; callers need not
    // tell them apart.
    TerminalRows empty(&list);
    TerminalRows missing(nullptr);
    for (TerminalRows* rows : {&empty, &missing}) {
        EXPECT_EQ(rows->Count(), 0);
        EXPECT_EQ(rows->NodeAt(0), nullptr);
        EXPECT_EQ(rows->TextAt(0), nullptr);
    }
}

TEST(TerminalWindowFrame, PixelsBecomeCellsKeptInTheScreenAndCentred)
{
    struct Case {
        const char* name;
        long width, height;
        int screenRows, screenColumns;
        int top, left, rows, columns;
    };
    // A column stands for 8 pixels and a row for 16, rounded down: 200 by 200 gives 25 columns and
    // 12 rows. Centring halves what is left, (24 - 12) / 2 = 6 and (80 - 25) / 2 = 27. Sizes that
    // come out too small, zero or negative are raised to 5 rows and 12 columns, but the screen's
    // own size has the last word: a screen of 3 by 10 gets a frame of 3 by 10.
    const Case cases[] = {
        {"default window", 200, 200, 24, 80, 6, 27, 12, 25},
        {"larger window", 400, 160, 24, 80, 7, 15, 10, 50},
        {"wider than the screen, no height", 5000, -3, 24, 80, 9, 0, 5, 80},
        {"zero size takes the smallest frame", 0, 0, 24, 80, 9, 34, 5, 12},
        {"screen exactly the window", 200, 200, 12, 25, 0, 0, 12, 25},
        {"screen smaller than the smallest frame", 200, 200, 3, 10, 0, 0, 3, 10},
        {"odd remainders round down", 207, 215, 25, 81, 6, 28, 13, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CellRect frame = TerminalWindowFrame(c.width, c.height, c.screenRows, c.screenColumns);
        EXPECT_EQ(frame.top, c.top);
        EXPECT_EQ(frame.left, c.left);
        EXPECT_EQ(frame.rows, c.rows);
        EXPECT_EQ(frame.columns, c.columns);
    }
}

TEST(ScrollThumb, ItsLengthAndPlaceShowTheRowsInView)
{
    struct Case {
        const char* name;
        long track, first, shown, count;
        long start, length;
    };
    // For 30 rows with 8 in view on 8 cells, the length is 8 * 8 / 30, rounded down to 2. That
    // leaves the thumb 6 cells to move over the 22 possible first rows, so first row 8 puts it at
    // 8 * 6 / 22, which is 2. A length of 0 means that no thumb is drawn; when there is something
    // to scroll, it is at least 1.
    const Case cases[] = {
        {"every row in view", 8, 0, 8, 8, 0, 0},
        {"fewer rows than the view", 8, 0, 8, 3, 0, 0},
        {"at the top", 8, 0, 8, 30, 0, 2},
        {"a page on", 8, 8, 8, 30, 2, 2},
        {"at the end", 8, 22, 8, 30, 6, 2},
        {"past the end is kept at it", 8, 40, 8, 30, 6, 2},
        {"a long list has a one-cell thumb", 8, 0, 8, 1000000, 0, 1},
        {"a long list at its end", 8, 999992, 8, 1000000, 7, 1},
        {"no track", 0, 0, 8, 30, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScrollThumb thumb = ThumbOf(c.track, c.first, c.shown, c.count);
        EXPECT_EQ(thumb.start, c.start);
        EXPECT_EQ(thumb.length, c.length);
    }
}

// Wherever the thumb is dragged on the track, the list goes to a first
// row whose thumb is drawn there, from the top to the last row's page.
TEST(ScrollThumb, ADraggedThumbTakesTheListWhereItIsDrawn)
{
    struct Case {
        long track, shown, count;
    };
    for (const Case& c : {Case{8, 8, 30}, Case{8, 8, 9}, Case{20, 20, 1000000}, Case{5, 5, 6}, Case{20, 20, 23}}) {
        SCOPED_TRACE(testing::Message() << c.track << " cells, " << c.count << " rows");
        // The highest start the thumb can have. It is the same for each first row, as the length
        // depends on the counts alone.
        const long room = c.track - ThumbOf(c.track, 0, c.shown, c.count).length;
        // Dragging past either end of the track stops at the first row or at the last full page.
        EXPECT_EQ(FirstRowAt(-3, c.track, c.shown, c.count), 0);
        EXPECT_EQ(FirstRowAt(room + 3, c.track, c.shown, c.count), c.count - c.shown);
        // Moving the thumb down must never move the list up, so each first row is compared with
        // the one before it.
        long before = -1;
        for (long start = 0; start <= room; ++start) {
            const long first = FirstRowAt(start, c.track, c.shown, c.count);
            EXPECT_GE(ThumbOf(c.track, first, c.shown, c.count).start, start) << "dragged to " << start;
            // An exact match needs at least as many steps of the first row as the thumb has cells
            // to move. With 23 rows and 20 in view the thumb is 17 long, so both numbers are 3.
            if (c.count - c.shown >= room) {
                EXPECT_EQ(ThumbOf(c.track, first, c.shown, c.count).start, start) << "dragged to " << start;
            }
            EXPECT_GE(first, before);
            before = first;
        }
    }
    EXPECT_EQ(FirstRowAt(4, 8, 8, 5), 0) << "every row in view";
}

// The Project menu as the program's template makes it, a separator in a
// second menu, and an item without a command key.
class MenuStrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The places along these links give the numbers the tests expect: About 0, Iconify 1 and
        // Quit 2 in menu 0; Plain 0, the separator 1 and Other 2 in menu 1. The links point at
        // members of the fixture, so the menus are valid for as long as the test runs.
        project.FirstItem = &about;
        project.NextMenu = &more;
        about.NextItem = &iconify;
        iconify.NextItem = &quit;
        more.FirstItem = &plain;
        plain.NextItem = &bar;
        bar.NextItem = &keyed;
    }

    TerminalEvent Key(TerminalKey key)
    {
        TerminalEvent event;
        event.kind = TerminalEvent::Kind::Key;
        event.key = key;
        return event;
    }

    // Opens the menu anew, so each call starts from the first item of the first menu, whatever was
    // picked before. Just the outcome of the last key is looked at.
    UWORD PickWith(TerminalMenu& menu, std::initializer_list<TerminalKey> keys)
    {
        menu.Open();
        TerminalMenu::Outcome outcome;
        for (TerminalKey key : keys)
            outcome = menu.Handle(Key(key));
        EXPECT_EQ(outcome.kind, TerminalMenu::Outcome::Kind::Pick);
        return outcome.code;
    }

    struct MenuItem keyed {
        nullptr, "Other", "X", 0, MENUNULL
    };
    // An item with neither label nor command text is the separator; it can't be picked but still
    // takes up a number.
    struct MenuItem bar {
        nullptr, nullptr, nullptr, 0, MENUNULL
    };
    struct MenuItem plain {
        nullptr, "Plain", nullptr, 0, MENUNULL
    };
    struct MenuItem quit {
        nullptr, "Quit", "Q", 0, MENUNULL
    };
    struct MenuItem iconify {
        nullptr, "Iconify", "I", 0, MENUNULL
    };
    struct MenuItem about {
        nullptr, "About...", "?", 0, MENUNULL
    };
    struct Menu more {
        nullptr, "More", nullptr
    };
    struct Menu project {
        nullptr, "Project", nullptr
    };
};

TEST_F(MenuStrip, CommandKeysGiveTheSystemsMenuNumbers)
{
    const TerminalMenu menu(&project, TerminalCharset::Ascii);
    // Command keys work without the menu being open and in either case: "i" finds the item marked
    // "I".
    EXPECT_EQ(menu.CommandFor(U'?'), FULLMENUNUM(0, 0, NOSUB));
    EXPECT_EQ(menu.CommandFor(U'i'), FULLMENUNUM(0, 1, NOSUB));
    EXPECT_EQ(menu.CommandFor(U'Q'), FULLMENUNUM(0, 2, NOSUB));
    EXPECT_EQ(menu.CommandFor(U'x'), FULLMENUNUM(1, 2, NOSUB)) << "the separator counts as an item";
    EXPECT_EQ(menu.CommandFor(U'c'), std::nullopt);
    // The number holds the menu in its low five bits and the item in the six above them. Item 2 of
    // menu 0 adds 2 << 5, or 64, and shifting that back by 5 gives 2.
    EXPECT_EQ(FULLMENUNUM(0, 2, NOSUB) & 0x1F, 0);
    EXPECT_EQ((FULLMENUNUM(0, 2, NOSUB) >> 5) & 0x3F, 2);
}

TEST_F(MenuStrip, ArrowsReturnAndEscWorkTheOpenMenu)
{
    TerminalMenu menu(&project, TerminalCharset::Ascii);
    EXPECT_EQ(PickWith(menu, {TerminalKey::Return}), FULLMENUNUM(0, 0, NOSUB));
    EXPECT_EQ(PickWith(menu, {TerminalKey::Down, TerminalKey::Down, TerminalKey::Enter}), FULLMENUNUM(0, 2, NOSUB));
    EXPECT_EQ(PickWith(menu, {TerminalKey::Up, TerminalKey::Return}), FULLMENUNUM(0, 2, NOSUB)) << "Up wraps round";
    EXPECT_EQ(PickWith(menu, {TerminalKey::Right, TerminalKey::Down, TerminalKey::Return}), FULLMENUNUM(1, 2, NOSUB))
        << "Down steps over the separator";
    // Left from the first menu wraps round to the last one and starts at its first item.
    EXPECT_EQ(PickWith(menu, {TerminalKey::Left, TerminalKey::Return}), FULLMENUNUM(1, 0, NOSUB));

    menu.Open();
    // Leaving the menu is an outcome of its own, with MENUNULL as its code, so it cannot be
    // mistaken for a picked item.
    const TerminalMenu::Outcome dismissed = menu.Handle(Key(TerminalKey::Escape));
    EXPECT_EQ(dismissed.kind, TerminalMenu::Outcome::Kind::Dismiss);
    EXPECT_EQ(dismissed.code, MENUNULL);
}

TEST_F(MenuStrip, AClosedMenuTakesNoKeys)
{
    TerminalMenu menu(&project, TerminalCharset::Ascii);
    EXPECT_FALSE(menu.IsOpen());
    // Kind None says that the menu made no use of the key, even for Return, which would pick an
    // item if the menu were open.
    EXPECT_EQ(menu.Handle(Key(TerminalKey::Return)).kind, TerminalMenu::Outcome::Kind::None);
    TerminalMenu none(nullptr, TerminalCharset::Ascii);
    none.Open();
    EXPECT_FALSE(none.IsOpen()) << "a window without menus has none to open";
    EXPECT_EQ(none.CommandFor(U'q'), std::nullopt);
}

}  // namespace
}  // namespace zp::desktop::test
