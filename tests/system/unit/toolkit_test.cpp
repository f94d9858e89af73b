/*
 * Runs the toolkit model through a program's calls: objects are made and disposed, the window is
 * opened, iconified and reopened, and menus and attributes are read. The fixture supplies a
 * two-entry list and builds a window around a browser that shows it. User input is queued with the
 * Post functions and read back through WM_HANDLEINPUT, while the host records what was shown,
 * asked for and misused. Ownership sets the order at the end: the window goes first and takes its
 * tree along, and only then may the list be freed.
 */
#include "test_host.h"

namespace zp::test {
namespace {

// The main window's tree, built as the program builds it, over a list
// of two entries whose texts are memory blocks.
class ToolkitTest : public SystemTest {
protected:
    void SetUp() override
    {
        SystemTest::SetUp();
        intuition = OpenInterface<IntuitionIFace>("intuition.library", "main");
        ASSERT_NE(intuition, nullptr);
        // FreeList does not release this header, and the holdings counted in the tests do not
        // include it.
        list = static_cast<struct List*>(IExec->AllocSysObjectTags(ASOT_LIST, ASO_NoTrack, FALSE, TAG_END));
        for (const char* text : {"one", "two"}) {
            // Four bytes hold three letters and the closing NUL. The node refers to this very
            // block, so the text has to be freed separately from the node.
            auto* block = static_cast<char*>(IExec->AllocVecTags(4, TAG_END));
            std::snprintf(block, 4, "%s", text);
            struct Node* node = IListBrowser->AllocListBrowserNode(1, LBNA_Column, 0, LBNCA_Text, block, TAG_END);
            IExec->AddTail(list, node);
            // Kept in list order, so nodes[1] is the entry "two" at index 1.
            nodes.push_back(node);
        }
    }

    // Children are made before the parent that takes them. That makes five objects in a fixed
    // order: browser, button, row, root layout, window. On a fresh system the window is therefore
    // object#5 in breach messages. The caller disposes only the window; browserOut lends the
    // browser for attribute reads and gives no ownership.
    Object* Build(Object** browserOut = nullptr, const struct NewMenu* menu = quitMenu)
    {
        Object* browser = intuition->NewObject(IListBrowser->LISTBROWSER_GetClass(), nullptr, GA_ID, 0,
                                               GA_RelVerify, TRUE, LISTBROWSER_Labels, list, TAG_END);
        Object* button = intuition->NewObject(nullptr, "button.gadget", GA_ID, 1, GA_Text, "_Cancel", TAG_END);
        Object* row = intuition->NewObject(ILayout->LAYOUT_GetClass(), nullptr, LAYOUT_AddChild, button,
                                           CHILD_WeightedWidth, 100, CHILD_WeightedHeight, 0, TAG_END);
        // A weight belongs to the child added just before it, so the order of the tags matters:
        // 100 goes to the browser and 0 to the row.
        Object* rootLayout = intuition->NewObject(ILayout->LAYOUT_GetClass(), nullptr, LAYOUT_Orientation,
                                                  LAYOUT_ORIENT_VERT, LAYOUT_AddChild, browser,
                                                  CHILD_WeightedHeight, 100, LAYOUT_AddChild, row,
                                                  CHILD_WeightedHeight, 0, TAG_END);
        Object* window = intuition->NewObject(IWindow->WINDOW_GetClass(), nullptr, WA_PubScreenName, "Workbench",
                                              WA_Width, 200, WA_Height, -3, WA_Title, "Title", WINDOW_NewMenu,
                                              menu, WINDOW_IconTitle, "Icon", WINDOW_Layout, rootLayout, TAG_END);
        if (browserOut != nullptr)
            *browserOut = browser;
        return window;
    }

    // Call this only once no live browser shows the list, since each step here would otherwise be
    // a breach. The text is fetched through the node, so it must be read before the node is freed.
    // An already empty list ends the loop at once.
    void FreeList()
    {
        for (struct Node* node; (node = IExec->RemHead(list)) != nullptr;) {
            STRPTR text = nullptr;
            IListBrowser->GetListBrowserNodeAttrs(node, LBNCA_Text, &text, TAG_END);
            IExec->FreeVec(text);
            IListBrowser->FreeListBrowserNode(node);
        }
    }

