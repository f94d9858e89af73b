/*
 * Exercises the model's exec calls and checks them from three sides: what a call returns, what
 * ProgramHoldings still lists, and what the fixture's host recorded as journal lines, breaches,
 * faults asked for and waits. A wrong release is recorded as a breach and does not stop the test,
 * so some tests make one on purpose and then look for it. Faults come from the host, which is told
 * beforehand which kind of acquisition to refuse.
 */
#include <cstdio>

#include "test_host.h"

namespace zp::test {
namespace {

using ExecTest = SystemTest;

TEST_F(ExecTest, TagListsKeepNegativeValuesAndPointers)
{
    int anchor = 0;
    const auto tags = TagList(GA_ID, -5, LISTBROWSER_Labels, &anchor, GA_Text, nullptr, TAG_END);
    const struct TagItem* items = tags.Items();
    EXPECT_EQ(items[0].ti_Tag, GA_ID);
    // The value was widened to fit ti_Data; narrowing it back to LONG has to give -5 again.
    EXPECT_EQ(static_cast<LONG>(static_cast<intptr_t>(items[0].ti_Data)), -5);
    EXPECT_EQ(items[1].ti_Data, reinterpret_cast<uintptr_t>(&anchor));
    EXPECT_EQ(items[2].ti_Data, 0u);
    EXPECT_EQ(items[3].ti_Tag, TAG_END);
}

TEST_F(ExecTest, ListsAddAtTheTailAndRemoveFromTheHead)
{
    auto* list = static_cast<struct List*>(IExec->AllocSysObjectTags(ASOT_LIST, ASO_NoTrack, FALSE, TAG_END));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(IExec->RemHead(list), nullptr);
    // The list only links nodes and does not own them, so these can live on the stack.
    struct Node a{}, b{}, c{};
    IExec->AddTail(list, &a);
    IExec->AddTail(list, &b);
    EXPECT_EQ(IExec->RemHead(list), &a);
    IExec->AddTail(list, &c);
    EXPECT_EQ(IExec->RemHead(list), &b);
    EXPECT_EQ(IExec->RemHead(list), &c);
    EXPECT_EQ(IExec->RemHead(list), nullptr);
    // lh_Tail is the end marker of an exec list and stays null; the last node is found through
    // lh_TailPred.
    EXPECT_EQ(list->lh_Tail, nullptr);
}

TEST_F(ExecTest, TrackedListIsReclaimedButAPortIsALeak)
{
    ASSERT_NE(IExec->AllocSysObjectTags(ASOT_LIST, ASO_NoTrack, FALSE, TAG_END), nullptr);
    auto* port = static_cast<struct MsgPort*>(IExec->AllocSysObjectTags(ASOT_PORT, ASO_NoTrack, FALSE, TAG_END));
    ASSERT_NE(port, nullptr);
    // The list above is still allocated too, so a count of 1 shows that only the port is reported.
    const auto outstanding = ProgramHoldings();
    ASSERT_EQ(outstanding.size(), 1u);
    EXPECT_NE(outstanding[0].find("port#1"), std::string::npos);

    IExec->FreeSysObject(ASOT_PORT, port);
    EXPECT_TRUE(ProgramHoldings().empty());
    IExec->FreeSysObject(ASOT_PORT, port);
    EXPECT_TRUE(Breached("double release of port#1"));
}

TEST_F(ExecTest, MemoryIsTrackedAndBadReleasesNeverReachTheAllocator)
{
    void* block = IExec->AllocVecTags(6, TAG_END);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(host.journal.back(), "AllocVecTags(6, {}) -> mem#1");
    EXPECT_EQ(ProgramHoldings().size(), 1u);
    IExec->FreeVec(block);
    IExec->FreeVec(block);
    EXPECT_TRUE(Breached("double release of mem#1"));
    int onTheStack = 0;
    IExec->FreeVec(&onTheStack);
    EXPECT_TRUE(Breached("never acquired"));
    // Freeing null is allowed and records nothing, so the count stays at the two breaches from
    // before.
    IExec->FreeVec(nullptr);
    EXPECT_EQ(host.breaches.size(), 2u);
    EXPECT_TRUE(ProgramHoldings().empty());
}

TEST_F(ExecTest, EachAcquisitionAsksForItsFaultOnceWithItsDetail)
{
    struct Case {
        std::function<bool()> acquire;  // true when it acquired something
        Acquisition kind;
        std::string detail;
    };
    const std::vector<Case> cases{
        {[] { return IExec->OpenLibrary("locale.library", 52) != nullptr; }, Acquisition::Library, "locale.library"},
        {[] { return IExec->AllocVecTags(4096, TAG_END) != nullptr; }, Acquisition::Memory, "4096"},
        {[] { return IExec->AllocSysObjectTags(ASOT_PORT, ASO_NoTrack, FALSE, TAG_END) != nullptr; },
         Acquisition::Port, ""},
        {[] { return IExec->AllocSysObjectTags(ASOT_LIST, ASO_NoTrack, FALSE, TAG_END) != nullptr; },
         Acquisition::List, ""},
        {[] { return IDOS->Open("/", MODE_OLDFILE) != 0; }, Acquisition::File, "/"},
    };
    for (const Case& each : cases) {
        // Cleared for each case, so that exactly one entry means this acquisition asked once.
        // Ports and lists give an empty detail; memory gives its size as text.
        host.asked.clear();
        host.failing = {each.kind};
        EXPECT_FALSE(each.acquire()) << each.detail;
        ASSERT_EQ(host.asked.size(), 1u) << each.detail;
        EXPECT_EQ(host.asked[0].first, each.kind);
        EXPECT_EQ(host.asked[0].second, each.detail);
    }
    EXPECT_TRUE(ProgramHoldings().empty());
}

TEST_F(ExecTest, WaitReturnsPendingSignalsAtOnceAndAsksTheHostOtherwise)
{
    ApplicationIFace* app = OpenInterface<ApplicationIFace>("application.library", "application");
    ASSERT_NE(app, nullptr);
    const ULONG id = app->RegisterApplication("Test", TAG_END);
    struct MsgPort* dock = nullptr;
    app->GetApplicationAttrs(id, APPATTR_Port, &dock, TAG_END);
    ASSERT_NE(dock, nullptr);
    const ULONG dockMask = 1UL << dock->mp_SigBit;

    // Posted before the Wait, so the signal is already pending and the host's wait count stays 0.
    PostDockMessage(APPLIBMT_Quit, nullptr);
    EXPECT_EQ(IExec->Wait(dockMask), dockMask);
    EXPECT_EQ(host.waits, 0);

    // The signal was taken: the next Wait must come from the host.
    host.onWait = [] { PostDockMessage(APPLIBMT_ToFront, nullptr); };
    // The top bit is waited for but not set, so it must be missing from the result while the
    // journal shows it in the mask.
    EXPECT_EQ(IExec->Wait(dockMask | 0x80000000UL), dockMask);
    EXPECT_EQ(host.waits, 1);
    char expected[64];
    std::snprintf(expected, sizeof expected, "Wait(0x%X) -> 0x%X", dockMask | 0x80000000U, dockMask);
    EXPECT_TRUE(host.Journaled(expected)) << expected;

    // Both posted messages are taken and replied to before the application is unregistered; the
    // whole exchange must leave no breach.
    for (struct Message* message; (message = IExec->GetMsg(dock)) != nullptr;)
        IExec->ReplyMsg(message);
    EXPECT_TRUE(app->UnregisterApplication(id, TAG_END));
    EXPECT_TRUE(host.breaches.empty());
}

}  // namespace
}  // namespace zp::test
