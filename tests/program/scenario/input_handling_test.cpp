// What the window's input does: the selection result in both forms, the
// ways to end without output, the menu chain, iconify and uniconify.
#include "scenario_fixture.h"

#include <ostream>

namespace zptest {
namespace {

// One row of the tables below: a single run on fruit.txt, judged by its whole output and by how it
// ends.
struct InputCase {
    const char* name;
    std::string scenario;
    bool text;        // run with TEXT
    std::string out;  // exactly what the program prints
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the same
// namespace as InputCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const InputCase& input, std::ostream* out)
{
    *out << input.name;
}

class WindowInput : public ScenarioTest, public ::testing::WithParamInterface<InputCase> {};

// Every case ends the program by itself: an event that failed to end it
// leaves the timeline empty while the program waits, which the simulated
// host reports with its own exit status.
TEST_P(WindowInput, PrintsExactlyAndEnds)
{
    const InputCase& input = GetParam();
    std::vector<std::string> args{"fruit.txt"};
    if (input.text)
        args.push_back("TEXT");
    const SimRun run = Run(input.scenario, args);
    // EXPECT rather than ASSERT, so that a wrong output does not hide how the run ended. Output is
    // compared whole: a second printed line fails just as a missing one does.
    EXPECT_EQ(run.out, input.out) << run.Describe();
    // For cases that print nothing, the output alone cannot tell a program that quit from one
    // still waiting; the exit status checked here can.
    EXPECT_CLEAN_END(run);
}

// Select takes a zero-based index and the program prints it one-based, so select 2 gives 3 and -1
// gives 0. With TEXT the node supplies the answer: select 0 node 2 prints cherry, but 1 without
// TEXT. Where an event must be ignored, a different selection follows to end the run, so the
// output shows which of the two counted. Events joined by a semicolon arrive in one wake and are
// all handled, hence two printed lines.
INSTANTIATE_TEST_SUITE_P(
    Selection, WindowInput,
    ::testing::Values(
        InputCase{"NumberOfThirdEntry", "wake select 2\n", false, "3\n"},
        InputCase{"NumberOfFirstEntry", "wake select 0\n", false, "1\n"},
        InputCase{"TextOfSecondEntry", "wake select 1\n", true, "banana\n"},
        InputCase{"TextComesFromTheNodeNotTheIndex", "wake select 0 node 2\n", true, "cherry\n"},
        InputCase{"NumberComesFromTheIndexNotTheNode", "wake select 0 node 2\n", false, "1\n"},
        InputCase{"TextWithoutNodeGivesNumber", "wake select 1 node none\n", true, "2\n"},
        InputCase{"TextlessNodeGivesNothingButEnds", "wake select 1 node textless\n", true, ""},
        InputCase{"NoSelectionGivesZero", "wake select -1 node none\n", false, "0\n"},
        InputCase{"NoSelectionWithTextGivesZero", "wake select -1 node none\n", true, "0\n"},
        InputCase{"DoubleClickIsNoChoice", "wake select 1 event doubleclick\nwake select 0\n", true, "apple\n"},
        InputCase{"OtherReleaseEventIsNoChoice", "wake select 1 event 4\nwake select 2\n", false, "3\n"},
        InputCase{"ReleasesAfterTheChoiceStillPrint", "wake select 0; select 2\n", false, "1\n3\n"},
        InputCase{"ChoiceAfterCancelInOneWakeStillPrints", "wake gadget 1; select 1\n", true, "banana\n"}),
    CaseName());

// 0xC5 is 0x45 with the release bit 0x80 set, so only the press of that key may end the program.
// The cases that do nothing add a wake with select 0; its 1 proves the program was still running.
INSTANTIATE_TEST_SUITE_P(
    Ending, WindowInput,
    ::testing::Values(InputCase{"CancelButton", "wake gadget 1\n", true, ""},
                      InputCase{"CloseGadget", "wake close\n", true, ""},
                      InputCase{"EscPressed", "wake rawkey 0x45\n", true, ""},
                      InputCase{"EscReleaseDoesNothing", "wake rawkey 0xC5\nwake select 0\n", false, "1\n"},
                      InputCase{"OtherKeyDoesNothing", "wake rawkey 0x44; rawkey 0x46\nwake select 0\n", false, "1\n"},
                      InputCase{"OtherGadgetDoesNothing", "wake gadget 7\nwake select 0\n", false, "1\n"}),
    CaseName());

// Picks are written menu.item, and several in one event form a chain. 0xF840 is 0.2 in Intuition's
// packing: menu 0 in the low five bits, item 2 in the next six, all ones above for no subitem. A
// chain stops after a successful iconify or a failed item lookup, so the 0.2 behind it is not
// reached and select 0 still prints 1. If iconify fails, 0.2 is reached and quits.
INSTANTIATE_TEST_SUITE_P(
    Menu, WindowInput,
    ::testing::Values(
        InputCase{"Quit", "wake menu 0.2\n", true, ""},
        InputCase{"QuitAsMenuNumber", "wake menu 0xF840\n", true, ""},
        InputCase{"NothingPicked", "wake menu none\nwake select 0\n", false, "1\n"},
        InputCase{"OtherItemDoesNothing", "wake menu 0.5\nwake select 0\n", false, "1\n"},
        InputCase{"OtherMenuDoesNothing", "wake menu 1.2\nwake select 0\n", false, "1\n"},
        InputCase{"AboutThenQuitInOneOperation", "wake menu 0.0 0.2\nwake about-close\n", true, ""},
        InputCase{"QuitThenAboutInOneOperation", "wake menu 0.2 0.0\nwake about-close\n", true, ""},
        InputCase{"IconifyEndsTheChain", "wake menu 0.1 0.2\nwake uniconify\nwake select 0\n", false, "1\n"},
        InputCase{"FailedIconifyLetsTheChainGoOn", "fail iconify\nwake menu 0.1 0.2\n", true, ""},
        InputCase{"ItemAddressWithoutItemEndsTheChain", "fail itemaddress\nwake menu 0.5 0.2\nwake select 0\n", false,
                  "1\n"},
        InputCase{"AboutRequesterThatCannotOpen", "fail object requester.class\nwake menu 0.0\nwake select 2\n", false,
                  "3\n"},
        InputCase{"AboutRequesterFailingToOpen", "fail requester\nwake menu 0.0\nwake select 2\n", false, "3\n"},
        InputCase{"EventsWaitForTheAboutRequester", "wake menu 0.0\nwake select 1\nwake about-close\n", false, "2\n"}),
    CaseName());

// In the failed uniconify case the first attempt fails and the second succeeds; select 2 can print
// cherry only once the window is back.
INSTANTIATE_TEST_SUITE_P(
    Iconify, WindowInput,
    ::testing::Values(
        InputCase{"IconifyAndBack", "wake iconify\nwake uniconify\nwake select 0\n", true, "apple\n"},
        InputCase{"FailedIconifyKeepsTheWindowOpen", "fail iconify\nwake iconify\nwake select 1\n", true, "banana\n"},
        InputCase{"FailedUniconifyKeepsTheIcon", "fail reopen\nwake iconify\nwake uniconify\nwake uniconify\nwake select 2\n",
                  true, "cherry\n"},
        InputCase{"MenuIconifyAndBack", "wake menu 0.1\nwake uniconify\nwake select 1\n", false, "2\n"},
        InputCase{"QuitWhileIconified", "wake iconify\nwake dock 100\n", true, ""}),
    CaseName());

// The About requester is shown and disposed of within the menu chain.
TEST_F(ScenarioTest, AboutRequesterIsShownAndDisposed)
{
    const SimRun run = Run("wake menu 0.0 0.2\nwake about-close\n", {"fruit.txt"});
    EXPECT_CLEAN_END(run);
    const std::string made = NewObjectOf(run.journal, "requester.class");
    // Everything below is matched against this object's handle, so the test stops here if no
    // requester was made.
    ASSERT_FALSE(made.empty()) << run.Describe();
    const std::string requester = Result(made);
    const std::vector<std::string> uses = CallsNamed(run.journal, {"IDoMethod", "DisposeObject"});
    std::vector<std::string> requesterUses;
    for (const auto& call : uses) {
        // IDoMethod has further arguments, so a comma follows the handle, while DisposeObject
        // takes it alone. Matching the delimiters too keeps a handle from matching a longer one
        // that starts with it.
        if (call.find("(" + requester + ",") != std::string::npos || call == "DisposeObject(" + requester + ")")
            requesterUses.push_back(call);
    }
    const std::string window = Result(*std::find_if(run.journal.begin(), run.journal.end(), [](const auto& line) {
        return line.find(", WM_OPEN, ") != std::string::npos;
    }));
    // Comparing the full list demands one opening, then one disposal, and no other method call on
    // the requester. The window handle from WM_OPEN must be passed along.
    EXPECT_EQ(requesterUses, (std::vector<std::string>{"IDoMethod(" + requester + ", RM_OPENREQ, NULL, " + window + ", NULL)",
                                                       "DisposeObject(" + requester + ")"}))
        << run.Describe();
}

// Quit does not end the chain: the items picked after it are carried out.
TEST_F(ScenarioTest, ItemsAfterQuitAreCarriedOut)
{
    const SimRun about = Run("wake menu 0.2 0.0\nwake about-close\n", {"fruit.txt"});
    EXPECT_CLEAN_END(about);
    EXPECT_EQ(about.out, "");
    // Output and exit status would be the same had About been skipped, so only this count shows
    // that it was carried out.
    EXPECT_EQ(CountMethod(about.journal, "RM_OPENREQ"), 1u) << about.Describe();

    // No uniconify follows, so the run can end only if the earlier Quit still holds after the
    // window is iconified.
    const SimRun iconify = Run("wake menu 0.2 0.1\n", {"fruit.txt"});
    EXPECT_CLEAN_END(iconify);
    EXPECT_EQ(CountMethod(iconify.journal, "WM_ICONIFY"), 1u) << iconify.Describe();
}

}  // namespace
}  // namespace zptest
