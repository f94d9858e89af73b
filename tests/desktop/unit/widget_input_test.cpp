// What the user does in the window reaches the program as the window
// object's input, read the way the program reads it.
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "desktop_fixture.h"
#include "platform/desktop/widgets/entry_list_view.h"

namespace zp::desktop::test {
namespace {

// Drives the real widgets with Qt's simulated mouse and keys and reads the outcome from the window
// object's input queue, as the program's loop would. A test opens the window, acts on the view,
// then takes results with NextInput or, where keys were used, NextBesidesKeys, until WMHI_LASTMSG
// says that the queue is empty. Selected reads the list's attributes afterwards, so a test can
// check both that a release came and which entry it concerns.
struct Selection {
    // Starts at a value no case expects, so an attribute that was never written cannot pass for
    // row 0.
    LONG selected = -2;
    struct Node* node = nullptr;
    ULONG relEvent = 0;
};

class WindowInputTest : public DesktopTest {
protected:
    Selection Selected()
    {
        Selection got;
        intuition->GetAttrs(browser, LISTBROWSER_Selected, &got.selected, LISTBROWSER_SelectedNode, &got.node,
                            LISTBROWSER_RelEvent, &got.relEvent, TAG_END);
        return got;
    }

    // The click goes to the viewport, the child widget that receives a scroll area's mouse events,
    // at the middle of the row's rectangle.
    void ClickRow(MainWindowView* view, int row)
    {
        EntryListView* entries = view->List();
        const QRect place = entries->RowRect(row);
        QTest::mouseClick(entries->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
    }

    // Skips the raw key events that every key press and release also makes.
    ULONG NextBesidesKeys(UWORD* code = nullptr)
    {
        // The loop ends at the first result of another class. WMHI_LASTMSG is such a result, so an
        // empty queue ends it too.
        ULONG result = 0;
        do
            result = NextInput(code);
        while ((result & WMHI_CLASSMASK) == WMHI_RAWKEY);
        return result;
    }
};

// How the user chooses, and the entry that must come out of it.
struct ChoiceCase {
    const char* name;
    std::vector<Qt::Key> keys;  // pressed in turn; none means a click
    // Read only when keys is empty; the keyboard cases put 0 here.
    int clickRow;
    // Also used as an index into the fixture's nodes, so it must name an existing row.
    LONG expected;
};

class ChoiceTest : public WindowInputTest, public ::testing::WithParamInterface<ChoiceCase> {};

// A click and a key sequence must end alike: one release from gadget 0, the list, with row, node
// and event kind agreeing, and then nothing more.
TEST_P(ChoiceTest, GivesANormalReleaseOnTheRightEntry)
{
    const ChoiceCase& choice = GetParam();
    MainWindowView* view = OpenWindow();
    ASSERT_NE(view, nullptr);
    if (choice.keys.empty())
        ClickRow(view, choice.clickRow);
    // Does not run for a click case, whose key list is empty.
    for (Qt::Key key : choice.keys)
        QTest::keyClick(view->List(), key);
    EXPECT_EQ(NextBesidesKeys(), WMHI_GADGETUP | 0);
    const Selection got = Selected();
    EXPECT_EQ(got.selected, choice.expected);
    // The row number and the node pointer are separate attributes, so both are held to the same
    // entry.
    EXPECT_EQ(got.node, nodes[static_cast<std::size_t>(choice.expected)]);
    EXPECT_EQ(got.relEvent, static_cast<ULONG>(LBRE_NORMAL));
    EXPECT_EQ(NextBesidesKeys(), WMHI_LASTMSG) << "one choice makes one release";
}

// The highlight starts on row 0, so Down, Down, Return goes 0, 1, 2 and chooses 2. End and
// PageDown both reach 3, the last entry. Return and Enter are different keys in Qt, so both
// appear, and typing C jumps to row 2.
INSTANTIATE_TEST_SUITE_P(
    Choices, ChoiceTest,
    ::testing::Values(ChoiceCase{"ClickFirst", {}, 0, 0}, ChoiceCase{"ClickThird", {}, 2, 2},
                      ChoiceCase{"ReturnAtOpen", {Qt::Key_Return}, 0, 0},
                      ChoiceCase{"DownDownReturn", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return}, 0, 2},
                      ChoiceCase{"EndEnter", {Qt::Key_End, Qt::Key_Enter}, 0, 3},
                      ChoiceCase{"EndHomeReturn", {Qt::Key_End, Qt::Key_Home, Qt::Key_Return}, 0, 0},
                      ChoiceCase{"PageDownReturn", {Qt::Key_PageDown, Qt::Key_Return}, 0, 3},
                      ChoiceCase{"TypingJumps", {Qt::Key_C, Qt::Key_Return}, 0, 2}),
    [](const ::testing::TestParamInfo<ChoiceCase>& choice) { return std::string(choice.param.name); });

TEST_F(WindowInputTest, ListHasTheFocusAndTheFirstEntryHighlighted)
{
    MainWindowView* view = OpenWindow();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(QApplication::focusWidget(), view->List());
    EXPECT_EQ(view->List()->CurrentRow(), 0);
    EXPECT_EQ(NextInput(), WMHI_LASTMSG) << "opening the window is no input";
}

// The release code is the press code with bit 7 set: 0x45 | 0x80 = 0xC5. The code arrives twice,
// in the low bits of the result and through the pointer. NextInput is used here because
// NextBesidesKeys would swallow these events.
TEST_F(WindowInputTest, EscapeGivesRawKeyCodesForPressAndRelease)
{
    MainWindowView* view = OpenWindow();
    ASSERT_NE(view, nullptr);
    QTest::keyPress(view->List(), Qt::Key_Escape);
    QTest::keyRelease(view->List(), Qt::Key_Escape);
    UWORD code = 0;
    EXPECT_EQ(NextInput(&code), WMHI_RAWKEY | 0x45);
    EXPECT_EQ(code, 0x45);
    EXPECT_EQ(NextInput(&code), WMHI_RAWKEY | 0xC5);
    EXPECT_EQ(code, 0xC5);
    EXPECT_EQ(NextInput(), WMHI_LASTMSG);
}

TEST_F(WindowInputTest, CancelShowsItsMnemonicAndAltLetterPressesIt)
{
    MainWindowView* view = OpenWindow();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->CancelButton()->text(), QStringLiteral("&Cancel"));
    EXPECT_EQ(view->CancelButton()->shortcut().toString(), QStringLiteral("Alt+C"));
    QTest::keyClick(view, Qt::Key_C, Qt::AltModifier);
    // A mnemonic shows the button pressed for a moment before it clicks.
    const auto& queue = static_cast<WindowObject&>(*window).input;
    // Looks into the queue without taking anything out, while qWaitFor keeps Qt's events running
    // so that the delayed click can happen. The release is then still there to be read below,
    // behind the raw keys of Alt+C.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return std::any_of(queue.begin(), queue.end(),
                           [](const InputEvent& event) { return event.result == (WMHI_GADGETUP | 1); });
    }));
    EXPECT_EQ(NextBesidesKeys(), WMHI_GADGETUP | 1);
    EXPECT_EQ(NextBesidesKeys(), WMHI_LASTMSG);
}

