/*
 * Checks the simulated host on its own: scenario text goes in through ScopedSimHost, and the
 * answers, the journal and the way the process ends are compared with what that text asks for.
 * Tests that look at the journal put WithJournal in front of their scenario, let the host's scope
 * end, and then read the file back with JournalLines. Situations that stop the run are played in a
 * death test's child, whose exit code, message and journal the parent examines. The journal
 * directory is shared by the whole process and must be set up before a path is built.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/sim/sim_setup.h"
#include "platform/system/screens.h"

namespace zp::sim {
namespace {

// Journals go to a directory of this test process, removed when its tests
// end. An environment is torn down by the process that set it up, never by
// a death test's child, which must leave its journal for the parent to read.
class JournalDirectory : public testing::Environment {
public:
    void SetUp() override {
        std::string pattern = testing::TempDir() + "sim_host.XXXXXX";
        // mkdtemp replaces the X's in the buffer itself, so pattern holds the real directory name
        // only after this call succeeds.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        path = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(path); }

    // Static so that JournalPath can reach it without the environment object; it is empty until
    // SetUp has run.
    static inline std::string path;
};

// Registered while globals are initialised, before the tests are run. Googletest takes ownership
// of the object, so nothing here may delete it.
testing::Environment* const journalDirectory = testing::AddGlobalTestEnvironment(new JournalDirectory);

// The file is named after the running test alone, without its suite, so two tests of the same name
// in this program would share a journal. Outside a test there is no test info and the call must
// not be made.
std::string JournalPath() {
    const auto* test = testing::UnitTest::GetInstance()->current_test_info();
    return JournalDirectory::path + "/" + test->name() + ".journal";
}

std::string WithJournal(const std::string& scenario) { return "journal " + JournalPath() + "\n" + scenario; }

// A journal that cannot be opened gives an empty list, just as an empty one does.
std::vector<std::string> JournalLines() {
    std::ifstream file(JournalPath());
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

TEST(SimHost, WhatExistsComesFromTheScenario) {
    ScopedSimHost sim(
        "library intuition.library 51\n"
        "library application.library 53\n"
        "missing library graphics.library\n"
        "missing interface application.library\n"
        "missing class requester.class\n");
    SimHost& host = sim.Host();
    // The number asked for is a minimum. A library the scenario does not name passes at 52 and
    // fails at 53, while intuition.library, set to 51, fails at 52 and passes at 51.
    EXPECT_TRUE(host.HasLibrary("locale.library", 52));
    EXPECT_FALSE(host.HasLibrary("locale.library", 53));
    EXPECT_FALSE(host.HasLibrary("intuition.library", 52));
    EXPECT_TRUE(host.HasLibrary("intuition.library", 51));
    EXPECT_TRUE(host.HasLibrary("application.library", 52));
    // A missing library is refused even when version 0 would do.
    EXPECT_FALSE(host.HasLibrary("graphics.library", 0));
    EXPECT_TRUE(host.HasInterface("intuition.library", "main"));
    // Taking away the interface leaves the library in place: application.library itself was still
    // found above.
    EXPECT_FALSE(host.HasInterface("application.library", "application"));
    EXPECT_TRUE(host.HasClass("window.class"));
    EXPECT_FALSE(host.HasClass("requester.class"));
    EXPECT_EQ(host.ApplicationID(), 1u);
    EXPECT_TRUE(host.RegistrationHasPort());
}

TEST(SimHost, RegistrationSettingsComeFromTheScenario) {
    ScopedSimHost sim("appid 77\nregistration without-port\n");
    EXPECT_EQ(sim.Host().ApplicationID(), 77u);
    EXPECT_FALSE(sim.Host().RegistrationHasPort());
}

TEST(SimHost, CatalogIsOnlyTheProgramsOwn) {
    ScopedSimHost none("");
    // Without a catalog line there is no catalog, even under the program's own name.
    EXPECT_FALSE(none.Host().LoadCatalog("Zarnopicker.catalog", "english"));

    ScopedSimHost sim("catalog 10 Verfasser\n");
    auto texts = sim.Host().LoadCatalog("Zarnopicker.catalog", "english");
    ASSERT_TRUE(texts);
    EXPECT_EQ(*texts, (std::map<long, std::string>{{10, "Verfasser"}}));
    EXPECT_FALSE(sim.Host().LoadCatalog("Other.catalog", "english"));
}

TEST(SimHost, ScreensAreAddedWithTheFrontOne) {
    ScopedSimHost sim("screen HostTestA\nscreen HostTestB front\n");
    // These must be ASSERTs, because the pointer is dereferenced below.
    ASSERT_NE(FindScreen("HostTestA"), nullptr);
    ASSERT_NE(FindScreen("HostTestB"), nullptr);
    EXPECT_EQ(ScreenName(*FindScreen("HostTestB")), "HostTestB");
}

TEST(SimHost, FaultsAreCountedOnlyForTheProgramAndJournalled) {
    {
        ScopedSimHost sim(WithJournal("fail library #2\n"));
        SimHost& host = sim.Host();
        // With counting off the request neither fails nor uses up a number. Had it counted,
        // locale.library would be #2 and fail; as it is, locale is #1, graphics #2 fails, and
        // intuition #3 passes again.
        host.SetCounting(false);
        EXPECT_FALSE(host.Fails(Acquisition::Library, "window.class"));
        host.SetCounting(true);
        EXPECT_FALSE(host.Fails(Acquisition::Library, "locale.library"));
        EXPECT_TRUE(host.Fails(Acquisition::Library, "graphics.library"));
        EXPECT_FALSE(host.Fails(Acquisition::Library, "intuition.library"));
        host.ReportFaults();
    }
    EXPECT_EQ(JournalLines(), std::vector<std::string>{"# fault: library graphics.library (#2)"});
}

TEST(SimHost, FaultsNoteSaysWhenNoneWasReached) {
    struct Case {
        const char* faults;
        int acquisitions;
        std::vector<std::string> lines;
    };
    // No fail line gives no note. With three requests, #4 is out of reach and #3 is hit. Once one
    // fault was reached, those left over are listed one by one instead of the general note.
    const Case cases[] = {
        {"", 3, {}},
        {"fail any #4\n", 3, {"# faults: none reached"}},
        {"fail any #3\n", 3, {"# fault: port (#3)"}},
        {"fail any #3\nfail memory\n", 3, {"# fault: port (#3)", "# fault not reached: fail memory"}},
    };
    for (const Case& c : cases) {
        {
            // All cases write to the same path, so the exact comparison below holds only if a new
            // host starts the journal afresh.
            ScopedSimHost sim(WithJournal(c.faults));
            for (int i = 0; i < c.acquisitions; ++i) sim.Host().Fails(Acquisition::Port, "");
            sim.Host().ReportFaults();
        }
        EXPECT_EQ(JournalLines(), c.lines) << c.faults;
    }
}

// The caller passes in the leaks, and the host adds the breaches it was told of; either kind makes
// the result false and replaces the clean line.
TEST(SimHost, LedgerIsCleanOnlyWithoutLeaksAndBreaches) {
    {
        ScopedSimHost sim(WithJournal(""));
        EXPECT_TRUE(sim.Host().ReportLedger({}));
    }
    EXPECT_EQ(JournalLines(), std::vector<std::string>{"# ledger: clean"});
    {
        ScopedSimHost sim(WithJournal(""));
        EXPECT_FALSE(sim.Host().ReportLedger({"leak: mem#2 (6 bytes)"}));
    }
    EXPECT_EQ(JournalLines(), std::vector<std::string>{"# ledger: leak: mem#2 (6 bytes)"});
    {
        ScopedSimHost sim(WithJournal(""));
        sim.Host().Breach("double release of mem#2");
        EXPECT_FALSE(sim.Host().ReportLedger({}));
        EXPECT_EQ(sim.Host().Breaches(), std::vector<std::string>{"double release of mem#2"});
    }
    EXPECT_EQ(JournalLines(), std::vector<std::string>{"# ledger: double release of mem#2"});
}

TEST(SimHost, ScenarioThatCannotBeReadIsRefused) {
    EXPECT_THROW(ScopedSimHost("wake fly\n"), std::invalid_argument);
    // The scenario line is well formed here, but its journal cannot be created, and that too is
    // refused at construction.
    EXPECT_THROW(ScopedSimHost("journal /nonexistent-dir/x.journal\n"), std::invalid_argument);
}

using SimHostDeathTest = testing::Test;

TEST_F(SimHostDeathTest, WaitingWithAnEmptyTimelineStopsAtOnce) {
    EXPECT_EXIT(
        {
            ScopedSimHost sim(WithJournal("fail any #9\n"));
            sim.Host().WaitForSignals(1u << 20);
        },
        testing::ExitedWithCode(ExitTimelineEmpty), "Zarnopicker-sim: the program waits and the timeline is empty");
    // The child never calls ReportFaults: the stop itself writes the note on faults, after its own
    // line.
    EXPECT_EQ(JournalLines(), (std::vector<std::string>{"# stop: the program waits and the timeline is empty",
                                                        "# faults: none reached"}));
}

// A wake is still due, so the empty timeline is not the cause. The exit code is the same as for
// that, and only the message tells the two apart.
TEST_F(SimHostDeathTest, WaitingOnNoSignalStops) {
    EXPECT_EXIT(
        {
            ScopedSimHost sim("wake close\n");
            sim.Host().WaitForSignals(0);
        },
        testing::ExitedWithCode(ExitTimelineEmpty), "waits on no signal");
}

TEST_F(SimHostDeathTest, EventsThatCannotHappenStopTheRun) {
    struct Case {
        const char* timeline;
        const char* diagnostic;
    };
    // In the last case the screen exists at first and is closed by an earlier wake, so events are
    // checked against the state at their turn, not against the scenario's opening lines.
    const Case cases[] = {
        {"wake about-close\n", "about-close: no About requester is open"},
        {"wake select 1\n", "select 1: the program has no window object"},
        {"wake gadget 1\n", "gadget 1: the program has no window object"},
        {"wake menu 0.2\n", "menu 0.2: the program has no window object"},
        {"wake uniconify\n", "uniconify: the window is not iconified"},
        {"wake screen-front Nowhere\n", "screen-front Nowhere: there is no open screen \"Nowhere\""},
        {"screen DeathA\nscreen DeathB\nwake screen-close DeathB\nwake screen-front DeathB\n",
         "screen-front DeathB: there is no open screen \"DeathB\""},
    };
    for (const Case& c : cases) {
        // The diagnostic is matched as a regular expression found somewhere in the child's error
        // output, so it need not be the whole message.
        EXPECT_EXIT(
            {
                ScopedSimHost sim(c.timeline);
                sim.Host().WaitForSignals(1u << 20);
            },
            testing::ExitedWithCode(ExitScenarioFault), c.diagnostic)
            << c.timeline;
    }
}

TEST_F(SimHostDeathTest, ScreenEventsAndUnsentDockMessagesWakeNobody) {
    EXPECT_EXIT(
        {
            ScopedSimHost sim(WithJournal("screen DeathC\nscreen DeathD\n"
                                          "wake screen-front DeathD; dock 100\nwake screen-close DeathC\n"));
            sim.Host().WaitForSignals(1u << 20);
        },
        testing::ExitedWithCode(ExitTimelineEmpty), "timeline is empty");
    // One call to WaitForSignals goes through both wakes, since neither brings a signal, and stops
    // when nothing is left. The dock message is dropped with a note rather than ending the run.
    EXPECT_EQ(JournalLines(), (std::vector<std::string>{
                                  "# wake 1: screen-front DeathD; dock 100",
                                  "# dropped: dock 100 (the program is not registered)",
                                  "# wake 2: screen-close DeathC",
                                  "# stop: the program waits and the timeline is empty",
                              }));
}

TEST_F(SimHostDeathTest, QueuedDockMessagesOfAnUnregisteredProgramAreDroppedAtItsFirstWait) {
    EXPECT_EXIT(
        {
            ScopedSimHost sim(WithJournal("queued dock 100\n"));
            sim.Host().Fails(Acquisition::Port, "");
            sim.Host().Journal("before the wait");
            sim.Host().WaitForSignals(1u << 20);
        },
        testing::ExitedWithCode(ExitTimelineEmpty), "timeline is empty");
    // The queued message comes after the test's own line, so neither the start nor a request such
    // as the port delivers it; the first wait does.
    EXPECT_EQ(JournalLines(), (std::vector<std::string>{
                                  "before the wait",
                                  "# queued: dock 100",
                                  "# dropped: dock 100 (the program is not registered)",
                                  "# stop: the program waits and the timeline is empty",
                              }));
}

}  // namespace
}  // namespace zp::sim
