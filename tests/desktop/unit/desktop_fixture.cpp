/*
 * Boots a fresh system for each test, fills an Exec list with one node per sample text, and puts a
 * window object tree over that list on demand. The list browser refers to the list and the nodes
 * refer to separately allocated text blocks, so release runs the other way: window, then nodes and
 * texts, then the system. Tests act on the opened view and read the resulting events back from the
 * window object.
 */
#include "desktop_fixture.h"

#include <QTest>
#include <cstring>

#include "platform/desktop/widgets/widget_screen.h"

namespace zp::desktop::test {

MainWindowView* ViewOf(const DesktopHost& host, const WindowObject& window)
{
    // A null screen stays null through the cast, so one check covers both a window shown nowhere
    // and one on another kind of screen.
    auto* screen = dynamic_cast<WidgetScreen*>(host.ScreenShowing(window));
    return screen != nullptr ? screen->ViewOf(window) : nullptr;
}

void DesktopTest::SetUp()
{
    std::string missing;
    ASSERT_TRUE(BootSystem(host, &missing)) << missing;
    struct Library* base = IExec->OpenLibrary("intuition.library", 52);
    ASSERT_NE(base, nullptr);
    intuition = reinterpret_cast<IntuitionIFace*>(IExec->GetInterface(base, "main", 1, nullptr));
    ASSERT_NE(intuition, nullptr);
    list = static_cast<struct List*>(IExec->AllocSysObjectTags(ASOT_LIST, ASO_NoTrack, FALSE, TAG_END));
    ASSERT_NE(list, nullptr);
    for (const std::string& text : texts) {
        // One byte more than the text for its terminating zero: "apple" takes 6. FreeList gets
        // this block back through the node and frees it.
        auto* block = static_cast<char*>(IExec->AllocVecTags(static_cast<ULONG>(text.size() + 1), TAG_END));
        std::memcpy(block, text.c_str(), text.size() + 1);
        struct Node* node = IListBrowser->AllocListBrowserNode(1, LBNA_Column, 0, LBNCA_Text, block, TAG_END);
        IExec->AddTail(list, node);
        nodes.push_back(node);
    }
}

void DesktopTest::TearDown()
{
    // The browser was given the list as its labels, so the window goes before the nodes are freed.
    Dispose();
    FreeList();
    // Checked after both releases, so breaches they cause count too. The message is evaluated only
    // on failure, so front() is not called on an empty vector.
    EXPECT_TRUE(host.breaches.empty()) << host.breaches.front();
    HaltSystem();
}

Object* DesktopTest::BuildWindow(const char* title, long width, long height, const char* screen)
{
    // Ids 0 for the list and 1 for the button are the ones HandleGadgetUp switches on.
    browser = intuition->NewObject(IListBrowser->LISTBROWSER_GetClass(), nullptr, GA_ID, 0, GA_RelVerify, TRUE,
                                   LISTBROWSER_AutoFit, TRUE, LISTBROWSER_Labels, list, TAG_END);
    Object* button = intuition->NewObject(nullptr, "button.gadget", GA_ID, 1, GA_RelVerify, TRUE, GA_Text,
                                          "_Cancel", TAG_END);
    Object* row = intuition->NewObject(ILayout->LAYOUT_GetClass(), nullptr, LAYOUT_BevelStyle, BVS_GROUP,
                                       LAYOUT_AddChild, button, CHILD_WeightedWidth, 100, CHILD_WeightedHeight, 0,
                                       TAG_END);
    Object* root = intuition->NewObject(ILayout->LAYOUT_GetClass(), nullptr, LAYOUT_Orientation, LAYOUT_ORIENT_VERT,
                                        LAYOUT_BevelStyle, BVS_GROUP, LAYOUT_AddChild, browser, CHILD_WeightedWidth,
                                        100, CHILD_WeightedHeight, 100, LAYOUT_AddChild, row, CHILD_WeightedWidth,
                                        100, CHILD_WeightedHeight, 0, TAG_END);
    window = intuition->NewObject(IWindow->WINDOW_GetClass(), nullptr, WA_PubScreenName, screen, WA_Width, width,
                                  WA_Height, height, WA_Activate, TRUE, WA_Title, title, WA_CloseGadget, TRUE,
                                  WA_SizeGadget, TRUE, WA_IDCMP, IDCMP_RAWKEY, WINDOW_NewMenu, menuTemplate,
                                  WINDOW_IconifyGadget, TRUE, WINDOW_IconTitle, "Zarnopicker", WINDOW_Position,
                                  WPOS_CENTERSCREEN, WINDOW_Layout, root, TAG_END);
    return window;
}

MainWindowView* DesktopTest::OpenWindow()
{
    // A test that needs another title, size or screen calls BuildWindow first; that window is then
    // kept.
    if (window == nullptr)
        BuildWindow();
    if (window == nullptr || intuition->IDoMethod(window, WM_OPEN, nullptr) == 0)
        return nullptr;
    MainWindowView* view = ViewOf(host, static_cast<WindowObject&>(*window));
    if (view != nullptr) {
        view->activateWindow();
        // Activation arrives through the event loop, hence the wait.
        EXPECT_TRUE(QTest::qWaitForWindowActive(view));
    }
    return view;
}

void DesktopTest::Dispose()
{
    if (window != nullptr)
        intuition->DisposeObject(window);
    window = nullptr;
}

void DesktopTest::FreeList()
{
    for (struct Node* node; list != nullptr && (node = IExec->RemHead(list)) != nullptr;) {
        STRPTR text = nullptr;
        // The text pointer is read while the node still exists; once the node is freed, nothing
        // here leads to the block.
        IListBrowser->GetListBrowserNodeAttrs(node, LBNCA_Text, &text, TAG_END);
        IExec->FreeVec(text);
        IListBrowser->FreeListBrowserNode(node);
    }
}

ULONG DesktopTest::NextInput(UWORD* code)
{
    UWORD ignored = 0;
    // The method writes the event's code through this pointer, so a caller that passes none gets a
    // local to absorb it.
    return static_cast<ULONG>(intuition->IDoMethod(window, WM_HANDLEINPUT, code != nullptr ? code : &ignored));
}

}  // namespace zp::desktop::test
