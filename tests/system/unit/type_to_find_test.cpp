// Type-to-find, as both screens use it: each case types characters at
// given times into a fresh search and follows the highlight as a screen
// would.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "platform/system/type_to_find.h"

namespace zp::test {
namespace {

// Drives TypeToFind::Type with scripted characters and clock times over this fixed list and checks
// the row it returns. A step's expected number is an index into the list, so changing the order
// changes the expectations below. A found row becomes the highlight handed to the next step, while
// a miss leaves the old one in place. The two later tests take an empty list and the prefix
// comparison by themselves. The last entry is null, so a search that wraps also meets a row
// without text.
constexpr std::array<const char*, 9> entries{
    "Apple", "banana", "cherry", "Blueberry", "\xC3\xA9" "clair", "\xFF" "bad", "\xC3\x84" "pfel", "\xCE\xA9" "mega",
    nullptr,
};

constexpr char32_t forget = 0;  // a step that uses another key instead of typing
// Stands for std::nullopt in the expected numbers, since -1 cannot be a row.
constexpr long none = -1;

struct Step {
    char32_t typed;
    int atMilliseconds;
    long highlighted;  // found by the step; none when nothing matched
};

struct Case {
    const char* what;
    long from;
    std::vector<Step> steps;
};

TEST(TypeToFind, JumpsToTheNextEntryStartingWithWhatWasTyped)
{
    // With the highlight on row 4, "b" is not found in rows 5 to 8, so the search goes on from row
    // 0 and ends at row 1.
    const Case cases[] = {
        {"ascii", 0, {{U'b', 0, 1}}},
        {"a new search starts below the highlight", 1, {{U'b', 0, 3}}},
        {"wraps around the end", 4, {{U'b', 0, 1}}},
        {"wraps onto the first entry", 7, {{U'a', 0, 0}}},
        {"continued typing keeps a matching highlight", 0, {{U'c', 0, 2}, {U'h', 100, 2}}},
        {"ascii case", 0, {{U'B', 0, 1}, {U'L', 100, 3}}},
        {"capital typed for a small letter", 0, {{U'\u00C9', 0, 4}}},
        {"small letter typed for a capital", 0, {{U'\u00E4', 0, 6}}},
        {"greek", 0, {{U'\u03C9', 0, 7}, {U'M', 200, 7}}},
        {"nothing matches", 2, {{U'x', 0, none}}},
        {"a byte that is no UTF-8 is U+FFFD", 0, {{U'\uFFFD', 0, 5}, {U'b', 100, 5}}},
        {"what was typed stays after a miss", 0, {{U'b', 0, 1}, {U'x', 100, none}, {U'a', 200, none}}},
        {"typing on within the pause", 0, {{U'b', 0, 1}, {U'b', 1000, none}}},
        {"a pause starts a new search", 0, {{U'b', 0, 1}, {U'b', 1001, 3}}},
        {"another key starts a new search", 0, {{U'b', 0, 1}, {forget, 0, 1}, {U'b', 100, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TypeToFind typing;
        // Made-up times put the cases at exactly 1000 and 1001 ms, however slowly the test runs.
        const TypeToFind::Clock::time_point start{std::chrono::hours(1)};
        long current = c.from;
        for (const Step& step : c.steps) {
            // Forget gives no row, so the highlighted value of such a step is not compared.
            if (step.typed == forget) {
                typing.Forget();
            } else {
                // at() throws for a row outside the list, so a search that asks for one fails the
                // test.
                const std::optional<long> found =
                    typing.Type(step.typed, start + std::chrono::milliseconds(step.atMilliseconds), current,
                                static_cast<long>(entries.size()), [](long row) { return entries.at(row); });
                EXPECT_EQ(found.value_or(none), step.highlighted) << static_cast<unsigned>(step.typed);
                current = found.value_or(current);
            }
        }
    }
}

TEST(TypeToFind, AnEmptyListHasNothingToFind)
{
    TypeToFind typing;
    // The callback would match on any row, so the result must come from the count of 0.
    EXPECT_EQ(typing.Type(U'a', TypeToFind::Clock::now(), 0, 0, [](long) -> const char* { return "a"; }),
              std::nullopt);
}

TEST(TypeToFind, FoldingComparesOnlyWhatThePrefixNeeds)
{
    EXPECT_TRUE(StartsWithFolded("\xC3\x89t\xC3\xA9", U"\u00E9t"));
    EXPECT_FALSE(StartsWithFolded("\xC3\x89", U"\u00E9t")) << "the text ends first";
    EXPECT_FALSE(StartsWithFolded("e\xCC\x81", U"\u00E9")) << "a decomposed letter is two characters";
    EXPECT_TRUE(StartsWithFolded("\xE2\x82", U"\uFFFD\uFFFD")) << "a cut sequence is one U+FFFD a byte";
    EXPECT_TRUE(StartsWithFolded(nullptr, U""));
    EXPECT_FALSE(StartsWithFolded(nullptr, U"a"));
}

}  // namespace
}  // namespace zp::test