// A mouse click makes no raw key events, so the release must be the very first input.
TEST_F(WindowInputTest, ClickOnCancelIsAReleaseOfGadgetOne)
{
    MainWindowView* view = OpenWindow();
    ASSERT_NE(view, nullptr);
    QTest::mouseClick(view->CancelButton(), Qt::LeftButton);
    EXPECT_EQ(NextInput(), WMHI_GADGETUP | 1);
}

// The button takes Return and Enter while it has the focus, and the list
// chooses nothing.
TEST_F(WindowInputTest, ReturnAndEnterPressTheFocusedCancel)
{
    MainWindowView* view = OpenWindow();
    ASSERT_NE(view, nullptr);
    view->CancelButton()->setFocus(Qt::TabFocusReason);
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        QTest::keyClick(view->CancelButton(), key);
        EXPECT_EQ(NextBesidesKeys(), WMHI_GADGETUP | 1);
        EXPECT_EQ(NextBesidesKeys(), WMHI_LASTMSG);
    }
}

// close() returning false means that the view refused the close event. The request reaches the
// program as input, and the window stays until the program itself takes it away.
TEST_F(WindowInputTest, CloseButtonAsksAndTheWindowStays)
{
    MainWindowView* view = OpenWindow();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->close());
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(NextInput(), WMHI_CLOSEWINDOW);
}

