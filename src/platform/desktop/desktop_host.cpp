#include "desktop_host.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <cstdlib>
#include <unistd.h>

#include "catalog_lookup.h"
#include "desktop_library.h"
#include "display_probe.h"
#include "dock_bus.h"
#include "font_language.h"
#include "font_warmup.h"
#include "platform/system/screens.h"
#include "platform/system/task_signals.h"
#include "platform/system/window_input_queue.h"
#include "qt_session.h"
#include "session_bus.h"
#include "screen.h"
#include "terminal/text_screen.h"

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

bool DesktopHost::PreparesMemoryAhead() const
{
    return DisplayNamed();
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
    // The font loader reads the environment, which must then not change:
    // the changes that the dock and the toolkit's start would make are
    // made now, and each is made once.
    SilenceQt();
    DecideSessionBus();
    SettleFontLanguage();
    prepared_ = true;
}

bool DesktopHost::ConnectDesktop()
{
    if (connectTried_)
        return connected_;
    connectTried_ = true;
    // The font configuration loads while the desktop's library does, both
    // only once the program has read its file, so that neither takes its
    // memory beside a large file's; the toolkit's start then changes the
    // environment, which the loader reads.
    if (prepared_) {
        FontWarmup fonts;
        DesktopLibrary();
        fonts.Finish();
        fontsLoaded_ = true;
    }
    DecideSessionBus();
    if (QCoreApplication::instance() == nullptr)
        application_ = StartApplication();
    // A widget application has the desktop's library loaded already.
    const DesktopScreenLibrary* library =
        QCoreApplication::instance() != nullptr && QCoreApplication::instance()->inherits("QApplication")
            ? DesktopLibrary()
            : nullptr;
    if (library != nullptr)
        if (std::unique_ptr<Screen> desktop = library->open([this] { AfterPost(); }, [this] { DisplayLost(); })) {
            desktop_ = true;
            screens_.push_back(std::move(desktop));
        }
    // Without a desktop the terminal is "Workbench" too, and the toolkit's
    // event loop runs without its graphical part.
    if (std::unique_ptr<TextScreen> terminal = TextScreen::Open(!desktop_, [this] { AfterPost(); })) {
        if (QCoreApplication::instance() == nullptr)
            application_ = StartTerminalApplication();
        screens_.push_back(std::move(terminal));
    }
    if (screens_.empty())
        return false;
    for (const std::unique_ptr<Screen>& screen : screens_)
        screen->AddPublicScreens();
    connected_ = true;
    return true;
}

void DesktopHost::Disconnect()
{
    screens_.clear();
    dock_.reset();
    if (application_ && desktop_)
        DesktopLibrary()->settle();
    application_.reset();
    if (fontsLoaded_ && !desktop_)
        UnloadFonts();
    fontsLoaded_ = false;
}

Screen* DesktopHost::ScreenNamed(std::string_view name) const
{
    for (const std::unique_ptr<Screen>& screen : screens_)
        if (screen->OwnsScreen(name))
            return screen.get();
    return nullptr;
}

Screen* DesktopHost::ScreenShowing(const WindowObject& window) const
{
    for (const std::unique_ptr<Screen>& screen : screens_)
        if (screen->Shows(window))
            return screen.get();
    return nullptr;
}

bool DesktopHost::ShowWindow(WindowObject& window)
{
    if (!ConnectDesktop())
        return false;
    Screen* screen = ScreenNamed(window.ScreenName());
    return screen != nullptr && screen->ShowWindow(window);
}

void DesktopHost::HideWindow(WindowObject& window)
{
    if (Screen* screen = ScreenShowing(window))
        screen->HideWindow(window);
}

bool DesktopHost::ShowIcon(WindowObject& window)
{
    Screen* screen = ScreenShowing(window);
    return screen != nullptr && screen->ShowIcon(window);
}

void DesktopHost::HideIcon(WindowObject& window)
{
    if (Screen* screen = ScreenShowing(window))
        screen->HideIcon(window);
}

void DesktopHost::WindowToFront(WindowObject& window)
{
    if (Screen* screen = ScreenShowing(window))
        screen->WindowToFront(window);
}

void DesktopHost::ActivateWindow(WindowObject& window)
{
    if (Screen* screen = ScreenShowing(window))
        screen->ActivateWindow(window);
}

void DesktopHost::ScreenToFront(ScreenRecord& screen)
{
    if (Screen* owner = ScreenNamed(screen.name))
        owner->ScreenToFront(screen.name);
}

// A requester opens where its window is shown, and without one on the
// default public screen.
unsigned DesktopHost::RunRequester(RequesterObject& requester, WindowObject* parent)
{
    if (!ConnectDesktop())
        return 0;
    Screen* screen = parent != nullptr ? ScreenShowing(*parent) : nullptr;
    if (screen == nullptr)
        screen = ScreenNamed(defaultScreenName);
    return screen != nullptr ? screen->RunRequester(requester, parent) : 0;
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

// Nothing more can be drawn or read on the display: the window is closed
// as its close gadget would close it. A window in the terminal is closed
// too, since the toolkit's event loop, which the terminal shares, cannot
// go on without the display.
void DesktopHost::DisplayLost()
{
    for (const std::unique_ptr<Screen>& screen : screens_)
        screen->DisplayGone();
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
