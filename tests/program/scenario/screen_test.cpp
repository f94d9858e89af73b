// Which screens come to the front: the window's screen when it opens, and
// the screen that was in front before it when the program ends, but only
// while that screen still exists.
#include "scenario_fixture.h"

#include <map>

namespace zptest {
namespace {

// The screens brought to the front, by name, in order. Screen handles are
// named by the LockPubScreen and LockScreenList calls that returned them.
std::vector<std::string> ScreensToFront(const SimRun& run)
{
    std::map<std::string, std::string> byHandle;
    std::vector<std::string> fronts;
    for (const auto& line : run.journal) {
        const std::string name = CallName(line);
        const std::string call = WithoutResult(line);
        if (name == "LockPubScreen" && Result(line) != "NULL") {
            const auto open = call.find('(');
            byHandle[Result(line)] = Unquote(call.substr(open + 1, call.size() - open - 2));
        } else if (name == "ScreenToFront") {
            const auto open = call.find('(');
            const std::string handle = call.substr(open + 1, call.size() - open - 2);
            fronts.push_back(byHandle.contains(handle) ? byHandle[handle] : handle);
        }
    }
    return fronts;
}

TEST_F(ScenarioTest, ChosenScreenComesToFrontAndTheOldOneReturns)
{
    const SimRun run = Run("screen Games front\nscreen Workbench\nwake select 0\n", {"fruit.txt"});
    EXPECT_EQ(run.out, "1\n");
    EXPECT_CLEAN_END(run);
    const auto calls = CallsNamed(run.journal, {"ScreenToFront", "DisposeObject"});
    std::vector<std::string> kinds;
    for (const auto& call : calls)
        kinds.push_back(CallName(call));
    ASSERT_EQ(kinds, (std::vector<std::string>{"ScreenToFront", "DisposeObject", "ScreenToFront"})) << run.Describe();
    EXPECT_EQ(ScreensToFront(run).front(), "Workbench") << run.Describe();
    // The screen brought back is the one the screen list had in front
    // when the window had just opened.
    const std::string previous = Result(*std::find_if(run.journal.begin(), run.journal.end(), [](const auto& line) {
        return CallName(line) == "LockScreenList";
    }));
    EXPECT_EQ(calls[2], "ScreenToFront(" + previous + ")") << run.Describe();
    EXPECT_NE(calls[0], calls[2]) << "the window's own screen was brought back instead\n" << run.Describe();
}

TEST_F(ScenarioTest, ClosedPreviousScreenIsNotBroughtBack)
{
    const SimRun run = Run("screen Games front\nscreen Workbench\nwake screen-close Games\nwake select 0\n", {"fruit.txt"});
    EXPECT_EQ(run.out, "1\n");
    EXPECT_CLEAN_END(run);
    EXPECT_EQ(CountCalls(run.journal, "ScreenToFront"), 1u) << run.Describe();
    const auto calls = CallsNamed(run.journal, {"ScreenToFront", "DisposeObject"});
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(CallName(calls.front()), "ScreenToFront") << run.Describe();
}

TEST_F(ScenarioTest, ScreenAlreadyInFrontStaysInFront)
{
    const SimRun run = Run("screen Workbench\nscreen Games\nwake select 2\n", {"fruit.txt"});
    EXPECT_EQ(run.out, "3\n");
    EXPECT_CLEAN_END(run);
    const auto fronts = CallsNamed(run.journal, {"ScreenToFront"});
    ASSERT_EQ(fronts.size(), 2u) << run.Describe();
    EXPECT_EQ(fronts[0], fronts[1]);
}

TEST_F(ScenarioTest, OtherProgramsScreenInFrontBeforeTheEnd)
{
    const SimRun run = Run("screen Workbench\nscreen Games\nwake screen-front Games\nwake select 0\n", {"fruit.txt"});
    EXPECT_EQ(run.out, "1\n");
    EXPECT_CLEAN_END(run);
    const auto fronts = CallsNamed(run.journal, {"ScreenToFront"});
    ASSERT_EQ(fronts.size(), 2u) << run.Describe();
    EXPECT_EQ(fronts[0], fronts[1]) << "the screen in front when the window opened is brought back";
}

// When the screen cannot be locked after the window opened, it is not
// brought to the front, and the program runs on.
TEST_F(ScenarioTest, ScreenThatCannotBeLockedStaysWhereItIs)
{
    const SimRun run = Run("screen Games front\nscreen Workbench\nfail screenlock Workbench\nwake select 1\n",
                           {"fruit.txt", "TEXT"});
    EXPECT_EQ(run.out, "banana\n");
    EXPECT_CLEAN_END(run);
    const auto calls = CallsNamed(run.journal, {"ScreenToFront", "UnlockPubScreen", "DisposeObject"});
    std::vector<std::string> kinds;
    for (const auto& call : calls)
        kinds.push_back(CallName(call));
    EXPECT_EQ(kinds, (std::vector<std::string>{"DisposeObject", "ScreenToFront"})) << run.Describe();
}

TEST_F(ScenarioTest, ScreensChosenByNameOpenTheWindowThere)
{
    const SimRun run = Run("screen Workbench front\nscreen Games\nwake select 0\n", {"fruit.txt", "PUBSCREEN=Games"});
    EXPECT_EQ(run.out, "1\n");
    EXPECT_CLEAN_END(run);
    const auto fronts = ScreensToFront(run);
    ASSERT_EQ(fronts.size(), 2u) << run.Describe();
    EXPECT_EQ(fronts[0], "Games") << run.Describe();
    EXPECT_NE(fronts[1], "Games") << "the screen in front before, Workbench, comes back\n" << run.Describe();
}

// Where the window opens: enlarged to the smallest size that fits, cut to
// a screen smaller than that or than the size asked, and centred on its
// screen whatever size it ended at. The model's smallest window is 100 by
// 80 and its screens are 1024 by 768 unless the scenario says otherwise.
struct PlacementCase {
    std::string name;
    std::string screens;
    std::vector<std::string> args;
    std::string frame;
};

class WindowPlacement : public ScenarioTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(WindowPlacement, CentredAtTheSizeItEndsAt)
{
    const PlacementCase& c = GetParam();
    std::vector<std::string> args{"fruit.txt"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const SimRun run = Run(c.screens + "wake select 0\n", args);
    EXPECT_EQ(run.exitStatus, 0) << run.Describe();
    EXPECT_EQ(run.out, "1\n") << run.Describe();
    EXPECT_EQ(LinesStartingWith(run.journal, "# window: "), std::vector<std::string>{"# window: " + c.frame})
        << run.Describe();
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, WindowPlacement,
    ::testing::Values(
        PlacementCase{"Default", "", {}, "200x200 at 412,284 on \"Workbench\""},
        PlacementCase{"AsAsked", "", {"WIDTH=300", "HEIGHT=150"}, "300x150 at 362,309 on \"Workbench\""},
        PlacementCase{"LowHeightEnlarged", "", {"WIDTH=300", "HEIGHT=50"}, "300x80 at 362,344 on \"Workbench\""},
        PlacementCase{"NegativeHeightEnlarged", "", {"WIDTH=300", "HEIGHT=-40"}, "300x80 at 362,344 on \"Workbench\""},
        PlacementCase{"ZeroWidthEnlarged", "", {"WIDTH=0"}, "100x200 at 462,284 on \"Workbench\""},
        PlacementCase{"LargerThanTheScreen", "", {"WIDTH=5000", "HEIGHT=5000"}, "1024x768 at 0,0 on \"Workbench\""},
        PlacementCase{"ScreenBelowTheSmallest", "screen Workbench 90x60\n", {}, "90x60 at 0,0 on \"Workbench\""},
        PlacementCase{"OneSideBelowTheSmallest", "screen Workbench 150x70\n", {"WIDTH=20", "HEIGHT=20"},
                      "100x70 at 25,0 on \"Workbench\""},
        PlacementCase{"OnItsOwnScreen", "screen Workbench front\nscreen Games 640x480\n",
                      {"PUBSCREEN=Games", "HEIGHT=10"}, "200x80 at 220,200 on \"Games\""}),
    CaseName());

// Coming back from its icon, the window is placed as when it first opened.
TEST_F(ScenarioTest, ReopenedWindowIsCentredAgain)
{
    const SimRun run = Run("screen Workbench 800x600\nwake iconify\nwake uniconify\nwake select 2\n",
                           {"fruit.txt", "HEIGHT=1"});
    EXPECT_EQ(run.out, "3\n") << run.Describe();
    const std::vector<std::string> expected(2, "# window: 200x80 at 300,260 on \"Workbench\"");
    EXPECT_EQ(LinesStartingWith(run.journal, "# window: "), expected) << run.Describe();
}

}  // namespace
}  // namespace zptest