    // Static because a default argument, as in Build, cannot name a non-static member. Counted
    // from 0, menu 0 has items 0 to 2 and menu 1 has item 0 alone; the menu number test relies on
    // these positions.
    static constexpr struct NewMenu quitMenu[] = {
        {NM_TITLE, "Project", nullptr, 0, 0, nullptr}, {NM_ITEM, "About...", "?", 0, 0, nullptr},
        {NM_ITEM, "Iconify", "I", 0, 0, nullptr},      {NM_ITEM, "Quit", "Q", 0, 0, nullptr},
        {NM_TITLE, "Other", nullptr, 0, 0, nullptr},   {NM_ITEM, "Only", nullptr, 0, 0, nullptr},
        {NM_END, nullptr, nullptr, 0, 0, nullptr},
    };

    IntuitionIFace* intuition = nullptr;
    struct List* list = nullptr;
    std::vector<struct Node*> nodes;
};

TEST_F(ToolkitTest, TreeKeepsChildrenInOrderWithTheirWeights)
{
    Object* window = Build();
    ASSERT_NE(window, nullptr);
    auto& object = static_cast<WindowObject&>(*window);
    const Object* root = object.RootLayout();
    ASSERT_EQ(root->children.size(), 2u);
    EXPECT_EQ(root->children[0].object->objectClass, ObjectClass::ListBrowser);
    EXPECT_EQ(root->children[0].weightedHeight, 100);
    EXPECT_EQ(root->children[1].object->objectClass, ObjectClass::Layout);
    EXPECT_EQ(root->children[1].weightedHeight, 0);
    const WindowView view = DescribeWindow(object);
    EXPECT_EQ(view.title, "Title");
    EXPECT_EQ(view.iconTitle, "Icon");
    EXPECT_EQ(view.buttonLabel, "_Cancel");
    // The negative height is kept as given; describing the window does not turn it into a size.
    EXPECT_EQ(view.height, -3);
    EXPECT_EQ(view.shownList, list);
    // The window object counts as live from its creation: nothing has opened it yet.
    EXPECT_EQ(LiveWindowObject(), &object);
}

TEST_F(ToolkitTest, DisposingTheWindowTakesTheTreeButLeavesTheShownList)
{
    Object* window = Build();
    ASSERT_NE(window, nullptr);
    // Opened first, so that disposing has a shown window to hide.
    ASSERT_NE(intuition->IDoMethod(window, WM_OPEN, nullptr), 0u);
    intuition->DisposeObject(window);
    EXPECT_EQ(host.hidden, 1);
    EXPECT_EQ(LiveWindowObject(), nullptr);
    // Only the list's own nodes and texts remain, and freeing them now is no breach.
    EXPECT_EQ(ProgramHoldings().size(), 4u + 2u);  // 2 nodes, 2 texts, the library and its interface
    FreeList();
    // The message is evaluated only when the expectation fails, and then there is a first breach
    // to print.
    EXPECT_TRUE(host.breaches.empty()) << host.breaches.front();
    EXPECT_EQ(ProgramHoldings().size(), 2u);
    // The stale pointer is passed on purpose: the model must recognise it as already released and
    // name it by its number.
    intuition->DisposeObject(window);
    EXPECT_TRUE(Breached("double release of object#5"));
}

TEST_F(ToolkitTest, FreeingTheShownListUnderALiveBrowserIsABreach)
{
    Object* window = Build();
    ASSERT_NE(window, nullptr);
    // Three ways of taking a shown list apart are tried in turn: freeing a text, freeing a node
    // and unlinking a node. Each must be reported under the name of the call that did it.
    STRPTR text = nullptr;
    IListBrowser->GetListBrowserNodeAttrs(nodes[1], LBNCA_Text, &text, TAG_END);
    IExec->FreeVec(text);
    EXPECT_TRUE(Breached("a list browser still shows a freed list: FreeVec"));
    IListBrowser->FreeListBrowserNode(nodes[1]);
    EXPECT_TRUE(Breached("a list browser still shows a freed list: FreeListBrowserNode"));
    EXPECT_STREQ(static_cast<const char*>(text), "two");  // the shown text was kept alive
    FreeList();
    EXPECT_TRUE(Breached("a list browser still shows a freed list: RemHead"));
    intuition->DisposeObject(window);
}

TEST_F(ToolkitTest, NullChildOrLayoutCreatesNothingAndTakesNothing)
{
    Object* button = intuition->NewObject(nullptr, "button.gadget", GA_ID, 1, TAG_END);
    ASSERT_NE(button, nullptr);
    // The good button comes before the null child, so the layout has already met it when it fails.
    // The button must still be the caller's: had the failed layout kept it, disposing it below
    // would be a breach.
    EXPECT_EQ(intuition->NewObject(ILayout->LAYOUT_GetClass(), nullptr, LAYOUT_AddChild, button, LAYOUT_AddChild,
                                   nullptr, TAG_END),
              nullptr);
    EXPECT_EQ(intuition->NewObject(IWindow->WINDOW_GetClass(), nullptr, WINDOW_Layout, nullptr, TAG_END), nullptr);
    intuition->DisposeObject(button);
    intuition->DisposeObject(nullptr);
    EXPECT_TRUE(host.breaches.empty());
}

TEST_F(ToolkitTest, DisposingAnOwnedObjectIsABreachAndLeavesItToItsOwner)
{
    Object* browser = nullptr;
    Object* window = Build(&browser);
    // The browser belongs to the root layout by now. The call is reported and otherwise ignored,
    // so the window can still dispose of the browser exactly once.
    intuition->DisposeObject(browser);
    EXPECT_TRUE(Breached("double ownership"));
    intuition->DisposeObject(window);
    EXPECT_EQ(host.breaches.size(), 1u);
    // Also shows that the browser went with the window: one still alive would make this a second
    // breach.
    FreeList();
    EXPECT_EQ(host.breaches.size(), 1u);
}

TEST_F(ToolkitTest, TheHostIsToldOfEachObjectBeforeItsFaultIsAsked)
{
    host.failing = {Acquisition::Object};
    EXPECT_EQ(intuition->NewObject(nullptr, "button.gadget", GA_ID, 1, TAG_END), nullptr);
    ASSERT_EQ(host.makingAt.size(), 1u) << "told even when the object then fails";
    // makingAt holds the length of asked when the host was told. With 10 earlier requests it would
    // be 10, and the object's own request makes the length 11, so the telling came first and
    // nothing else was asked between.
    ASSERT_EQ(host.asked.size(), host.makingAt[0] + 1);
    EXPECT_EQ(host.asked.back(), std::make_pair(Acquisition::Object, std::string("button.gadget")));
    // Cleared so that the next null can come only from the unknown class, not from the injected
    // failure.
    host.failing.clear();
    EXPECT_EQ(intuition->NewObject(nullptr, "other.gadget", TAG_END), nullptr);
    EXPECT_EQ(host.makingAt.size(), 1u) << "no object of an unknown class is coming";
}

TEST_F(ToolkitTest, ButtonClassMustBeLoaded)
{
    host.missing.insert("button.gadget");
    EXPECT_EQ(intuition->NewObject(nullptr, "button.gadget", GA_ID, 1, TAG_END), nullptr);
    // The host does not list this class as missing, yet it is refused: the model must know a class
    // as well as find it loaded.
    EXPECT_EQ(intuition->NewObject(nullptr, "other.gadget", TAG_END), nullptr);
}

TEST_F(ToolkitTest, GetAttrChecksTheStorageWidth)
{
    Object* browser = nullptr;
    Object* window = Build(&browser);
    ULONG mask = 0;
    EXPECT_EQ(intuition->GetAttr(WINDOW_SigMask, window, &mask), 1u);
    EXPECT_NE(mask, 0u);
    // The storage width is taken from the variable's type. The mask needs 4 bytes and the menu
    // strip, a pointer, does not fit in 4; a wrong width returns 0 and is a breach.
    uint64_t wide = 0;
    EXPECT_EQ(intuition->GetAttr(WINDOW_SigMask, window, &wide), 0u);
    EXPECT_TRUE(Breached("GetAttr of WINDOW_SigMask into 8 bytes"));
    ULONG narrow = 0;
    EXPECT_EQ(intuition->GetAttr(WINDOW_MenuStrip, window, &narrow), 0u);
    EXPECT_TRUE(Breached("GetAttr of WINDOW_MenuStrip into 4 bytes"));
    // Starts at 99 so that the expected ID of 0 can only have been written by the call.
    LONG id = 99;
    EXPECT_EQ(intuition->GetAttr(GA_ID, browser, &id), 1u);
    EXPECT_EQ(id, 0);
    intuition->DisposeObject(window);
}

TEST_F(ToolkitTest, ListReleaseIsReadWithItsOwnSelection)
{
    Object* browser = nullptr;
    Object* window = Build(&browser);
    auto& object = static_cast<WindowObject&>(*window);
    ASSERT_NE(intuition->IDoMethod(window, WM_OPEN, nullptr), 0u);
    // Both releases are queued before either is read. Each read must then give the selection of
    // the release just handled: index 1 first, then -1 with no node, and not the newest one both
    // times.
    PostListRelease(object, ListRelease{1, ShownNode(object, 1), LBRE_NORMAL});
    PostListRelease(object, ListRelease{-1, nullptr, LBRE_DOUBLECLICK});
    const std::vector<std::tuple<LONG, struct Node*, ULONG>> expected{{1, nodes[1], LBRE_NORMAL},
                                                                      {-1, nullptr, LBRE_DOUBLECLICK}};
    for (const auto& [index, node, event] : expected) {
        UWORD code = 0xFFFF;
        // The low bits carry the gadget's ID, which is 0 for the browser.
        EXPECT_EQ(intuition->IDoMethod(window, WM_HANDLEINPUT, &code), WMHI_GADGETUP | 0);
        // The starting values of the index and the node match neither release, so an attribute
        // left unwritten would show. The 3 returned is the number of attributes answered.
        LONG selected = 42;
        struct Node* selectedNode = nodes[0];
        ULONG relEvent = 0;
        EXPECT_EQ(intuition->GetAttrs(browser, LISTBROWSER_Selected, &selected, LISTBROWSER_SelectedNode,
                                      &selectedNode, LISTBROWSER_RelEvent, &relEvent, TAG_END),
                  3u);
        EXPECT_EQ(selected, index);
        EXPECT_EQ(selectedNode, node);
        EXPECT_EQ(relEvent, event);
    }
    UWORD code = 0;
    EXPECT_EQ(intuition->IDoMethod(window, WM_HANDLEINPUT, &code), WMHI_LASTMSG);
    intuition->DisposeObject(window);
    FreeList();
}

TEST_F(ToolkitTest, OneMaskCoversTheWindowAcrossIconifyAndReopen)
{
    Object* window = Build();
    auto& object = static_cast<WindowObject&>(*window);
    auto* first = reinterpret_cast<struct Window*>(intuition->IDoMethod(window, WM_OPEN, nullptr));
    ASSERT_NE(first, nullptr);
    ULONG mask = 0;
    intuition->GetAttr(WINDOW_SigMask, window, &mask);

    PostIconify(object);
    // With no callback set, a wait that reached the host would fail the test, so the posted
    // iconify must already have raised the signal.
    host.onWait = nullptr;
    EXPECT_EQ(IExec->Wait(mask), mask);
    EXPECT_EQ(intuition->IDoMethod(window, WM_ICONIFY, nullptr), 1u);
    EXPECT_TRUE(object.IsIconified());
    EXPECT_FALSE(object.IsOpen());

    // The first Wait used up the signal although its message is still unread, so this one reaches
    // the host and the callback posts the uniconify. Both messages are then read in the order they
    // were posted.
    host.onWait = [&] { PostUniconify(object); };
    EXPECT_EQ(IExec->Wait(mask), mask);
    UWORD code = 0;
    EXPECT_EQ(intuition->IDoMethod(window, WM_HANDLEINPUT, &code), WMHI_ICONIFY);
    EXPECT_EQ(intuition->IDoMethod(window, WM_HANDLEINPUT, &code), WMHI_UNICONIFY);
    // Emptied so that the reopening is the only request left to check. It is asked for as
    // WindowReopen, a kind of its own that a test can fail separately from WindowOpen.
    host.asked.clear();
    auto* second = reinterpret_cast<struct Window*>(intuition->IDoMethod(window, WM_OPEN, nullptr));
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(host.asked.size(), 1u);
    EXPECT_EQ(host.asked[0].first, Acquisition::WindowReopen);
    EXPECT_EQ(host.iconsRemoved, 1);
    ULONG later = 0;
    intuition->GetAttr(WINDOW_SigMask, window, &later);
    // A program may therefore read the mask once and go on waiting on it after the window is
    // reopened.
    EXPECT_EQ(later, mask);

    // The valid window has to be tried first, while there are no breaches; the pointer from before
    // the iconify is then refused as window#1.
    intuition->WindowToFront(second);
    EXPECT_TRUE(host.breaches.empty());
    intuition->WindowToFront(first);
    EXPECT_TRUE(Breached("use after release of window#1"));
    intuition->DisposeObject(window);
    FreeList();
}

TEST_F(ToolkitTest, FailedOpenAndIconifyLeaveTheState)
{
    Object* window = Build();
    host.failing = {Acquisition::WindowOpen};
    EXPECT_EQ(intuition->IDoMethod(window, WM_OPEN, nullptr), 0u);
    // The failure is lifted and the same object opened again: a failed open must leave it fit for
    // another try.
    host.failing = {};
    ASSERT_NE(intuition->IDoMethod(window, WM_OPEN, nullptr), 0u);
    host.failing = {Acquisition::Iconify};
    EXPECT_EQ(intuition->IDoMethod(window, WM_ICONIFY, nullptr), 0u);
    EXPECT_TRUE(static_cast<WindowObject&>(*window).IsOpen());
    // A null object gives 0 and, as the last check shows, no breach.
    EXPECT_EQ(intuition->IDoMethod(nullptr, WM_OPEN, nullptr), 0u);
    intuition->DisposeObject(window);
    FreeList();
    EXPECT_TRUE(host.breaches.empty());
}

TEST_F(ToolkitTest, WindowNeedsItsPublicScreen)
{
    // The screen's name is not looked up when the object is made, only when it is opened. The open
    // then fails before the host is asked to show anything.
    Object* window = intuition->NewObject(IWindow->WINDOW_GetClass(), nullptr, WA_PubScreenName, "Elsewhere", TAG_END);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(intuition->IDoMethod(window, WM_OPEN, nullptr), 0u);
    EXPECT_EQ(host.shown, 0);
    intuition->DisposeObject(window);
    FreeList();
}

TEST_F(ToolkitTest, MenuNumbersFindTheirItemsAndPicksChain)
{
    Object* window = Build();
    const struct Menu* strip = nullptr;
    ASSERT_EQ(intuition->GetAttr(WINDOW_MenuStrip, window, &strip), 1u);
    struct Case {
        UWORD code;
        const char* label;
    };
    // The cases with no label are numbers just outside the menus: a fourth item where there are
    // three, a third menu where there are two, a subitem of an item that has none, and MENUNULL.
    const std::vector<Case> cases{
        {FULLMENUNUM(0, 0, NOSUB), "About..."}, {FULLMENUNUM(0, 2, NOSUB), "Quit"},
        {FULLMENUNUM(1, 0, NOSUB), "Only"},     {FULLMENUNUM(0, 3, NOSUB), nullptr},
        {FULLMENUNUM(2, 0, NOSUB), nullptr},    {FULLMENUNUM(0, 0, 1), nullptr},
        {MENUNULL, nullptr},
    };
    for (const Case& each : cases) {
        struct MenuItem* item = intuition->ItemAddress(strip, each.code);
        if (each.label == nullptr)
            EXPECT_EQ(item, nullptr) << each.code;
        else
            EXPECT_STREQ(item != nullptr ? item->ItemText : "", each.label) << each.code;
    }
    // The menu number fills the low 5 bits, the item the next 6 and the subitem the top 5: 0 + (2
    // << 5 = 0x40) + (31 << 11 = 0xF800) = 0xF840.
    EXPECT_EQ(FULLMENUNUM(0, 2, NOSUB), 0xF840);

    auto& object = static_cast<WindowObject&>(*window);
    // Two picks arrive as one event. Its code names the first item, whose NextSelect names the
    // second, and MENUNULL ends the chain.
    PostMenuPick(object, {FULLMENUNUM(0, 0, NOSUB), FULLMENUNUM(0, 2, NOSUB)});
    UWORD code = 0;
    EXPECT_EQ(intuition->IDoMethod(window, WM_HANDLEINPUT, &code) & WMHI_CLASSMASK, WMHI_MENUPICK);
    EXPECT_EQ(code, FULLMENUNUM(0, 0, NOSUB));
    struct MenuItem* about = intuition->ItemAddress(strip, code);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->NextSelect, FULLMENUNUM(0, 2, NOSUB));
    EXPECT_EQ(intuition->ItemAddress(strip, about->NextSelect)->NextSelect, MENUNULL);

