// The live host: the system model's windows as real windows on the
// user's desktop or in the terminal, its waits as the toolkit's event
// loop. The toolkit is started when the first toolkit object is made, so
// everything before it (the command line, the file) runs without a
// display. The host holds a screen (screen.h) for the desktop where one
// can be reached and one for the controlling terminal, and chooses, for
// each window, the screen that owns its public screen or shows it; with
// neither a display nor a terminal there are no public screens, and a
// window cannot open.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "platform/system/host.h"
#include "platform/system/window_object.h"

class QCoreApplication;
class QEventLoop;

namespace zp::desktop {

class DockBus;
class Screen;

class DesktopHost : public Host {
public:
    DesktopHost();
    ~DesktopHost() override;

    bool HasLibrary(std::string_view name, unsigned version) override;
    bool HasInterface(std::string_view library, std::string_view interface) override;
    bool HasClass(std::string_view name) override;
    // Nothing fails on purpose here; what fails, fails for real.
    bool Fails(Acquisition what, std::string_view detail) override;
    // The program runs for real: its blocks are counted, not checked.
    bool ChecksInFull() const override { return false; }
    // Only where a display is named: a window on the desktop is built while
    // the toolkit starts, which the list must not hold up, while in the
    // terminal the list is drawn at once and memory made ahead would only
    // add to the peak.
    bool PreparesMemoryAhead() const override;
    // The desktop is reached when the first toolkit object is made.
    void MakingObject() override;
    // $TMPDIR where it is set.
    std::string SpoolDirectory() override;
    std::optional<std::map<long, std::string>> LoadCatalog(std::string_view name,
                                                           std::string_view builtInLanguage) override;
    bool ShowWindow(WindowObject& window) override;
    void HideWindow(WindowObject& window) override;
    bool ShowIcon(WindowObject& window) override;
    void HideIcon(WindowObject& window) override;
    void WindowToFront(WindowObject& window) override;
    void ActivateWindow(WindowObject& window) override;
    void ScreenToFront(ScreenRecord& screen) override;
    unsigned RunRequester(RequesterObject& requester, WindowObject* parent) override;
    void WaitForSignals(std::uint32_t mask) override;
    // The process id: unique among the programs on one session bus.
    std::uint32_t ApplicationID() override;
    bool PublishApplication(std::uint32_t id) override;
    bool WithdrawApplication(std::uint32_t id) override;

    // Where a display is named, makes the changes to the environment that
    // the toolkit's start would make, so that the font configuration can
    // load beside the toolkit's libraries when the desktop is reached.
    void PrepareToolkit();
    // Starts the toolkit if it is not running and makes the desktop's
    // screens and the terminal's public; false when there is neither a
    // display nor a terminal. A toolkit application made by someone else
    // (a test) is used as it is.
    bool ConnectDesktop();
    // Closes every window and ends the toolkit if this host started it.
    void Disconnect();

    // The screen that shows the window or its icon; null for none.
    Screen* ScreenShowing(const WindowObject& window) const;

private:
    // The screen that owns the public screen of that name; null for none.
    Screen* ScreenNamed(std::string_view name) const;
    void AfterPost();
    void DisplayLost();

    bool prepared_ = false;     // the toolkit prepared for
    bool fontsLoaded_ = false;  // by the warm-up, until the toolkit ends
    std::unique_ptr<QCoreApplication> application_;
    bool connectTried_ = false;
    bool connected_ = false;
    // The desktop's screen opened, and the toolkit took the fonts.
    bool desktop_ = false;
    std::vector<std::unique_ptr<Screen>> screens_;  // the desktop's first
    std::unique_ptr<DockBus> dock_;
    QEventLoop* waiting_ = nullptr;
    std::uint32_t waitMask_ = 0;
};

}  // namespace zp::desktop
