// Lists that come from a stream rather than a file: standard input as a
// pipe, and a device that never ends.
#include "scenario_fixture.h"

namespace zptest {
namespace {

// The pipe's bytes make the list exactly as the same bytes in a file do:
// one buffer of their size, and the entries in order.
TEST_F(ScenarioTest, PipeIntoStandardInputIsTheList)
{
    const SimRun run = Run("wake select 0; select 1; select 2; select 3\n", {"/dev/stdin", "TEXT"}, kFruit);
    EXPECT_EQ(run.out, "apple\nbanana\ncherry\n4\n") << run.Describe();
    EXPECT_CLEAN_END(run);
    const auto allocations = CallsNamed(run.journal, {"AllocVecTags"});
    ASSERT_FALSE(allocations.empty()) << run.Describe();
    EXPECT_EQ(allocations.front(), "AllocVecTags(20, {})") << run.Describe();
}

// Many times what the pipe holds at once: the writer must wait for the
// reader again and again.
TEST_F(ScenarioTest, PipeLongerThanItsBufferGivesEveryLine)
{
    std::string lines;
    for (int i = 1; i <= 50000; ++i)
        lines += "entry " + std::to_string(i) + "\n";
    const SimRun run = Run("wake select 0; select 49999; select 50000\n", {"/dev/stdin", "TEXT"}, lines);
    EXPECT_EQ(run.out, "entry 1\nentry 50000\n50001\n") << run.out;
    EXPECT_CLEAN_END(run);
}

// An empty pipe is an empty file, and /dev/zero a file too long to read:
// neither gives a list, and neither says anything.
TEST_F(ScenarioTest, EmptyPipeAndEndlessDeviceGiveNoList)
{
    const SimRun empty = Run("wake select 0\n", {"/dev/stdin", "TEXT"}, "");
    const SimRun zero = Run("wake select 0\n", {"/dev/zero", "TEXT"});
    for (const SimRun* run : {&empty, &zero}) {
        EXPECT_EQ(run->out, "") << run->Describe();
        EXPECT_CLEAN_END(*run);
        EXPECT_TRUE(HasCall(run->journal, "Close")) << run->Describe();
        EXPECT_FALSE(HasCall(run->journal, "AllocVecTags")) << run->Describe();
        EXPECT_TRUE(NewObjectOf(run->journal, "window.class").empty()) << run->Describe();
    }
}

}  // namespace
}  // namespace zptest
