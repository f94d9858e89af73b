// Watches the X display for what another client or the server itself
// does to the picker: a window destroyed from outside, or the connection
// broken (the server gone, or the client killed). The toolkit's X plugin,
// and the X library beneath it, end the process with status 1 as soon as
// they notice a broken connection; the watch notices first, keeps the
// plugin from running again and the library from ending anything, so
// that the host can end the program as the close gadget would.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QtGui/qwindowdefs.h>
#include <functional>
#include <memory>

struct xcb_connection_t;

namespace zp::desktop {

class DisplayWatch final : public QAbstractNativeEventFilter {
public:
    using WindowGone = std::function<void(WId)>;
    using Broken = std::function<void()>;

    // None unless the running application speaks X11 through the event
    // loop the watch can join.
    static std::unique_ptr<DisplayWatch> Start(WindowGone windowGone, Broken broken);
    ~DisplayWatch() override;

    DisplayWatch(const DisplayWatch&) = delete;
    DisplayWatch& operator=(const DisplayWatch&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    bool IsBroken() const;

    // The watch's place in the main loop (see display_watch.cpp).
    struct BreakSource;

private:
    DisplayWatch(xcb_connection_t* connection, WindowGone windowGone, Broken broken);
    void Break();

    xcb_connection_t* connection_;
    WindowGone windowGone_;
    Broken broken_;
    BreakSource* source_ = nullptr;
    bool reported_ = false;
};

}  // namespace zp::desktop
