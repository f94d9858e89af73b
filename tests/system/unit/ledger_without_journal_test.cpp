// The model with a host that keeps no journal: memory blocks and nodes are
// kept as marks of the allocator only, and every wrong release or use is
// still caught and reported. A host that does not check in full, as the
// desktop host, has them counted by kind and reused at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/exec.h"
#include "platform/intuition.h"
#include "platform/system/boot.h"
#include "platform/system/holdings.h"
#include "platform/system/host.h"
#include "platform/system/window_object.h"

namespace {

// Collects breaches for the tests to read and counts, without refusing any, the questions whether
// a memory block or a node should fail. A wait that reaches this host fails the test, as nothing
// here would send the signal.
class SilentHost final : public zp::QuietHost {
public:
    void WaitForSignals(std::uint32_t) override { FAIL() << "nothing to wait for"; }
    void Breach(std::string_view what) override { breaches.emplace_back(what); }
    bool Fails(zp::Acquisition what, std::string_view) override
    {
        blockFaultsAsked += what == zp::Acquisition::Memory || what == zp::Acquisition::ListBrowserNode;
        return false;
    }
    bool ChecksInFull() const override { return full; }

    std::vector<std::string> breaches;
    int blockFaultsAsked = 0;
    bool full = true;
};

// Boots the model around a SilentHost for each test and gives it an empty list. The list itself is
// not among the program's holdings: tests expect none while it is still allocated.
class LedgerWithoutJournal : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string missing;
        ASSERT_TRUE(zp::BootSystem(host, &missing)) << missing;
        list = static_cast<struct List*>(IExec->AllocSysObjectTags(ASOT_LIST, ASO_NoTrack, FALSE, TAG_END));
        ASSERT_FALSE(host.KeepsJournal()) << "a host keeps no journal unless it says so";
    }

    void TearDown() override { zp::HaltSystem(); }

    // Copies the string into a block of its own, the end byte included: "one" takes 4 bytes and ""
    // takes 1. The test has to free it with FreeVec.
    STRPTR Text(const char* from)
    {
        auto* text = static_cast<STRPTR>(IExec->AllocVecTags(static_cast<ULONG>(std::strlen(from) + 1), TAG_END));
        std::strcpy(text, from);
        return text;
    }

    // Adds a node at the tail of list. The node refers to its text without copying or owning it,
    // so each entry makes two holdings, and both must be released.
    struct Node* Entry(const char* from)
    {
        struct Node* node = IListBrowser->AllocListBrowserNode(1, LBNA_Column, 0, LBNCA_Text, Text(from), TAG_END);
        IExec->AddTail(list, node);
        return node;
    }

    // Starts from null, so a node whose attributes cannot be read gives null.
    static STRPTR TextOf(struct Node* node)
    {
        STRPTR text = nullptr;
        IListBrowser->GetListBrowserNodeAttrs(node, LBNCA_Text, &text, TAG_END);
        return text;
    }

    bool Breached(std::string_view part) const
    {
        for (const std::string& each : host.breaches)
            if (each.find(part) != std::string::npos)
                return true;
        return false;
    }

    SilentHost host;
    struct List* list = nullptr;
};

TEST_F(LedgerWithoutJournal, EntriesReleasedInTheProgramsOrderLeaveNothingAndNoBreach)
{
    for (const char* line : {"one", "", "three"})
        Entry(line);
    EXPECT_EQ(zp::ProgramHoldings().size(), 6u);
    // The text is found through the node, so it has to be fetched before the node is freed.
    while (struct Node* node = IExec->RemHead(list)) {
        IExec->FreeVec(TextOf(node));
        IListBrowser->FreeListBrowserNode(node);
    }
    EXPECT_TRUE(host.breaches.empty()) << host.breaches.front();
    EXPECT_TRUE(zp::ProgramHoldings().empty()) << zp::ProgramHoldings().front();
}

