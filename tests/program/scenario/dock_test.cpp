// Registration with the application library and the dock's messages.
#include "scenario_fixture.h"

#include <ostream>

namespace zptest {
namespace {

// The replies are compared as a whole list, so a missing, doubled or reordered reply fails the
// case.
struct DockCase {
    const char* name;
    std::string scenario;
    std::string out;
    std::vector<std::string> replies;  // the dock messages replied, in order
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// DockCase. Failures then show the case's name.
void PrintTo(const DockCase& dock, std::ostream* out)
{
    *out << dock.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one ScenarioTest already has.
class DockMessages : public ScenarioTest, public ::testing::WithParamInterface<DockCase> {};

TEST_P(DockMessages, AreCarriedOutAndReplied)
{
    const DockCase& dock = GetParam();
    // With TEXT a selection prints the entry's text, so "select 1" gives "banana".
    const SimRun run = Run(dock.scenario, {"fruit.txt", "TEXT"});
    EXPECT_EQ(run.out, dock.out) << run.Describe();
    EXPECT_CLEAN_END(run);
    EXPECT_EQ(LinesStartingWith(run.journal, "# reply: "), dock.replies) << run.Describe();
}

// Events joined by semicolons arrive in one wake-up; separate wake lines arrive one after another.
// A quit does not cut its own wake-up short: in "dock 100; select 2; select 0" both selections are
// still printed, and in "dock 104; dock 100; dock 102" the message after the quit is still
// replied. In the failed reopen case the first 104 leaves the icon and the second opens the
// window, so "select 2" can print "cherry".
INSTANTIATE_TEST_SUITE_P(
    Dock, DockMessages,
    ::testing::Values(
        DockCase{"Quit", "wake dock 100\n", "", {"# reply: dock 100"}},
        DockCase{"ForceQuit", "wake dock 101\n", "", {"# reply: dock 101"}},
        DockCase{"QuitWhileIconified", "wake iconify\nwake dock 101\n", "", {"# reply: dock 101"}},
        DockCase{"ToFrontWhileOpen", "wake dock 104\nwake select 0\n", "apple\n", {"# reply: dock 104"}},
        // The select is valid only on an open window: the to-front request
        // must have reopened it.
        DockCase{"ToFrontWhileIconifiedReopens", "wake iconify\nwake dock 104\nwake select 1\n", "banana\n",
                 {"# reply: dock 104"}},
        DockCase{"ToFrontWhoseReopenFailsTriesAgain",
                 "fail reopen\nwake iconify\nwake dock 104\nwake dock 104\nwake select 2\n", "cherry\n",
                 {"# reply: dock 104", "# reply: dock 104"}},
        DockCase{"UnknownTypesAreOnlyReplied", "wake dock 102; dock 103; dock 7; dock 0\nwake select 0\n", "apple\n",
                 {"# reply: dock 102", "# reply: dock 103", "# reply: dock 7", "# reply: dock 0"}},
        DockCase{"QueuedTogetherAllCarriedOut", "wake iconify\nwake dock 104; dock 100; dock 102\n", "",
                 {"# reply: dock 104", "# reply: dock 100", "# reply: dock 102"}},
        DockCase{"QuitBeforeTheLoopIsHandledAtOnce", "queued dock 100\n", "", {"# reply: dock 100"}},
        DockCase{"DockHandlerRunsBeforeWindowHandler", "wake select 1; dock 100\n", "banana\n", {"# reply: dock 100"}},
        DockCase{"WindowHandlerRunsAfterDockQuit", "wake dock 100; select 2; select 0\n", "cherry\napple\n",
                 {"# reply: dock 100"}},
        DockCase{"MessagesWaitForTheAboutRequester", "wake menu 0.0\nwake dock 100\nwake about-close\n", "",
                 {"# reply: dock 100"}},
        // The pick after the requester ends the program before its next
        // wait: the message still queued goes back when the registration ends.
        DockCase{"MessageLeftQueuedAtTheEndIsReturned",
                 "wake menu 0.0\nwake dock 104; select 1\nwake about-close\n", "banana\n",
                 {"# reply: dock 104"}}),
    CaseName());

// In one wake-up the dock's messages are taken before the window's input.
TEST_F(ScenarioTest, DockMessagesAreTakenBeforeWindowInput)
{
    // The script names the selection first, so the expected order cannot simply come from the
    // order of the events.
    const SimRun run = Run("wake select 1; dock 100\n", {"fruit.txt"});
    EXPECT_CLEAN_END(run);
    std::vector<std::string> order;
    bool woken = false;
    // Calls before the first wake-up are ignored, because the program may already look for
    // messages before its loop. Repeated calls of one kind count once: GetMsg, GetMsg,
    // WM_HANDLEINPUT gives "dock", "window". A GetMsg after the window's input would add a second
    // "dock" and fail the comparison.
    for (const auto& line : run.journal) {
        if (line.starts_with("# wake "))
            woken = true;
        else if (woken && CallName(line) == "GetMsg" && (order.empty() || order.back() != "dock"))
            order.push_back("dock");
        else if (woken && line.find("WM_HANDLEINPUT") != std::string::npos &&
                 (order.empty() || order.back() != "window"))
            order.push_back("window");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"dock", "window"})) << run.Describe();
}

TEST_F(ScenarioTest, ToFrontOnAnOpenWindowRaisesAndActivatesIt)
{
    const SimRun run = Run("wake dock 104\nwake gadget 1\n", {"fruit.txt"});
    EXPECT_CLEAN_END(run);
    const auto raised = CallsNamed(run.journal, {"WindowToFront", "ActivateWindow"});
    // Exactly two calls in the whole run also means that opening the window makes neither of them.
    // The assertion is fatal because both entries are indexed below.
    ASSERT_EQ(raised.size(), 2u) << run.Describe();
    EXPECT_EQ(CallName(raised[0]), "WindowToFront");
    EXPECT_EQ(CallName(raised[1]), "ActivateWindow");
}

TEST_F(ScenarioTest, RefusedRegistrationRunsWithoutDock)
{
    const SimRun run = Run("fail register\nwake select 0\n", {"fruit.txt"});
    // Without TEXT the program prints the position counted from one, so "select 0" gives 1.
    EXPECT_EQ(run.out, "1\n") << run.Describe();
    EXPECT_CLEAN_END(run);
    EXPECT_EQ(CountCalls(run.journal, "RegisterApplication"), 1u) << run.Describe();
    // With no registration there is nothing to ask about and nothing to withdraw, so neither call
    // may appear.
    EXPECT_FALSE(HasCall(run.journal, "GetApplicationAttrs")) << run.Describe();
    EXPECT_FALSE(HasCall(run.journal, "UnregisterApplication")) << run.Describe();
}

// A registration without a port is withdrawn at once, before the icon port
// is made, and not again at the end.
TEST_F(ScenarioTest, RegistrationWithoutPortIsWithdrawnAtOnce)
{
    const SimRun run = Run("registration without-port\nwake select 2\n", {"fruit.txt"});
    EXPECT_EQ(run.out, "3\n") << run.Describe();
    EXPECT_CLEAN_END(run);
    const auto calls = CallsNamed(run.journal, {"RegisterApplication", "UnregisterApplication", "AllocSysObjectTags"});
    // More port allocations may follow, so this asks for at least three calls; only the order of
    // the first three is fixed.
    ASSERT_GE(calls.size(), 3u) << run.Describe();
    EXPECT_EQ(CallName(calls[0]), "RegisterApplication");
    EXPECT_EQ(CallName(calls[1]), "UnregisterApplication");
    EXPECT_EQ(CallName(calls[2]), "AllocSysObjectTags");
    // The one withdrawal was already found in second place, so this count rules out another at
    // shutdown.
    EXPECT_EQ(CountCalls(run.journal, "UnregisterApplication"), 1u) << run.Describe();
}

// The expected output is everything the run prints, so it fixes the order of the selection's line
// and the error line as well.
struct Unregistration {
    const char* name;
    std::string scenario;
    std::string out;
};

// Each scenario makes the unregistration fail and then ends the program in a different way: by a
// selection, by Cancel or by closing the window.
class RefusedUnregistration : public ScenarioTest, public ::testing::WithParamInterface<Unregistration> {};

// The line comes after the window has closed, after the selection result.
TEST_P(RefusedUnregistration, IsReportedAndShutdownGoesOn)
{
    const SimRun run = Run(GetParam().scenario, {"fruit.txt"});
    EXPECT_EQ(run.out, GetParam().out) << run.Describe();
    EXPECT_CLEAN_END(run);
    const auto calls = CallsNamed(run.journal, {"DisposeObject", "UnregisterApplication", "CloseLibrary"});
    ASSERT_FALSE(calls.empty()) << run.Describe();
    // The first call of the three kinds must be a disposal, so no unregistration and no library
    // close comes before it.
    EXPECT_EQ(CallName(calls.front()), "DisposeObject") << run.Describe();
    // All four libraries must still be closed after the refusal, which shows that shutdown did not
    // stop at the error.
    EXPECT_EQ(CountCalls(run.journal, "CloseLibrary"), 4u) << run.Describe();
}

// The identifier is 1 unless the scenario sets another. The value 4711 has several digits, so it
// shows that the number is printed in full and in decimal.
INSTANTIATE_TEST_SUITE_P(
    Dock, RefusedUnregistration,
    ::testing::Values(Unregistration{"AfterSelection", "fail unregister\nwake select 1\n",
                                     "2\nZarnopicker ERROR: Can't unregister your application id=1\n"},
                      Unregistration{"AfterCancel", "fail unregister\nwake gadget 1\n",
                                     "Zarnopicker ERROR: Can't unregister your application id=1\n"},
                      Unregistration{"IdentifierInDecimal", "appid 4711\nfail unregister\nwake close\n",
                                     "Zarnopicker ERROR: Can't unregister your application id=4711\n"}),
    CaseName());

}  // namespace
}  // namespace zptest
