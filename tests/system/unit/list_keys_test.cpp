// The keys of a list, as both screens answer them: each case presses one
// key in a list that is counted only as far as it is asked, as the
// terminal counts a long one, and checks where the highlight goes and how
// far the list had to be counted for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "platform/system/list_keys.h"

namespace zp::test {
namespace {

// A list of `rows` rows that remembers how far it was counted.
struct LazyList {
    long rows;
    long counted = 0;

    CountUpTo Counter()
    {
        return [this](long enough) {
            const long reached = std::min(rows, enough);
            counted = std::max(counted, reached);
            return reached;
        };
    }
};

using K = ListKey;

TEST(ListKeys, EachKeyMovesTheHighlightWithinTheList)
{
    struct Case {
        const char* what;
        ListKey key;
        long highlight, count, visible;
        long expected;
        long counted;  // the most rows the answer may count
    };
    constexpr long many = 1'000'000;
    const Case cases[] = {
        {"down", K::Down, 3, many, 10, 4, 5},
        {"up", K::Up, 3, many, 10, 2, 3},
        {"up at the top stays", K::Up, 0, many, 10, 0, 1},
        {"down on the last row stays", K::Down, 29, 30, 10, 29, 30},
        {"page down keeps a row of the page in view", K::PageDown, 0, many, 10, 9, 10},
        {"page up keeps a row of the page in view", K::PageUp, 20, many, 10, 11, 12},
        {"page down twice", K::PageDown, 9, many, 10, 18, 19},
        {"page down stops on the last row", K::PageDown, 25, 30, 10, 29, 30},
        {"page up stops on the first row", K::PageUp, 4, 30, 10, 0, 1},
        {"a page of two rows moves one", K::PageDown, 5, many, 2, 6, 7},
        {"a one-row page moves one", K::PageDown, 5, many, 1, 6, 7},
        {"no row in view still moves one", K::PageUp, 5, many, 0, 4, 5},
        {"home", K::Home, 500, many, 10, 0, 1},
        {"end counts the whole list", K::End, 0, many, 10, many - 1, many},
        {"end of a one-row list", K::End, 0, 1, 10, 0, 1},
        {"choose keeps the highlight", K::Choose, 7, many, 10, 7, 8},
        {"choose on the last row", K::Choose, 29, 30, 10, 29, 30},
        {"a highlight past a shorter list comes back to its end", K::Choose, 40, 30, 10, 29, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LazyList list{c.count};
        EXPECT_EQ(HighlightAfter(c.key, c.highlight, c.visible, list.Counter()), c.expected);
        EXPECT_LE(list.counted, c.counted);
    }
}

TEST(ListKeys, AnEmptyListHasNoHighlightWhateverTheKey)
{
    for (const ListKey key : {K::Up, K::Down, K::PageUp, K::PageDown, K::Home, K::End, K::Choose})
        for (const long highlight : {-1L, 0L}) {
            SCOPED_TRACE(static_cast<int>(key));
            LazyList list{0};
            EXPECT_EQ(HighlightAfter(key, highlight, 10, list.Counter()), -1) << "from " << highlight;
        }
}

// A row asked for by a click, the wheel or typing is kept within the list
// as a key's is, counting no further than the row.
TEST(ListKeys, ARowIsKeptWithinTheList)
{
    struct Case {
        long row, count;
        long expected;
        long counted;
    };
    const Case cases[] = {
        {-3, 30, 0, 1},   {0, 30, 0, 1},          {12, 30, 12, 13}, {29, 30, 29, 30},
        {33, 30, 29, 30}, {LONG_MAX, 30, 29, 30}, {5, 0, -1, 0},    {-1, 0, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        LazyList list{c.count};
        EXPECT_EQ(KeptRow(c.row, list.Counter()), c.expected);
        EXPECT_LE(list.counted, c.counted);
    }
}

}  // namespace
}  // namespace zp::test
