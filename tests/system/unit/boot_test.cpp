// Booting the model and its way back, and the ledger telling what the
// run-time start-up holds from what the program holds.
#include <gtest/gtest.h>

#include <string>

#include "platform/system/toolkit_classes.h"
#include "test_host.h"

namespace zp::test {
namespace {

// A host as the desktop's: no journal, blocks only counted by kind.
class CountingHost final : public QuietHost {
public:
    bool ChecksInFull() const override { return false; }
};

// Each toolkit class: its library base, its interface and the class.
constexpr std::size_t startUpEntries = 4 * 3;

// Runs the same steps under both hosts and expects the same numbers: 12 start-up entries and 2
// program entries, whichever way blocks are kept. Halting at the end of each pass lets the next
// boot start afresh.
TEST(Boot, TheStartUpsHoldingsAreToldFromTheProgramsWhateverTheHostKeeps)
{
    TestHost journaling;
    CountingHost counting;
    for (Host* host : {static_cast<Host*>(&journaling), static_cast<Host*>(&counting)}) {
        std::string missing;
        ASSERT_TRUE(BootSystem(*host, &missing)) << missing;
        EXPECT_EQ(StartUpHoldings().size(), startUpEntries);
        EXPECT_TRUE(ProgramHoldings().empty()) << ProgramHoldings().front();

        struct Library* base = IExec->OpenLibrary("intuition.library", 52);
        void* block = IExec->AllocVecTags(8, TAG_END);
        ASSERT_NE(base, nullptr);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(ProgramHoldings().size(), 2u);
        EXPECT_EQ(StartUpHoldings().size(), startUpEntries);

        // Closed while the program still holds its library and its block, so that taking either of
        // them along would show in the count below.
        CloseToolkitClasses();
        EXPECT_TRUE(StartUpHoldings().empty()) << StartUpHoldings().front();
        EXPECT_EQ(ProgramHoldings().size(), 2u) << "closing the classes leaves the program's own";
        IExec->FreeVec(block);
        IExec->CloseLibrary(base);
        EXPECT_TRUE(ProgramHoldings().empty()) << ProgramHoldings().front();
        HaltSystem();
    }
    EXPECT_TRUE(journaling.breaches.empty()) << journaling.breaches.front();
}

// Leaves out each of the four classes in turn. Whatever the order of opening, a class still open
// after the failed boot would be listed among the start-up's holdings.
TEST(Boot, AMissingClassIsNamedAndNoneIsOpened)
{
    for (const char* name :
         {"window.class", "gadgets/layout.gadget", "gadgets/listbrowser.gadget", "requester.class"}) {
        TestHost host;
        host.missing.insert(name);
        std::string missing;
        EXPECT_FALSE(BootSystem(host, &missing));
        EXPECT_EQ(missing, name);
        EXPECT_TRUE(StartUpHoldings().empty()) << name;
        EXPECT_EQ(&CurrentHost(), &host) << "the host stays installed to end the process";
        // A failed boot needs halting too, since it leaves its host installed.
        HaltSystem();
        EXPECT_TRUE(host.breaches.empty()) << name << ": " << host.breaches.front();
    }
}

TEST(Boot, TheWayBackRemovesTheHostAndTheNextBootForgetsWhatWasLeft)
{
    TestHost first;
    std::string missing;
    ASSERT_TRUE(BootSystem(first, &missing)) << missing;
    // Left open on purpose: the halt below happens with this library still held.
    ASSERT_NE(IExec->OpenLibrary("graphics.library", 52), nullptr);
    EXPECT_EQ(ProgramHoldings(), std::vector<std::string>{"leak: library#1 (graphics.library)"});
    HaltSystem();
    // Compared before the second boot, which installs a host of its own.
    EXPECT_NE(&CurrentHost(), &first);

    TestHost second;
    ASSERT_TRUE(BootSystem(second, &missing)) << missing;
    EXPECT_TRUE(ProgramHoldings().empty()) << ProgramHoldings().front();
    ASSERT_NE(IExec->OpenLibrary("locale.library", 52), nullptr);
    // The numbering starts again at 1: this is library#1 although the first boot had one too, and
    // the graphics library is no longer listed.
    EXPECT_EQ(ProgramHoldings(), std::vector<std::string>{"leak: library#1 (locale.library)"});
    HaltSystem();
    EXPECT_TRUE(first.breaches.empty()) << first.breaches.front();
    EXPECT_TRUE(second.breaches.empty()) << second.breaches.front();
}

}  // namespace
}  // namespace zp::test
