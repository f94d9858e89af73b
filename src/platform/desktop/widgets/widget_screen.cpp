#include "widget_screen.h"

#include <QApplication>

#include "desktop_identity.h"
#include "desktop_screens.h"
#include "display_watch.h"
#include "main_window_view.h"
#include "platform/system/screens.h"
#include "platform/system/window_object.h"
#include "requester_dialog.h"

namespace zp::desktop {

std::unique_ptr<QCoreApplication> WidgetScreen::StartApplication(int& argc, char** argv)
{
    auto application = std::make_unique<QApplication>(argc, argv);
    ClaimDesktopIdentity(*application);
    QApplication::setQuitOnLastWindowClosed(false);
    return application;
}

std::unique_ptr<WidgetScreen> WidgetScreen::Open(std::function<void()> afterPost, std::function<void()> displayLost)
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return nullptr;
    std::unique_ptr<WidgetScreen> screen(new WidgetScreen(std::move(afterPost), std::move(displayLost)));
    screen->watch_ = DisplayWatch::Start([raw = screen.get()](WId id) { raw->WindowGone(id); },
                                         [raw = screen.get()] { raw->DisplayBroken(); });
    return screen;
}

WidgetScreen::WidgetScreen(std::function<void()> afterPost, std::function<void()> displayLost)
    : afterPost_(std::move(afterPost)), displayLost_(std::move(displayLost))
{
}

// The windows go before the watch that looks after them.
WidgetScreen::~WidgetScreen()
{
    views_.clear();
}

void WidgetScreen::AddPublicScreens()
{
    for (const std::string& name : PublicScreenNames())
        AddPublicScreen(name);
    // "Workbench" came first and so is frontmost, unless the active
    // window is on another screen.
    if (QScreen* front = FrontDesktopScreen(); front != nullptr && front != QGuiApplication::primaryScreen())
        if (ScreenRecord* record = FindScreen(front->name().toStdString()))
            SetFrontScreen(*record);
}

bool WidgetScreen::OwnsScreen(std::string_view name) const
{
    return DesktopScreen(name) != nullptr;
}

bool WidgetScreen::Shows(const WindowObject& window) const
{
    return views_.count(&window) != 0;
}

MainWindowView* WidgetScreen::ViewOf(const WindowObject& window) const
{
    auto found = views_.find(&window);
    return found != views_.end() ? found->second.get() : nullptr;
}

bool WidgetScreen::ShowWindow(WindowObject& window)
{
    QScreen* screen = DesktopScreen(window.ScreenName());
    if (screen == nullptr)
        return false;
    std::unique_ptr<MainWindowView>& view = views_[&window];
    if (!view)
        view = std::make_unique<MainWindowView>(window, afterPost_);
    view->ShowOn(screen);
    return true;
}

// Hiding a window that has just been replaced by its icon keeps it; any
// other hiding is the window going away, and takes the view with it
// before the program can release the list it shows.
void WidgetScreen::HideWindow(WindowObject& window)
{
    MainWindowView* view = ViewOf(window);
    if (view != nullptr && !view->Iconified())
        views_.erase(&window);
}

bool WidgetScreen::ShowIcon(WindowObject& window)
{
    MainWindowView* view = ViewOf(window);
    if (view == nullptr)
        return false;
    view->Iconify();
    return true;
}

// The icon goes away either because the window came back (it is shown
// again) or because the window object is disposed of while iconified.
void WidgetScreen::HideIcon(WindowObject& window)
{
    MainWindowView* view = ViewOf(window);
    if (view == nullptr)
        return;
    if (view->Iconified())
        views_.erase(&window);
    else
        view->HideTrayIcon();
}

void WidgetScreen::WindowToFront(WindowObject& window)
{
    if (MainWindowView* view = ViewOf(window)) {
        view->ShowIfUnmapped();
        view->raise();
    }
}

void WidgetScreen::ActivateWindow(WindowObject& window)
{
    if (MainWindowView* view = ViewOf(window))
        view->activateWindow();
}

void WidgetScreen::ScreenToFront(std::string_view name)
{
    QScreen* screen = DesktopScreen(name);
    for (auto& [window, view] : views_)
        if (view->isVisible() && view->screen() == screen)
            view->BringToFront();
}

// Over the parent while it is on view; on a display already lost, the
// requester gives up at once.
unsigned WidgetScreen::RunRequester(RequesterObject& requester, WindowObject* parent)
{
    MainWindowView* owner = parent != nullptr ? ViewOf(*parent) : nullptr;
    QWidget* over = owner != nullptr && owner->isVisible() && !owner->Iconified() ? owner : nullptr;
    RequesterDialog dialog(requester, over);
    requester_ = &dialog;
    if (!watch_ || !watch_->IsBroken())
        dialog.exec();
    requester_ = nullptr;
    return 0;
}

// A window destroyed by another client is closed as its close gadget
// would close it.
void WidgetScreen::WindowGone(WId id)
{
    for (auto& [window, view] : views_) {
        if (view->internalWinId() == id) {
            view->PostClose();
            return;
        }
    }
}

// An open requester gives up at once; the host ends the program's window.
void WidgetScreen::DisplayBroken()
{
    if (requester_ != nullptr)
        requester_->reject();
    displayLost_();
}

}  // namespace zp::desktop