// The cases share one text and one node and run in order: four wrong releases come first, while
// both are held; then each is freed properly, and after that read or freed again. Moving a case
// changes what the later ones should report.
TEST_F(LedgerWithoutJournal, WrongReleasesAndUsesAreReported)
{
    char local[8] = "local";
    STRPTR text = Text("text");
    struct Node* node = IListBrowser->AllocListBrowserNode(1, LBNA_Column, 0, LBNCA_Text, text, TAG_END);

    const struct {
        const char* what;
        void (*act)(STRPTR text, struct Node* node, char* local);
        const char* reported;
    } cases[] = {
        {"stack text", [](STRPTR, struct Node*, char* l) { IExec->FreeVec(l); },
         "release of something never acquired: mem in FreeVec"},
        {"inside a block", [](STRPTR t, struct Node*, char*) { IExec->FreeVec(t + 1); },
         "release of something never acquired: mem in FreeVec"},
        {"node as memory", [](STRPTR, struct Node* n, char*) { IExec->FreeVec(n); },
         "release of something never acquired: mem in FreeVec"},
        {"memory as node",
         [](STRPTR t, struct Node*, char*) { IListBrowser->FreeListBrowserNode(reinterpret_cast<struct Node*>(t)); },
         "release of something never acquired: node in FreeListBrowserNode"},
        {"text freed", [](STRPTR t, struct Node*, char*) { IExec->FreeVec(t); }, nullptr},
        {"text freed again", [](STRPTR t, struct Node*, char*) { IExec->FreeVec(t); },
         "double release of mem (AllocVecTags block) in FreeVec"},
        {"node freed", [](STRPTR, struct Node* n, char*) { IListBrowser->FreeListBrowserNode(n); }, nullptr},
        {"node read after", [](STRPTR, struct Node* n, char*) { EXPECT_EQ(TextOf(n), nullptr); },
         "use after release of node (list browser node) in GetListBrowserNodeAttrs"},
        {"node freed again", [](STRPTR, struct Node* n, char*) { IListBrowser->FreeListBrowserNode(n); },
         "double release of node (list browser node) in FreeListBrowserNode"},
    };
    for (const auto& each : cases) {
        host.breaches.clear();
        each.act(text, node, local);
        if (each.reported == nullptr) {
            EXPECT_TRUE(host.breaches.empty()) << each.what << ": " << host.breaches.front();
        } else {
            ASSERT_EQ(host.breaches.size(), 1u) << each.what;
            EXPECT_EQ(host.breaches.front(), each.reported) << each.what;
        }
    }
    EXPECT_TRUE(zp::ProgramHoldings().empty()) << zp::ProgramHoldings().front();
}

TEST_F(LedgerWithoutJournal, WhatIsStillHeldAtTheEndIsListedAsALeak)
{
    struct Node* node = Entry("kept");
    std::vector<std::string> held = zp::ProgramHoldings();
    std::sort(held.begin(), held.end());
    EXPECT_EQ(held, (std::vector<std::string>{"leak: mem (AllocVecTags block)", "leak: node (list browser node)"}));
    IExec->RemHead(list);
    IExec->FreeVec(TextOf(node));
    IListBrowser->FreeListBrowserNode(node);
    EXPECT_TRUE(zp::ProgramHoldings().empty()) << zp::ProgramHoldings().front();
}

// While a browser has the list as its labels, freeing a text or node on it is reported and the
// memory stays readable; disposing of the browser ends that. The steps build on each other, so
// their order matters.
TEST_F(LedgerWithoutJournal, AShownListKeepsWhatIsFreedUnderTheBrowser)
{
    struct Node* shown = Entry("shown");
    struct Node* other = Entry("other");
    STRPTR shownText = TextOf(shown);
    // Fetched now because it is freed last, after its node, when it could no longer be read from
    // there.
    STRPTR otherText = TextOf(other);
    struct Library* base = IExec->OpenLibrary("intuition.library", 52);
    auto* intuition = reinterpret_cast<IntuitionIFace*>(IExec->GetInterface(base, "main", 1, nullptr));
    ASSERT_NE(intuition, nullptr);
    Object* browser =
        intuition->NewObject(IListBrowser->LISTBROWSER_GetClass(), nullptr, LISTBROWSER_Labels, list, TAG_END);
    ASSERT_NE(browser, nullptr);

    IExec->FreeVec(shownText);
    EXPECT_TRUE(Breached("a list browser still shows a freed list: FreeVec of the text mem"));
    EXPECT_STREQ(shownText, "shown") << "the shown text is kept";
    host.breaches.clear();
    // Removing a node is reported too, yet it is carried out: the node is returned and leaves the
    // list.
    EXPECT_EQ(IExec->RemHead(list), shown);
    EXPECT_TRUE(Breached("a list browser still shows a freed list: RemHead"));
    host.breaches.clear();
    IListBrowser->FreeListBrowserNode(shown);
    EXPECT_TRUE(host.breaches.empty()) << "a node taken off the shown list is no longer shown";
    // This node is still on the shown list, unlike the one before, so freeing it is a breach and
    // it stays linked.
    IListBrowser->FreeListBrowserNode(other);
    EXPECT_TRUE(Breached("a list browser still shows a freed list: FreeListBrowserNode of node"));
    EXPECT_EQ(list->lh_Head, other) << "the freed node stays in the list, readable";

    // From here the list is no longer shown. Neither shownText nor other is released again, yet
    // nothing is held at the end: the releases reported above still counted.
    intuition->DisposeObject(browser);
    host.breaches.clear();
    IExec->FreeVec(otherText);
    EXPECT_EQ(IExec->RemHead(list), other);
    EXPECT_TRUE(host.breaches.empty()) << host.breaches.front();
    IExec->DropInterface(intuition);
    IExec->CloseLibrary(base);
    EXPECT_TRUE(zp::ProgramHoldings().empty()) << zp::ProgramHoldings().front();
}

