// Watches the display for what another client or the server itself does
// to the picker: on X11 a window destroyed from outside, and on X11 and
// Wayland the connection broken (the server or compositor gone, or the
// client killed). The toolkit's platform plugins, and the X library
// beneath one of them, end the process with status 1 as soon as they
// notice a broken connection. On X11 the watch notices first, keeps the
// plugin from running again and the library from ending anything, so
// that the host can end the program as the close gadget would. The
// Wayland plugin notices as soon as the watch does, on threads of its
// own, and cannot be kept from ending the process; but it says so first,
// and the watch then ends the process itself as the close gadget would
// end it: what the program has written delivered, and status 0. Once the
// connection has broken, that holds after the watch has gone too, while
// the toolkit is torn down.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QtGui/qwindowdefs.h>
#include <functional>
#include <memory>
#include <optional>

struct wl_display;
struct xcb_connection_t;

namespace zp::desktop {

// The window that an X event reports destroyed, whoever sent the event;
// none for any other event. `message` is the event as the toolkit hands
// it to a native event filter of that type.
std::optional<WId> DestroyedWindow(const QByteArray& eventType, const void* message);

class DisplayWatch final : public QAbstractNativeEventFilter {
public:
    using WindowGone = std::function<void(WId)>;
    using Broken = std::function<void()>;

    // None unless the running application speaks X11 or Wayland through
    // the event loop the watch can join.
    static std::unique_ptr<DisplayWatch> Start(WindowGone windowGone, Broken broken);
    ~DisplayWatch() override;

    DisplayWatch(const DisplayWatch&) = delete;
    DisplayWatch& operator=(const DisplayWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    bool IsBroken() const;

    // The watch's place in the main loop (see display_watch.cpp).
    struct BreakSource;

private:
    DisplayWatch(xcb_connection_t* x11, wl_display* wayland, WindowGone windowGone, Broken broken);
    void Break();
    void HungUp();

    xcb_connection_t* x11_;
    wl_display* wayland_;
    WindowGone windowGone_;
    Broken broken_;
    BreakSource* source_ = nullptr;
    bool hungUp_ = false;
    bool reported_ = false;
};

}  // namespace zp::desktop
