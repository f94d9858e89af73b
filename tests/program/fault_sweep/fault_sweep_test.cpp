// The fault sweep: each path a user takes through the picker (three lines,
// TEXT) is run with the first acquisition failing, then the second, and so
// on, until a run reaches no fault at all; once with that one acquisition
// failing, once with it and every later one of its kind failing, as on a
// system that stays out of memory. Whatever fails, the program must end
// with return code 0, print at most one line that belongs to the step that
// failed, and leave the ledger clean.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "sim_run.h"

namespace zptest {
namespace {

const std::string kFile = "apple\nbanana\ncherry\n";
const std::string kChoice = "banana\n";
const std::string kPickSecond = "wake select 1";
const std::string kCancel = "wake gadget 1";

struct Path {
    const char* name;
    std::vector<std::string> steps;  // wake lines
    std::string out;                 // what it prints when nothing fails
};

const Path kPaths[] = {
    {"Pick", {kPickSecond}, kChoice},
    {"IconifyRestorePick", {"wake iconify", "wake uniconify", kPickSecond}, kChoice},
    {"AboutContinuePick", {"wake menu 0.0", "wake about-close", kPickSecond}, kChoice},
    {"DockToFrontThenQuit", {"wake dock 104", "wake dock 100"}, ""},
    {"Cancel", {kCancel}, ""},
};

enum class Mode { Once, Onward };

struct SweepCase {
    const Path* path;
    Mode mode;
};

void PrintTo(const SweepCase& sweep, std::ostream* out)
{
    *out << sweep.path->name << (sweep.mode == Mode::Once ? " once" : " onward");
}

std::string FailLine(Mode mode, int n)
{
    return "fail any #" + std::to_string(n) + (mode == Mode::Onward ? " onward" : "");
}

// The kind of acquisition the first "# fault: KIND DETAIL (#N...)" line
// names, and its detail.
struct Fault {
    std::string kind;
    std::string detail;
};

Fault FirstFault(const std::vector<std::string>& journal)
{
    const std::vector<std::string> lines = LinesStartingWith(journal, "# fault: ");
    if (lines.empty())
        return {};
    std::string text = lines.front().substr(9);
    text = text.substr(0, text.rfind(" (#"));
    const auto space = text.find(' ');
    if (space == std::string::npos)
        return {text, ""};
    return {text.substr(0, space), text.substr(space + 1)};
}

// Entries the list browser was given: lines whose text block and node
// both came.
std::size_t EntriesShown(const std::vector<std::string>& journal)
{
    return static_cast<std::size_t>(std::count_if(journal.begin(), journal.end(), [](const std::string& line) {
        return CallName(line) == "AllocListBrowserNode" && Result(line) != "NULL";
    }));
}

std::vector<std::string> Without(std::vector<std::string> steps, const std::string& step)
{
    steps.erase(std::remove(steps.begin(), steps.end(), step), steps.end());
    return steps;
}

std::vector<std::string> Replaced(std::vector<std::string> steps, const std::string& step,
                                  const std::vector<std::string>& by)
{
    const auto at = std::find(steps.begin(), steps.end(), step);
    if (at == steps.end())
        return steps;
    steps.erase(at, steps.end());
    steps.insert(steps.end(), by.begin(), by.end());
    return steps;
}

// What the user does once a step has failed, and what the program may
// print then.
struct Expected {
    std::vector<std::string> steps;
    std::set<std::string> out;
};

Expected ExpectedAfter(const Path& path, const Fault& fault, std::size_t entries)
{
    const std::string window = "Zarnopicker ERROR: Can't open main window\n";
    if (fault.kind == "library") {
        if (fault.detail == "locale.library")
            return {path.steps, {"Zarnopicker ERROR: Can't open locale.library v52\n"}};
        if (fault.detail == "graphics.library")
            return {path.steps, {"Zarnopicker ERROR: Can't open graphics.library v52\n"}};
        if (fault.detail == "intuition.library")
            return {path.steps, {"Zarnopicker ERROR: Can't open intuition.library v52\n"}};
        if (fault.detail == "application.library")
            return {path.steps, {"Zarnopicker ERROR: Can't open application.library\n"}};
    }
    if (fault.kind == "interface") {
        if (fault.detail == "locale.library")
            return {path.steps, {"Zarnopicker ERROR: Can't open locale main interface\n"}};
        if (fault.detail == "graphics.library")
            return {path.steps, {"Zarnopicker ERROR: Can't open graphics main interface\n"}};
        if (fault.detail == "intuition.library")
            return {path.steps, {"Zarnopicker ERROR: Can't open intuition main interface\n"}};
        if (fault.detail == "application.library")
            return {path.steps, {"Zarnopicker ERROR: Can't obtain main interface from application.library\n"}};
    }
    // Without a list there is no window and nothing to say.
    if (fault.kind == "list" || fault.kind == "read")
        return {path.steps, {""}};
    if (fault.kind == "port")
        return {path.steps, {"Zarnopicker ERROR: Can't open a message port\n"}};
    if (fault.kind == "file")
        return {path.steps, {"Zarnopicker ERROR: Can't open file fruit.txt\n"}};
    if (fault.kind == "memory" && fault.detail == std::to_string(kFile.size()))
        return {path.steps, {"Zarnopicker ERROR: Not enough free memory\n"}};
    if (fault.kind == "memory" || fault.kind == "node") {
        // A line's text block or node: that line is left out, and the click
        // on the second position picks whichever entry is there now. With
        // fewer than two left there is nothing to click there: Cancel.
        if (path.out.empty())
            return {path.steps, {""}};
        if (entries < 2)
            return {Replaced(path.steps, kPickSecond, {kCancel}), {""}};
        return {path.steps, {"banana\n", "cherry\n"}};
    }
    if (fault.kind == "object" && fault.detail != "requester.class")
        return {path.steps, {window}};
    if (fault.kind == "open")
        return {path.steps, {window}};
    if (fault.kind == "unregister")
        return {path.steps, {path.out + "Zarnopicker ERROR: Can't unregister your application id=1\n"}};
    // The window stayed open: there is nothing to restore.
    if (fault.kind == "iconify")
        return {Without(path.steps, "wake uniconify"), {path.out}};
    // The window stayed an icon: the user quits from the dock.
    if (fault.kind == "reopen")
        return {Replaced(path.steps, kPickSecond, {"wake dock 100"}), {""}};
    // The About requester never came up: there is nothing to continue.
    if (fault.kind == "requester" || fault.kind == "object")
        return {Without(path.steps, "wake about-close"), {path.out}};
    // Unregistered, the program gets no dock message: the user closes the
    // window instead.
    if (fault.kind == "register") {
        std::vector<std::string> steps = path.steps;
        steps.push_back("wake close");
        return {steps, {path.out}};
    }
    // A missing catalog, a screen that cannot be locked, a menu item not
    // found: the program goes on silently.
    return {path.steps, {path.out}};
}

std::string Scenario(const std::string& failLine, const std::vector<std::string>& steps)
{
    std::string text = failLine + "\n";
    for (const std::string& step : steps)
        text += step + "\n";
    return text;
}

class FaultSweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(FaultSweep, EveryAcquisitionFailingEndsCleanly)
{
    const Path& path = *GetParam().path;
    const Mode mode = GetParam().mode;
    TempDir dir;
    dir.Write("fruit.txt", kFile);
    int points = 0;
    int repeatedFaults = 0;  // runs in which a fault fired more than once
    bool reachedEnd = false;
    for (int n = 1; n <= 1000; ++n) {
        const std::string failLine = FailLine(mode, n);
        SimRun run = RunSim(dir, Scenario(failLine, path.steps), {"fruit.txt", "TEXT"});
        if (LinesStartingWith(run.journal, "# faults: none reached").size() == 1) {
            EXPECT_EQ(run.exitStatus, 0) << run.Describe();
            EXPECT_EQ(run.out, path.out) << run.Describe();
            reachedEnd = true;
            break;
        }
        ++points;
        SCOPED_TRACE(failLine);
        const Fault fault = FirstFault(run.journal);
        ASSERT_FALSE(fault.kind.empty()) << "no fault line\n" << run.Describe();
        const std::size_t faultLines = LinesStartingWith(run.journal, "# fault: ").size();
        if (mode == Mode::Once) {
            EXPECT_EQ(faultLines, 1u) << run.Describe();
        }
        if (faultLines > 1)
            ++repeatedFaults;
        const Expected expected = ExpectedAfter(path, fault, EntriesShown(run.journal));
        if (expected.steps != path.steps) {
            run = RunSim(dir, Scenario(failLine, expected.steps), {"fruit.txt", "TEXT"});
            EXPECT_EQ(FirstFault(run.journal).kind, fault.kind) << "the user's next move changed what failed\n"
                                                                << run.Describe();
        }
        EXPECT_EQ(run.exitStatus, 0) << run.Describe();
        EXPECT_EQ(LinesStartingWith(run.journal, "# ledger: clean").size(), 1u) << run.Describe();
        EXPECT_TRUE(expected.out.contains(run.out))
            << "a fault of " << fault.kind << " " << fault.detail << " printed \"" << run.out << "\"\n"
            << run.Describe();
        const auto lines = std::count(run.out.begin(), run.out.end(), '\n');
        EXPECT_LE(lines, std::count(path.out.begin(), path.out.end(), '\n') + 1) << run.Describe();
    }
    EXPECT_TRUE(reachedEnd) << "the sweep never reached a run without a fault";
    EXPECT_GT(points, 0);
    // Every path reads the list, and a line's block running out takes the
    // later lines' blocks with it.
    if (mode == Mode::Onward) {
        EXPECT_GT(repeatedFaults, 0) << "no fault went on failing";
    }
    ::testing::Test::RecordProperty("acquisition_points", points);
    std::printf("fault sweep: %d acquisition points\n", points);
}

std::vector<SweepCase> EveryPathInEveryMode()
{
    std::vector<SweepCase> cases;
    for (const Path& path : kPaths)
        for (Mode mode : {Mode::Once, Mode::Onward})
            cases.push_back({&path, mode});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Paths, FaultSweep, ::testing::ValuesIn(EveryPathInEveryMode()),
                         [](const ::testing::TestParamInfo<SweepCase>& param) {
                             return std::string(param.param.path->name) +
                                    (param.param.mode == Mode::Once ? "Once" : "Onward");
                         });

}  // namespace
}  // namespace zptest
