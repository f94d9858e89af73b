// The file becomes the list of entries: which lines become entries and
// what their texts are, seen through selections with TEXT.
#include "scenario_fixture.h"

#include <fcntl.h>
#include <unistd.h>

#include <ostream>

namespace zptest {
namespace {

struct FileCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> entries;
};

void PrintTo(const FileCase& file, std::ostream* out)
{
    *out << file.name;
}

class ContentList : public ScenarioTest, public ::testing::WithParamInterface<FileCase> {};

// One wake-up selects every entry and one position past the last: the
// entries print their texts, the position past the end has no node and
// prints its number, which proves there is no further entry.
TEST_P(ContentList, EntriesAreTheNewlineTerminatedLines)
{
    const FileCase& file = GetParam();
    dir.Write("list", file.bytes);
    std::string wake = "wake";
    std::string expected;
    for (std::size_t i = 0; i <= file.entries.size(); ++i) {
        wake += (i == 0 ? " select " : "; select ") + std::to_string(i);
        expected += i < file.entries.size() ? file.entries[i] + "\n" : std::to_string(i + 1) + "\n";
    }
    const SimRun run = Run(wake + "\n", {"list", "TEXT"});
    EXPECT_EQ(run.out, expected) << run.Describe();
    EXPECT_CLEAN_END(run);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ContentList,
    ::testing::Values(FileCase{"ThreeLines", "apple\nbanana\ncherry\n", {"apple", "banana", "cherry"}},
                      FileCase{"NoFinalNewline", "apple\nbanana\ncherry", {"apple", "banana"}},
                      FileCase{"NoNewlineAtAll", "apple banana cherry", {}},
                      FileCase{"TwoNewlines", "\n\n", {"", ""}},
                      FileCase{"CarriageReturnKept", "apple\r\nbanana\r\n", {"apple\r", "banana\r"}},
                      FileCase{"NulEndsTheText", std::string("ba\0nana\nkiwi\n", 13), {"ba", "kiwi"}},
                      FileCase{"SpacesAndHighBytesKept", "  lime \t\n\xe4pfel\n", {"  lime \t", "\xe4pfel"}},
                      FileCase{"LineLongerThanAPage", std::string(5000, 'x') + "\nkiwi\n",
                               {std::string(5000, 'x'), "kiwi"}}),
    CaseName());

// Each entry text is a block of exactly its line's length plus one; the
// whole file is read into one buffer of exactly its size.
TEST_F(ScenarioTest, BlocksHaveExactSizes)
{
    const SimRun run = Run("wake gadget 1\n", {"fruit.txt"});
    EXPECT_CLEAN_END(run);
    std::vector<std::string> sizes;
    for (const auto& call : CallsNamed(run.journal, {"AllocVecTags"}))
        sizes.push_back(call.substr(0, call.find(',')));
    const std::vector<std::string> expected{"AllocVecTags(20", "AllocVecTags(6", "AllocVecTags(7", "AllocVecTags(7"};
    EXPECT_EQ(sizes, expected) << run.Describe();
}

struct RefusedFile {
    const char* name;
    std::vector<std::string> args;
    std::string out;
};

void PrintTo(const RefusedFile& file, std::ostream* out)
{
    *out << file.name;
}

class NoList : public ScenarioTest, public ::testing::WithParamInterface<RefusedFile> {};

// Without a list there is no window; what the file step says is all there is.
TEST_P(NoList, EndsWithoutAWindow)
{
    dir.Write("empty", "");
    const SimRun run = Run("wake select 0\n", GetParam().args);
    EXPECT_EQ(run.out, GetParam().out) << run.Describe();
    EXPECT_CLEAN_END(run);
    EXPECT_TRUE(NewObjectOf(run.journal, "window.class").empty()) << run.Describe();
    EXPECT_FALSE(HasCall(run.journal, "Wait")) << run.Describe();
}

INSTANTIATE_TEST_SUITE_P(
    Files, NoList,
    ::testing::Values(RefusedFile{"EmptyFile", {"empty", "TEXT"}, ""},
                      RefusedFile{"EmptyName", {"", "TEXT"}, ""},
                      RefusedFile{"MissingFile", {"no-such-file", "TEXT"},
                                  "Zarnopicker ERROR: Can't open file no-such-file\n"},
                      RefusedFile{"MissingFileNameKeptAsGiven", {"./sub dir/%d.txt"},
                                  "Zarnopicker ERROR: Can't open file ./sub dir/%d.txt\n"}),
    CaseName());

TEST_F(ScenarioTest, EmptyNameOpensNoFile)
{
    const SimRun run = Run("", {""});
    EXPECT_EQ(run.out, "");
    EXPECT_CLEAN_END(run);
    EXPECT_FALSE(HasCall(run.journal, "Open")) << run.Describe();
}

// A file of 2 GiB is refused before any buffer is asked for; the file is
// sparse, so it costs no disk space.
TEST_F(ScenarioTest, FileOfTwoGibibytesIsRefusedBeforeAnyBuffer)
{
    const std::string path = dir.Write("huge", "");
    ASSERT_EQ(truncate(path.c_str(), 2147483648LL), 0);
    const SimRun run = Run("wake select 0\n", {"huge", "TEXT"});
    EXPECT_EQ(run.out, "") << run.Describe();
    EXPECT_CLEAN_END(run);
    EXPECT_TRUE(HasCall(run.journal, "Open")) << run.Describe();
    EXPECT_TRUE(HasCall(run.journal, "Close")) << run.Describe();
    EXPECT_FALSE(HasCall(run.journal, "AllocVecTags")) << run.Describe();
    EXPECT_FALSE(HasCall(run.journal, "Read")) << run.Describe();
    EXPECT_TRUE(NewObjectOf(run.journal, "window.class").empty()) << run.Describe();
}

// A short read gives no list and no message.
TEST_F(ScenarioTest, ShortReadGivesNoList)
{
    const SimRun run = Run("fail read\nwake select 0\n", {"fruit.txt", "TEXT"});
    EXPECT_EQ(run.out, "") << run.Describe();
    EXPECT_CLEAN_END(run);
    EXPECT_TRUE(NewObjectOf(run.journal, "window.class").empty()) << run.Describe();
}

// A line whose text block or node cannot be had is skipped; the others
// keep their order.
TEST_F(ScenarioTest, LineWithoutMemoryIsSkipped)
{
    const SimRun text = Run("fail memory 7\nwake select 0; select 1; select 2\n", {"fruit.txt", "TEXT"});
    EXPECT_EQ(text.out, "apple\ncherry\n3\n") << text.Describe();
    EXPECT_CLEAN_END(text);

    const SimRun node = Run("fail node #1\nwake select 0; select 1; select 2\n", {"fruit.txt", "TEXT"});
    EXPECT_EQ(node.out, "banana\ncherry\n3\n") << node.Describe();
    EXPECT_CLEAN_END(node);
}

TEST_F(ScenarioTest, BufferThatCannotBeHadIsReported)
{
    const SimRun run = Run("fail memory 20\nwake select 0\n", {"fruit.txt"});
    EXPECT_EQ(run.out, "Zarnopicker ERROR: Not enough free memory\n") << run.Describe();
    EXPECT_CLEAN_END(run);
    EXPECT_TRUE(NewObjectOf(run.journal, "window.class").empty()) << run.Describe();
}

}  // namespace
}  // namespace zptest
