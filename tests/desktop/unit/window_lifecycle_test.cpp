// The window object's life on the desktop: where and how big it opens,
// iconify and back, the About requester, and disposal, which takes the
// window away and leaves the list it showed to the program.
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "desktop_fixture.h"
#include "platform/desktop/widgets/desktop_screens.h"
#include "platform/desktop/widgets/entry_list_view.h"
#include "platform/desktop/widgets/requester_dialog.h"

namespace zp::desktop::test {
namespace {

// Drives one window object from both sides: program calls such as IDoMethod and DisposeObject are
// checked on the Qt view, and changes made to the view are checked in what NextInput hands the
// program. The fixture holds the shared state, namely the window, the host that maps it to its
// view, and the list with its nodes and texts. OpenWindow yields the view, or null when no window
// came up, so a test asserts it before use. Reading input until WMHI_LASTMSG shows that nothing
// more was queued.
class WindowLifecycleTest : public DesktopTest {};

TEST_F(WindowLifecycleTest, OpensCentredAtItsOuterSizeWithItsTitle)
{
    BuildWindow("Fruit bowl", 320, 260);
    MainWindowView* view = OpenWindow();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Fruit bowl"));
    EXPECT_EQ(view->OuterSize(), QSize(320, 260));
    const QRect area = view->screen()->availableGeometry();
    const QRect frame = view->frameGeometry();
    EXPECT_EQ(frame.size(), QSize(320, 260));
    // QRect::center rounds to whole pixels, so an odd remainder can shift it by one. In an area
    // 1921 wide, 1601 pixels are left over, and a left edge of 800 or 801 is equally centred.
    EXPECT_NEAR(frame.center().x(), area.center().x(), 1);
    EXPECT_NEAR(frame.center().y(), area.center().y(), 1);
}

TEST_F(WindowLifecycleTest, UnknownScreenGivesNoWindow)
{
    BuildWindow("Picker", 200, 200, "NoSuchScreen");
    EXPECT_EQ(OpenWindow(), nullptr);
    // The host must not keep a view for the object either, or later calls would reach a window
    // that never opened.
    EXPECT_EQ(ViewOf(host, static_cast<WindowObject&>(*window)), nullptr);
}

TEST_F(WindowLifecycleTest, WorkbenchIsTheDefaultScreenAndOthersGoByTheirNames)
{
    const std::vector<std::string> names = PublicScreenNames();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "Workbench");
    EXPECT_EQ(DesktopScreen("Workbench"), QGuiApplication::primaryScreen());
    // Starts at 1 because the front name, Workbench, stands for the primary screen and need not
    // equal its Qt name. With a single screen the loop has nothing to check.
    for (std::size_t i = 1; i < names.size(); ++i) {
        ASSERT_NE(DesktopScreen(names[i]), nullptr) << names[i];
        EXPECT_EQ(DesktopScreen(names[i])->name().toStdString(), names[i]);
    }
    EXPECT_EQ(DesktopScreen(""), nullptr) << "an empty name names no screen";
    EXPECT_EQ(DesktopScreen("workbench"), nullptr) << "names are matched exactly";
}

TEST_F(WindowLifecycleTest, DisposeTakesTheWindowAndLeavesTheListAlone)
{
    MainWindowView* view = OpenWindow();
    ASSERT_NE(view, nullptr);
    // QPointer turns null when the widget is destroyed, while the plain view pointer would dangle
    // after Dispose.
    const QPointer<MainWindowView> watched(view);
    Dispose();
    EXPECT_TRUE(watched.isNull()) << "the window went with its object";
    std::size_t count = 0;
    // An Exec list ends in a tail node whose ln_Succ is null. That node is no entry, so the walk
    // stops on it without counting it.
    for (struct Node* node = list->lh_Head; node->ln_Succ != nullptr; node = node->ln_Succ, ++count) {
        STRPTR text = nullptr;
        IListBrowser->GetListBrowserNodeAttrs(node, LBNCA_Text, &text, TAG_END);
        // Must come before the indexing below: a surplus node ends the test here instead of
        // reading past texts and nodes.
        ASSERT_LT(count, texts.size());
        EXPECT_EQ(node, nodes[count]);
        EXPECT_STREQ(text, texts[count].c_str());
    }
    EXPECT_EQ(count, texts.size());
    // The program releases the list now; nothing on screen may still read it.
    FreeList();
    // Events still queued are delivered after the nodes are gone, so a late repaint that reads the
    // list would happen here.
    QCoreApplication::processEvents();
    EXPECT_TRUE(host.breaches.empty());
}

TEST_F(WindowLifecycleTest, DisposeWhileIconifiedRemovesTheIcon)
{
    MainWindowView* view = OpenWindow();
    ASSERT_NE(view, nullptr);
    const QPointer<MainWindowView> watched(view);
    // Success is judged by the low 16 bits of the result alone.
    ASSERT_NE(intuition->IDoMethod(window, WM_ICONIFY, nullptr) & 0xFFFF, 0u);
    EXPECT_FALSE(watched.isNull()) << "iconified, the window waits to come back";
    Dispose();
    EXPECT_TRUE(watched.isNull());
}

TEST_F(WindowLifecycleTest, IconifyThenRestoreIsUniconifyAndOpenShowsItAgain)
{
    MainWindowView* view = OpenWindow();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(intuition->IDoMethod(window, WM_ICONIFY, nullptr) & 0xFFFF, 0u);
    EXPECT_TRUE(view->Iconified());
    // Either form of icon will do, a minimised window or a visible tray icon.
    EXPECT_TRUE(view->isMinimized() || (view->TrayIcon() != nullptr && view->TrayIcon()->isVisible()));
    EXPECT_EQ(NextInput(), WMHI_LASTMSG) << "the program's own iconify is no input";
    // The user brings the window back.
    view->showNormal();
    EXPECT_EQ(NextInput(), WMHI_UNICONIFY);
    // Restoring takes two steps: the user's action only reports WMHI_UNICONIFY, and the program
    // answers with WM_OPEN. The same view must come back, not a new one.
    ASSERT_NE(intuition->IDoMethod(window, WM_OPEN, nullptr), 0u);
    EXPECT_EQ(ViewOf(host, static_cast<WindowObject&>(*window)), view);
    EXPECT_FALSE(view->Iconified());
    EXPECT_TRUE(view->isVisible());
    EXPECT_FALSE(view->isMinimized());
}

TEST_F(WindowLifecycleTest, MinimiseButtonIsTheIconifyGadget)
{
    MainWindowView* view = OpenWindow();
    ASSERT_NE(view, nullptr);
    // Minimising the view directly, without WM_ICONIFY, counts as the user's act, so it must give
    // exactly one input.
    view->showMinimized();
    EXPECT_EQ(NextInput(), WMHI_ICONIFY);
    EXPECT_EQ(NextInput(), WMHI_LASTMSG);
}

TEST_F(WindowLifecycleTest, RequesterIsModalWithAFixedWidthBody)
{
    MainWindowView* view = OpenWindow();
    ASSERT_NE(view, nullptr);
    const char* body = "Zarnopicker\n                        \nVersion: 1.0";
    Object* requester = intuition->NewObject(IRequester->REQUESTER_GetClass(), nullptr, REQ_Type, REQTYPE_INFO,
                                             REQ_TitleText, "About Zarnopicker", REQ_BodyText, body,
                                             REQ_GadgetText, "_Continue", TAG_END);
    ASSERT_NE(requester, nullptr);
    bool seen = false;
    // Queued before RM_OPENREQ, because that call returns only once the requester is closed; the
    // timer then fires while the dialog is up.
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<RequesterDialog*>(QApplication::activeModalWidget());
        // A failed ASSERT leaves only this lambda, so seen stays false and the check after the
        // call fails as well.
        ASSERT_NE(dialog, nullptr);
        seen = true;
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("About Zarnopicker"));
        EXPECT_EQ(dialog->parentWidget(), view);
        // A narrow and a wide letter advance equally only in a fixed-width font.
        const QFontMetrics metrics(dialog->Body()->font());
        EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("iiii")), metrics.horizontalAdvance(QStringLiteral("WWWW")))
            << "the body's columns line up";
        EXPECT_EQ(dialog->Body()->text(), QString::fromUtf8(body));
        // The underscore that marks the shortcut key arrives as Qt's ampersand.
        EXPECT_EQ(dialog->Button()->text(), QStringLiteral("&Continue"));
        EXPECT_TRUE(dialog->isModal());
        dialog->Button()->click();
    });
    struct Window* parent = nullptr;
    intuition->GetAttr(WINDOW_Window, window, &parent);
    intuition->IDoMethod(requester, RM_OPENREQ, nullptr, parent, nullptr);
    intuition->DisposeObject(requester);
    EXPECT_TRUE(seen);
    EXPECT_EQ(NextInput(), WMHI_LASTMSG);
}

}  // namespace
}  // namespace zp::desktop::test
