#include "desktop_host.h"

#include <cstdlib>
#include <unistd.h>

#include "catalog_lookup.h"
#include "compositor_sync.h"
#include "desktop_screens.h"
#include "display_probe.h"
#include "display_watch.h"
#include "dock_bus.h"
#include "font_language.h"
#include "font_warmup.h"
#include "platform/system/events.h"
#include "platform/system/screens.h"
#include "platform/system/task_signals.h"
#include "qt_session.h"
#include "session_bus.h"
#include "terminal/terminal_host.h"
#include "widgets/main_window_view.h"
#include "widgets/requester_dialog.h"

namespace zp::desktop {

DesktopHost::DesktopHost() = default;

DesktopHost::~DesktopHost()
{
    Disconnect();
}

bool DesktopHost::HasLibrary(std::string_view, unsigned)
{
    return true;
}

bool DesktopHost::HasInterface(std::string_view, std::string_view)
{
    return true;
}

bool DesktopHost::HasClass(std::string_view)
{
    return true;
}

bool DesktopHost::Fails(Acquisition, std::string_view)
{
    return false;
}

// Everything before the first toolkit object (the command line, the file)
// runs without a display; the window's screen is looked up after it.
void DesktopHost::MakingObject()
{
    ConnectDesktop();
}

std::string DesktopHost::SpoolDirectory()
{
    const char* dir = std::getenv("TMPDIR");
    return dir != nullptr && *dir != '\0' ? std::string(dir) : Host::SpoolDirectory();
}

// The catalog of the user's language, from where the program's catalogs
// are installed; none when the user's language is the built-in one.
std::optional<std::map<long, std::string>> DesktopHost::LoadCatalog(std::string_view name,
                                                                    std::string_view builtInLanguage)
{
    std::optional<CatalogTexts> found = FindUserCatalog(name, builtInLanguage);
    if (!found)
        return std::nullopt;
    return std::move(found->texts);
}

void DesktopHost::PrepareToolkit()
{
    if (!DisplayNamed())
        return;
    // The loader reads the environment, which must then not change: the
    // changes that the dock and the toolkit's start would make are made
    // now, and each is made once.
    SilenceQt();
    DecideSessionBus();
    SettleFontLanguage();
    fonts_ = std::make_unique<FontWarmup>();
}

bool DesktopHost::ConnectDesktop()
{
    if (connectTried_)
        return connected_;
    connectTried_ = true;
    // The toolkit's start changes the environment, which the loader reads.
    if (fonts_)
        fonts_->Finish();
    DecideSessionBus();
    if (QCoreApplication::instance() == nullptr) {
        application_ = StartApplication();
        // Without a display the terminal alone is the screen, and the
        // toolkit's event loop runs without its graphical part.
        if (!application_) {
            terminal_ = TerminalHost::Open(true, [this] { AfterPost(); });
            if (terminal_)
                application_ = StartTerminalApplication();
        }
    }
    desktop_ = qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
    if (desktop_) {
        terminal_ = TerminalHost::Open(false, [this] { AfterPost(); });
        watch_ = DisplayWatch::Start([this](WId id) { WindowGone(id); }, [this] { DisplayBroken(); });
    }
    if (!desktop_ && !terminal_)
        return false;
    if (desktop_) {
        for (const std::string& name : PublicScreenNames())
            AddPublicScreen(name);
        // "Workbench" came first and so is frontmost, unless the active
        // window is on another screen.
        if (QScreen* front = FrontDesktopScreen(); front != nullptr && front != QGuiApplication::primaryScreen())
            if (ScreenRecord* record = FindScreen(front->name().toStdString()))
                SetFrontScreen(*record);
    }
    if (terminal_)
        terminal_->AddScreens();
    connected_ = true;
    return true;
}

void DesktopHost::Disconnect()
{
    views_.clear();
    terminal_.reset();
    dock_.reset();
    watch_.reset();
    if (application_)
        WaitForCompositor();
    application_.reset();
    if (fonts_) {
        fonts_->Finish();
        if (!desktop_)
            UnloadFonts();
        fonts_.reset();
    }
}

MainWindowView* DesktopHost::ViewOf(const WindowObject& window) const
{
    auto found = views_.find(&window);
    return found != views_.end() ? found->second.get() : nullptr;
}

bool DesktopHost::ShowWindow(WindowObject& window)
{
    if (!ConnectDesktop())
        return false;
    if (terminal_ && terminal_->IsScreen(window.ScreenName()))
        return terminal_->ShowWindow(window);
    QScreen* screen = DesktopScreen(window.ScreenName());
    if (screen == nullptr)
        return false;
    std::unique_ptr<MainWindowView>& view = views_[&window];
    if (!view)
        view = std::make_unique<MainWindowView>(window, [this] { AfterPost(); });
    view->ShowOn(screen);
    return true;
}

// Hiding a window that has just been replaced by its icon keeps it; any
// other hiding is the window going away, and takes the view with it
// before the program can release the list it shows.
void DesktopHost::HideWindow(WindowObject& window)
{
    if (terminal_ && terminal_->Shows(&window))
        return terminal_->HideWindow(window);
    MainWindowView* view = ViewOf(window);
    if (view != nullptr && !view->Iconified())
        views_.erase(&window);
}

bool DesktopHost::ShowIcon(WindowObject& window)
{
    if (terminal_ && terminal_->Shows(&window))
        return terminal_->ShowIcon(window);
    MainWindowView* view = ViewOf(window);
    if (view == nullptr)
        return false;
    view->Iconify();
    return true;
}

// The icon goes away either because the window came back (it is shown
// again) or because the window object is disposed of while iconified.
void DesktopHost::HideIcon(WindowObject& window)
{
    if (terminal_ && terminal_->Shows(&window))
        return terminal_->HideIcon(window);
    MainWindowView* view = ViewOf(window);
    if (view == nullptr)
        return;
    if (view->Iconified())
        views_.erase(&window);
    else
        view->HideTrayIcon();
}

void DesktopHost::WindowToFront(WindowObject& window)
{
    if (MainWindowView* view = ViewOf(window)) {
        view->ShowIfUnmapped();
        view->raise();
    }
}

void DesktopHost::ActivateWindow(WindowObject& window)
{
    if (MainWindowView* view = ViewOf(window))
        view->activateWindow();
}

void DesktopHost::ScreenToFront(ScreenRecord& screen)
{
    if (terminal_ && terminal_->IsScreen(screen.name))
        return;
    QScreen* desktopScreen = DesktopScreen(screen.name);
    for (auto& [window, view] : views_)
        if (view->isVisible() && view->screen() == desktopScreen)
            view->BringToFront();
}

unsigned DesktopHost::RunRequester(RequesterObject& requester, WindowObject* parent)
{
    if (!ConnectDesktop())
        return 0;
    if (terminal_ && (!desktop_ || terminal_->Shows(parent)))
        return terminal_->RunRequester(requester);
    MainWindowView* owner = parent != nullptr ? ViewOf(*parent) : nullptr;
    QWidget* over = owner != nullptr && owner->isVisible() && !owner->Iconified() ? owner : nullptr;
    RequesterDialog dialog(requester, over);
    requester_ = &dialog;
    if (!watch_ || !watch_->IsBroken())
        dialog.exec();
    requester_ = nullptr;
    return 0;
}

void DesktopHost::WaitForSignals(std::uint32_t mask)
{
    if (!ConnectDesktop()) {
        // Nothing can ever arrive without a desktop: a wait can only block.
        for (;;)
            ::pause();
    }
    QEventLoop loop;
    waiting_ = &loop;
    waitMask_ = mask;
    if ((ProgramTask().received & mask) == 0)
        loop.exec();
    waiting_ = nullptr;
    waitMask_ = 0;
}

std::uint32_t DesktopHost::ApplicationID()
{
    return static_cast<std::uint32_t>(::getpid());
}

bool DesktopHost::PublishApplication(std::uint32_t id)
{
    auto dock = std::make_unique<DockBus>([this] { AfterPost(); });
    if (!dock->Publish(id))
        return false;
    dock_ = std::move(dock);
    return true;
}

bool DesktopHost::WithdrawApplication(std::uint32_t)
{
    if (!dock_)
        return false;
    const bool withdrawn = dock_->Withdraw();
    dock_.reset();
    return withdrawn;
}

void DesktopHost::WindowGone(WId id)
{
    for (auto& [window, view] : views_) {
        if (view->internalWinId() == id) {
            view->PostClose();
            return;
        }
    }
}

// Nothing more can be drawn or read on the display: an open requester
// gives up at once, and the window is closed. A window in the terminal is
// closed too, since the toolkit's event loop, which the terminal shares,
// cannot go on without the display.
void DesktopHost::DisplayBroken()
{
    if (requester_ != nullptr)
        requester_->reject();
    if (WindowObject* window = LiveWindowObject()) {
        PostCloseWindow(*window);
        AfterPost();
    }
}

void DesktopHost::AfterPost()
{
    if (waiting_ != nullptr && (ProgramTask().received & waitMask_) != 0)
        waiting_->quit();
}

}  // namespace zp::desktop
