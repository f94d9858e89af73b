// One kind of screen the live host shows windows on: the desktop's, or
// the terminal's. Each answers for one or more public screens by name and
// keeps what it shows of each window object; the host only chooses, for
// each window, the screen to ask. This is all the host knows of a screen,
// and all a screen knows of the host.
//
// The desktop's screen, with the toolkit's graphical libraries it alone
// needs, is a library of its own, which the host loads only once a
// display can be reached: a run in the terminal never loads them, and a
// run on the desktop reads its file before they take their memory.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

class QCoreApplication;

namespace zp {
class WindowObject;
class RequesterObject;
}  // namespace zp

namespace zp::desktop {

class Screen {
public:
    virtual ~Screen() = default;

    // Makes this screen's public screens known to the system, in the
    // order they are offered.
    virtual void AddPublicScreens() = 0;
    // Whether the public screen of that name is one of this screen's.
    virtual bool OwnsScreen(std::string_view name) const = 0;
    // Whether the window, or its icon, is shown here.
    virtual bool Shows(const WindowObject& window) const = 0;

    // As the host's calls of the same names (see system/host.h), for a
    // window on one of this screen's public screens.
    virtual bool ShowWindow(WindowObject& window) = 0;
    virtual void HideWindow(WindowObject& window) = 0;
    virtual bool ShowIcon(WindowObject& window) = 0;
    virtual void HideIcon(WindowObject& window) = 0;
    virtual void WindowToFront(WindowObject& window) = 0;
    virtual void ActivateWindow(WindowObject& window) = 0;
    virtual void ScreenToFront(std::string_view name) = 0;
    // Over the parent where this screen shows it; returns the button
    // chosen once the requester is closed.
    virtual unsigned RunRequester(RequesterObject& requester, WindowObject* parent) = 0;
    // The desktop's display has gone, and with it the event loop the
    // screens share: a requester still open here gives up at once, so
    // that the program can end. A screen on the display sees the loss
    // itself.
    virtual void DisplayGone() {}
};

// What the desktop screen's library gives the host, under the name in
// desktopScreenEntry.
struct DesktopScreenLibrary {
    // A new widget application on the platform already chosen ("xcb" or
    // "wayland"), with the picker's identity on the desktop, and GTK's
    // default look where gtkDefaultLook; null when the toolkit did not
    // reach that platform after all. The application keeps referring to
    // argc and argv for its whole life.
    std::unique_ptr<QCoreApplication> (*startApplication)(int& argc, char** argv, const char* platform,
                                                          bool gtkDefaultLook);
    // The desktop's screen, where the running application is a widget
    // application; else null. afterPost runs after each event handed to a
    // window object, displayLost once nothing more can be drawn or read on
    // the display.
    std::unique_ptr<Screen> (*open)(std::function<void()> afterPost, std::function<void()> displayLost);
    // Lets a Wayland compositor catch up with the windows' last requests
    // before the application ends.
    void (*settle)();
};

inline constexpr const char* desktopScreenEntry = "zp_desktop_screen_library";

}  // namespace zp::desktop