// Each menu item, by its place in the template, and its shortcut.
struct MenuCase {
    int menu;
    int item;
    const char* text;
    const char* shortcut;
};

// Triggers each action and decodes the number that comes with it, then has ItemAddress turn the
// number back into an item. This ties the toolkit's menu, the packed number and the system's menu
// strip together; a shift in one of them would make the program run the wrong command.
TEST_F(WindowInputTest, MenuPicksCarryTheSystemsMenuNumbers)
{
    MainWindowView* view = OpenWindow();
    ASSERT_NE(view, nullptr);
    const MenuCase cases[] = {{0, 0, "About...", "Ctrl+?"}, {0, 1, "Iconify", "Ctrl+I"}, {0, 2, "Quit", "Ctrl+Q"},
                              {1, 0, "Other", ""}};
    const QList<QAction*> menus = view->menuBar()->actions();
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus[0]->text(), QStringLiteral("Project"));
    const struct Menu* strip = nullptr;
    intuition->GetAttr(WINDOW_MenuStrip, window, &strip);
    for (const MenuCase& pick : cases) {
        SCOPED_TRACE(pick.text);
        // The first index picks the menu, the second the item in it: 0 and 2 give Quit.
        QAction* action = menus[pick.menu]->menu()->actions().at(pick.item);
        EXPECT_EQ(action->text(), QString::fromUtf8(pick.text));
        EXPECT_EQ(action->shortcut().toString(), QString::fromUtf8(pick.shortcut));
        action->trigger();
        UWORD code = 0;
        EXPECT_EQ(NextInput(&code) & WMHI_CLASSMASK, WMHI_MENUPICK);
        EXPECT_EQ(MENUNUM(code), pick.menu);
        EXPECT_EQ(ITEMNUM(code), pick.item);
        const struct MenuItem* item = intuition->ItemAddress(strip, code);
        ASSERT_NE(item, nullptr);
        EXPECT_STREQ(item->ItemText, pick.text);
        // A pick of several items would be chained through NextSelect; MENUNULL ends the chain
        // after this one.
        EXPECT_EQ(item->NextSelect, MENUNULL);
    }
}

TEST_F(WindowInputTest, CtrlQPicksQuit)
{
    MainWindowView* view = OpenWindow();
    ASSERT_NE(view, nullptr);
    QTest::keyClick(view->List(), Qt::Key_Q, Qt::ControlModifier);
    UWORD code = 0;
    EXPECT_EQ(NextBesidesKeys(&code) & WMHI_CLASSMASK, WMHI_MENUPICK);
    // With menu 0, item 2 and no sub-item the packed code is 0 | 2 << 5 | 0x1F << 11, which is
    // 0xF840.
    EXPECT_EQ(code, FULLMENUNUM(0, 2, NOSUB));
}

TEST_F(WindowInputTest, WaitReturnsWhenTheUserActs)
{
    MainWindowView* view = OpenWindow();
    ASSERT_NE(view, nullptr);
    ULONG mask = 0;
    intuition->GetAttr(WINDOW_SigMask, window, &mask);
    // Waiting on an empty mask could never be answered, so the test stops here rather than hang.
    ASSERT_NE(mask, 0u);
    // Queued, so the click does not happen here but when events are next processed, inside Wait.
    // That shows that Wait keeps the desktop running and wakes up for input.
    QMetaObject::invokeMethod(view, [this, view] { ClickRow(view, 1); }, Qt::QueuedConnection);
    EXPECT_EQ(IExec->Wait(mask), mask);
    EXPECT_EQ(NextInput(), WMHI_GADGETUP | 0);
    EXPECT_EQ(Selected().selected, 1);
}

}  // namespace
}  // namespace zp::desktop::test
