/*
 * Checks which acquisitions a fault plan makes fail, by feeding it a fixed sequence of calls. Each
 * test turns scenario directives into a plan through the real parser, then passes acquisitions to
 * Count one by one; a returned note means failure, and no value means success. The plan keeps its
 * counts between calls, so order matters and each case needs a fresh plan. Queries about reached
 * and unreached faults make sense after the sequence has been counted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/fault_plan.h"
#include "platform/sim/scenario.h"

namespace zp::sim {
namespace {

// The detail is what a directive may name to narrow a fault: a library, a class, or for memory the
// size written as text.
struct Call {
    Acquisition what;
    const char* detail;
};

// A run's acquisitions, in the order the ladder of a typical run makes them.
const std::vector<Call> TypicalRun = {
    {Acquisition::Library, "locale.library"},   // 1
    {Acquisition::Interface, "locale.library"}, // 2
    {Acquisition::Catalog, "Zarnopicker.catalog"},
    {Acquisition::Library, "graphics.library"}, // 4
    {Acquisition::Interface, "graphics.library"},
    {Acquisition::Library, "intuition.library"}, // 6
    {Acquisition::Memory, "6"},                   // 7
    {Acquisition::Memory, "12"},                  // 8
    {Acquisition::Memory, "6"},                   // 9
    {Acquisition::Object, "button.gadget"},       // 10
};

FaultPlan PlanOf(const std::string& directives) {
    ParseResult parsed = ParseScenario(directives);
    EXPECT_TRUE(parsed.scenario) << parsed.error;
    // A directive that does not parse is reported above and yields a plan without faults, so the
    // missing scenario is not dereferenced.
    return FaultPlan(parsed.scenario ? parsed.scenario->faults : std::vector<PlannedFault>{});
}

// The 1-based positions in TypicalRun that fail, with their journal notes.
std::vector<std::pair<int, std::string>> Failures(FaultPlan& plan) {
    std::vector<std::pair<int, std::string>> failed;
    // Counting goes on after a failure, because later ordinals depend on all acquisitions before
    // them.
    for (std::size_t i = 0; i < TypicalRun.size(); ++i)
        if (auto note = plan.Count(TypicalRun[i].what, TypicalRun[i].detail)) failed.emplace_back(static_cast<int>(i + 1), *note);
    return failed;
}

TEST(FaultPlan, EachDirectiveFailsExactlyItsAcquisition) {
    struct Case {
        const char* directives;
        std::vector<std::pair<int, std::string>> failures;
    };
    // An ordinal counts just what its directive matches. "fail memory #2" hits position 8, the
    // second memory call, while "fail memory 6 #2" passes over the 12 there and hits position 9.
    // With any, all kinds count, so #8 is position 8. When two directives meet at one position,
    // the note comes from the one written first: the last two cases differ at position 8 for that
    // reason.
    const Case cases[] = {
        {"", {}},
        {"fail library", {{1, "library locale.library (#1)"}}},
        {"fail library #3", {{6, "library intuition.library (#3)"}}},
        {"fail library graphics.library", {{4, "library graphics.library (#1)"}}},
        {"fail memory 6 #2", {{9, "memory 6 (#2)"}}},
        {"fail memory #2", {{8, "memory 12 (#2)"}}},
        {"fail any #1", {{1, "library locale.library (#1)"}}},
        {"fail any #8", {{8, "memory 12 (#8)"}}},
        {"fail any #10", {{10, "object button.gadget (#10)"}}},
        {"fail any #11", {}},
        {"fail library #4", {}},
        {"fail port", {}},
        {"fail library nosuch.library", {}},
        {"fail interface\nfail memory 6", {{2, "interface locale.library (#1)"}, {7, "memory 6 (#1)"}}},
        // Two faults on one acquisition make it fail once.
        {"fail any #7\nfail memory", {{7, "memory 6 (#7)"}}},
        // Onward: the count's acquisition and every later one it counts;
        // `any` goes on with the kind it fired on only.
        {"fail memory #2 onward", {{8, "memory 12 (#2 onward)"}, {9, "memory 6 (#2 onward)"}}},
        {"fail memory 6 onward", {{7, "memory 6 (#1 onward)"}, {9, "memory 6 (#1 onward)"}}},
        {"fail any #7 onward", {{7, "memory 6 (#7 onward)"}, {8, "memory 12 (#7 onward)"}, {9, "memory 6 (#7 onward)"}}},
        {"fail any #1 onward",
         {{1, "library locale.library (#1 onward)"},
          {4, "library graphics.library (#1 onward)"},
          {6, "library intuition.library (#1 onward)"}}},
        {"fail any #10 onward", {{10, "object button.gadget (#10 onward)"}}},
        {"fail any #11 onward", {}},
        {"fail library #4 onward", {}},
        {"fail memory onward\nfail any #8", {{7, "memory 6 (#1 onward)"}, {8, "memory 12 (#1 onward)"}, {9, "memory 6 (#1 onward)"}}},
        {"fail any #8\nfail memory onward", {{7, "memory 6 (#1 onward)"}, {8, "memory 12 (#8)"}, {9, "memory 6 (#1 onward)"}}},
    };
    for (const Case& c : cases) {
        FaultPlan plan = PlanOf(c.directives);
        EXPECT_EQ(Failures(plan), c.failures) << c.directives;
        // The total includes the calls that failed, so it is the same for every directive.
        EXPECT_EQ(plan.Total(), TypicalRun.size());
    }
}

TEST(FaultPlan, AFaultFiresOnceEvenWhenCountsGoOn) {
    FaultPlan plan = PlanOf("fail memory");
    // Without a count the fault stands for #1, so the first call fails and the following ones
    // succeed.
    EXPECT_TRUE(plan.Count(Acquisition::Memory, "6"));
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(plan.Count(Acquisition::Memory, "6"));
}

TEST(FaultPlan, AnOnwardFaultNeverRecovers) {
    FaultPlan plan = PlanOf("fail memory #2 onward");
    EXPECT_FALSE(plan.Count(Acquisition::Memory, "6"));
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(plan.Count(Acquisition::Memory, "6")) << i;
        // Calls of another kind in between neither fail nor end the onward fault.
        EXPECT_FALSE(plan.Count(Acquisition::Object, "button.gadget")) << i;
    }
    EXPECT_TRUE(plan.AnyReached());
    EXPECT_TRUE(plan.Unreached().empty());
}

TEST(FaultPlan, TellsWhichFaultsWereReached) {
    FaultPlan none = PlanOf("");
    EXPECT_FALSE(none.AnyPlanned());

    FaultPlan missed = PlanOf("fail any #11");
    // The returned list is ignored; the call is made to run the ten acquisitions through the plan,
    // which is one short of #11.
    Failures(missed);
    EXPECT_TRUE(missed.AnyPlanned());
    EXPECT_FALSE(missed.AnyReached());
    EXPECT_EQ(missed.Unreached(), std::vector<std::string>{"fail any #11"});

    FaultPlan half = PlanOf("fail memory #2\nfail port");
    Failures(half);
    EXPECT_TRUE(half.AnyReached());
    // The second memory call was reached, but the run asks for no port, so that directive alone is
    // left. Unreached gives directives back in their own wording.
    EXPECT_EQ(half.Unreached(), std::vector<std::string>{"fail port"});

    FaultPlan onward = PlanOf("fail any #11 onward");
    Failures(onward);
    EXPECT_FALSE(onward.AnyReached());
    // An onward fault whose starting count is not reached is listed like a plain one, with its
    // onward.
    EXPECT_EQ(onward.Unreached(), std::vector<std::string>{"fail any #11 onward"});
}

}  // namespace
}  // namespace zp::sim