    // The number found its item above, so a null now can come only from the injected failure.
    host.failing = {Acquisition::ItemAddress};
    EXPECT_EQ(intuition->ItemAddress(strip, FULLMENUNUM(0, 2, NOSUB)), nullptr);
    intuition->DisposeObject(window);
    FreeList();
}

TEST_F(ToolkitTest, StripRemovesOnlyQueuedInput)
{
    Object* window = Build();
    auto& object = static_cast<WindowObject&>(*window);
    auto* opened = reinterpret_cast<struct Window*>(intuition->IDoMethod(window, WM_OPEN, nullptr));
    PostGadgetUp(object, 1);
    PostRawKey(object, 0x45);
    intuition->StripIntuiMessages(nullptr, opened);
    // The journal names the removed messages in the order they were queued; the 1 is the button's
    // ID. The whole line is compared, so any change to its wording fails here.
    EXPECT_TRUE(host.Journaled("StripIntuiMessages(NULL, window#1) [removed: WMHI_GADGETUP|1, WMHI_RAWKEY]"));
    UWORD code = 0;
    // Both messages were taken before they could be read, so the first read already finds the
    // queue empty.
    EXPECT_EQ(intuition->IDoMethod(window, WM_HANDLEINPUT, &code), WMHI_LASTMSG);
    intuition->DisposeObject(window);
    FreeList();
}

}  // namespace
}  // namespace zp::test