TEST_F(LedgerWithoutJournal, NodesCarryTheirColumnsAndHostsReadTheFirstPlainly)
{
    STRPTR first = Text("first");
    STRPTR third = Text("third");
    // Three columns are allocated, 0 to 2, while the tags name 0, 2 and 7: column 1 stays without
    // text, and 7 lies outside and must be ignored without a breach.
    struct Node* node = IListBrowser->AllocListBrowserNode(3, LBNA_Column, 0, LBNCA_Text, first, LBNA_Column, 2,
                                                           LBNCA_Text, third, LBNA_Column, 7, LBNCA_Text, first,
                                                           TAG_END);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(zp::NodeText(node), first);
    const struct {
        ULONG column;
        STRPTR expected;
    } columns[] = {{0, first}, {1, nullptr}, {2, third}, {3, nullptr}, {7, nullptr}};
    for (const auto& each : columns) {
        // Starts from a text and not from null, so that a column without text passes only when the
        // call itself writes null.
        STRPTR text = first;
        IListBrowser->GetListBrowserNodeAttrs(node, LBNA_Column, each.column, LBNCA_Text, &text, TAG_END);
        EXPECT_EQ(text, each.expected) << "column " << each.column;
    }
    IListBrowser->FreeListBrowserNode(node);
    EXPECT_EQ(zp::NodeText(node), nullptr) << "a freed node shows nothing";
    int local = 0;
    // The address of something that was never a node gives null, just as the freed node does, and
    // neither reading is recorded as a breach.
    EXPECT_EQ(zp::NodeText(reinterpret_cast<struct Node*>(&local)), nullptr);
    IExec->FreeVec(first);
    IExec->FreeVec(third);
    EXPECT_TRUE(host.breaches.empty()) << host.breaches.front();
}

TEST_F(LedgerWithoutJournal, EveryBlockMayFail)
{
    struct Node* node = Entry("one");
    // The count runs from the boot on, so 2 also shows that neither the boot nor the list asked
    // for a fault of these kinds.
    EXPECT_EQ(host.blockFaultsAsked, 2) << "the text and its node";
    IExec->RemHead(list);
    IExec->FreeVec(TextOf(node));
    IListBrowser->FreeListBrowserNode(node);
    EXPECT_TRUE(zp::ProgramHoldings().empty()) << zp::ProgramHoldings().front();
}

class CountedLedger : public LedgerWithoutJournal {
protected:
    // Set in the constructor because SetUp boots the model, and the host has to give this answer
    // from the start.
    CountedLedger() { host.full = false; }
};

TEST_F(CountedLedger, BlocksAreNotAskedToFailAndTheirMemoryIsReusedAtOnce)
{
    STRPTR text = Text("first");
    EXPECT_EQ(host.blockFaultsAsked, 0);
    IExec->FreeVec(text);
    // "first" and "again" both need 6 bytes, so the second request can be met with the slot just
    // released.
    EXPECT_EQ(Text("again"), text) << "no released block waits";
    IExec->FreeVec(text);
    EXPECT_TRUE(host.breaches.empty()) << host.breaches.front();
    EXPECT_TRUE(zp::ProgramHoldings().empty()) << zp::ProgramHoldings().front();
}

TEST_F(CountedLedger, WhatIsStillHeldIsCountedByKindAndWrongReleasesLeaveTheCountsAlone)
{
    struct Node* first = Entry("first");
    Entry("second");
    STRPTR alone = Text("alone");
    std::vector<std::string> held = zp::ProgramHoldings();
    // The texts first, second and alone make 3, and two of them have nodes. The entries are
    // compared unsorted, so mem has to come before node.
    EXPECT_EQ(held, (std::vector<std::string>{"leak: 3 of mem", "leak: 2 of node"}));

    IExec->FreeVec(alone);
    // A released block is not remembered under this host, so the second release reads as one never
    // acquired and not as a double release.
    IExec->FreeVec(alone);
    EXPECT_EQ(host.breaches, (std::vector<std::string>{"release of something never acquired: mem in FreeVec"}));
    IExec->RemHead(list);
    IExec->FreeVec(TextOf(first));
    IListBrowser->FreeListBrowserNode(first);
    IListBrowser->FreeListBrowserNode(first);
    EXPECT_EQ(TextOf(first), nullptr) << "a released node is not read";
    // From 3 and 2, freeing alone and the first entry leaves 1 and 1; the two repeated releases
    // must not lower the counts further.
    EXPECT_EQ(zp::ProgramHoldings(), (std::vector<std::string>{"leak: 1 of mem", "leak: 1 of node"}));

    while (struct Node* node = IExec->RemHead(list)) {
        IExec->FreeVec(TextOf(node));
        IListBrowser->FreeListBrowserNode(node);
    }
    EXPECT_TRUE(zp::ProgramHoldings().empty()) << zp::ProgramHoldings().front();
}

}  // namespace
