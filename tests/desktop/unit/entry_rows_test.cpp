// The list browser's rows: the exec list read in place, any row reached
// by a short walk.
#include <gtest/gtest.h>

#include "plain_list.h"
#include "platform/desktop/widgets/entry_rows.h"

namespace zp::desktop::test {
namespace {

TEST(EntryRows, MillionEntriesAreShownInPlace)
{
    constexpr std::size_t count = 1000000;
    PlainList entries(Numbered(count));
    PlainList::reads = 0;
    const EntryRows rows(entries.List(), PlainList::TextOf);
    ASSERT_EQ(rows.Count(), static_cast<int>(count));
    EXPECT_EQ(PlainList::reads, 0u) << "counting reads no text";
    EXPECT_LE(rows.OwnBytes(), (count / markSpacing + 1) * sizeof(struct Node*)) << "one pointer per mark, no more";
    for (std::size_t row : {std::size_t{0}, count / 2, count - 1}) {
        EXPECT_EQ(rows.NodeAt(static_cast<int>(row)), entries.NodeAt(row));
        EXPECT_EQ(rows.TextAt(static_cast<int>(row)), entries.Text(row).data()) << "the text itself, not a copy";
    }
    EXPECT_EQ(rows.NodeAt(static_cast<int>(count)), nullptr);
    EXPECT_EQ(rows.NodeAt(-1), nullptr);
    EXPECT_EQ(rows.TextAt(-1), nullptr);
}

// Each row is reached by a walk from whatever lies nearest: a mark, an
// end of the list or the row asked for before. A walk that starts from
// the wrong row, or steps the wrong way, lands on a neighbour.
TEST(EntryRows, RowsAreFoundInAnyOrder)
{
    for (const std::size_t count : {std::size_t{1}, std::size_t{2}, std::size_t{markSpacing},
                                    std::size_t{markSpacing + 1}, std::size_t{3 * markSpacing + 7}}) {
        SCOPED_TRACE(count);
        PlainList entries(Numbered(count));
        const EntryRows rows(entries.List(), PlainList::TextOf);
        ASSERT_EQ(rows.Count(), static_cast<int>(count));
        const long last = static_cast<long>(count) - 1;
        const long spacing = markSpacing;
        const long order[] = {last,
                              0,
                              last / 2,
                              last / 2 + 1,
                              last / 2 - 1,
                              spacing - 1,
                              spacing,
                              spacing + 1,
                              last - 1,
                              spacing / 2,
                              spacing / 2 + 1,
                              2 * spacing + 3,
                              spacing + 2,
                              last,
                              last - spacing,
                              1,
                              0};
        for (const long row : order) {
            if (row < 0 || row > last)
                continue;
            EXPECT_EQ(rows.NodeAt(static_cast<int>(row)), entries.NodeAt(static_cast<std::size_t>(row)))
                << "row " << row;
        }
        for (long row = last; row >= 0; --row)
            ASSERT_EQ(rows.NodeAt(static_cast<int>(row)), entries.NodeAt(static_cast<std::size_t>(row)))
                << "row " << row;
    }
}

TEST(EntryRows, EmptyAndMissingListsHaveNoRows)
{
    PlainList empty({});
    EXPECT_EQ(EntryRows(empty.List(), PlainList::TextOf).Count(), 0);
    EXPECT_EQ(EntryRows(nullptr, PlainList::TextOf).Count(), 0);
    EXPECT_EQ(EntryRows(nullptr, PlainList::TextOf).NodeAt(0), nullptr);
}

}  // namespace
}  // namespace zp::desktop::test
