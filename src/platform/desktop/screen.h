// One kind of screen the live host shows windows on: the desktop's, or
// the terminal's. Each answers for one or more public screens by name and
// keeps what it shows of each window object; the host only chooses, for
// each window, the screen to ask. This is all the host knows of a screen,
// and all a screen knows of the host.
#pragma once

#include <string_view>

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

}  // namespace zp::desktop
