// The fault sweep: a typical run (three lines, TEXT, a click on the second
// entry) repeated with the first acquisition failing, then the second, and
// so on, until a run reaches no fault at all. Whatever fails, the program
// must end with return code 0, print at most one line and that line one
// that belongs to the step that failed, and leave the ledger clean.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "sim_run.h"

namespace zptest {
namespace {

const std::string kFile = "apple\nbanana\ncherry\n";
const std::string kChoice = "banana\n";

// The kind of acquisition a "# fault: KIND DETAIL (#N)" line names, and
// its detail.
struct Fault {
    std::string kind;
    std::string detail;
};

Fault FaultOf(const std::vector<std::string>& journal)
{
    const std::vector<std::string> lines = LinesStartingWith(journal, "# fault: ");
    if (lines.size() != 1)
        return {};
    std::string text = lines.front().substr(9);
    text = text.substr(0, text.rfind(" (#"));
    const auto space = text.find(' ');
    if (space == std::string::npos)
        return {text, ""};
    return {text.substr(0, space), text.substr(space + 1)};
}

// What the program may print when an acquisition of this kind fails.
std::set<std::string> AllowedOutput(const Fault& fault)
{
    const std::string window = "Zarnopicker ERROR: Can't open main window\n";
    if (fault.kind == "library") {
        if (fault.detail == "locale.library")
            return {"Zarnopicker ERROR: Can't open locale.library v52\n"};
        if (fault.detail == "graphics.library")
            return {"Zarnopicker ERROR: Can't open graphics.library v52\n"};
        if (fault.detail == "intuition.library")
            return {"Zarnopicker ERROR: Can't open intuition.library v52\n"};
        if (fault.detail == "application.library")
            return {"Zarnopicker ERROR: Can't open application.library\n"};
    }
    if (fault.kind == "interface") {
        if (fault.detail == "locale.library")
            return {"Zarnopicker ERROR: Can't open locale main interface\n"};
        if (fault.detail == "graphics.library")
            return {"Zarnopicker ERROR: Can't open graphics main interface\n"};
        if (fault.detail == "intuition.library")
            return {"Zarnopicker ERROR: Can't open intuition main interface\n"};
        if (fault.detail == "application.library")
            return {"Zarnopicker ERROR: Can't obtain main interface from application.library\n"};
    }
    // Without a list there is no window and nothing to say.
    if (fault.kind == "list" || fault.kind == "read")
        return {""};
    if (fault.kind == "port")
        return {"Zarnopicker ERROR: Can't open a message port\n"};
    if (fault.kind == "file")
        return {"Zarnopicker ERROR: Can't open file fruit.txt\n"};
    if (fault.kind == "memory") {
        if (fault.detail == std::to_string(kFile.size()))
            return {"Zarnopicker ERROR: Not enough free memory\n"};
        // A line's text block: that line is skipped, and the click on the
        // second position picks whichever entry is there now.
        return {"banana\n", "cherry\n"};
    }
    if (fault.kind == "node")
        return {"banana\n", "cherry\n"};
    if (fault.kind == "object" || fault.kind == "open")
        return {window};
    if (fault.kind == "unregister")
        return {kChoice + "Zarnopicker ERROR: Can't unregister your application id=1\n"};
    // A missing catalog, a refused registration, a screen that cannot be
    // locked: the program goes on silently, and the choice is printed.
    return {kChoice};
}

TEST(FaultSweep, EveryAcquisitionFailingEndsCleanly)
{
    TempDir dir;
    dir.Write("fruit.txt", kFile);
    int points = 0;
    bool reachedEnd = false;
    for (int n = 1; n <= 1000; ++n) {
        const SimRun run = RunSim(dir, "fail any #" + std::to_string(n) + "\nwake select 1\n", {"fruit.txt", "TEXT"});
        const std::vector<std::string>& journal = run.journal;
        if (std::find(journal.begin(), journal.end(), "# faults: none reached") != journal.end()) {
            EXPECT_EQ(run.exitStatus, 0) << run.Describe();
            EXPECT_EQ(run.out, kChoice) << run.Describe();
            reachedEnd = true;
            break;
        }
        ++points;
        SCOPED_TRACE("fail any #" + std::to_string(n));
        const Fault fault = FaultOf(journal);
        ASSERT_FALSE(fault.kind.empty()) << "no single fault line\n" << run.Describe();
        EXPECT_EQ(run.exitStatus, 0) << run.Describe();
        EXPECT_NE(std::find(journal.begin(), journal.end(), "# ledger: clean"), journal.end()) << run.Describe();
        const std::set<std::string> allowed = AllowedOutput(fault);
        EXPECT_TRUE(allowed.contains(run.out))
            << "a fault of " << fault.kind << " " << fault.detail << " printed \"" << run.out << "\"\n"
            << run.Describe();
        const auto newlines = std::count(run.out.begin(), run.out.end(), '\n');
        EXPECT_LE(newlines, fault.kind == "unregister" ? 2 : 1) << run.Describe();
    }
    EXPECT_TRUE(reachedEnd) << "the sweep never reached a run without a fault";
    EXPECT_GT(points, 0);
    ::testing::Test::RecordProperty("acquisition_points", points);
    std::printf("fault sweep: %d acquisition points\n", points);
}

}  // namespace
}  // namespace zptest
