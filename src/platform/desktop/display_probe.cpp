#include "display_probe.h"

#include <QDir>
#include <QLibraryInfo>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <poll.h>
#include <unistd.h>
#include <wayland-client-core.h>
#include <wayland-client-protocol.h>
#include <xcb/xcb.h>

#include "unix_socket.h"

namespace zp::desktop {

namespace {

// An unset variable and an empty one both give an empty string, which the checks below take as not
// given.
std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

bool WaylandPluginInstalled()
{
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
    return !platforms.entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty();
}

void RoundTripDone(void* data, wl_callback*, std::uint32_t)
{
    *static_cast<bool*>(data) = true;
}

const wl_callback_listener roundTripListener = {RoundTripDone};

// A sync request and its answer, as the toolkit's first round trip would
// be, but given up at the deadline rather than waited for without end.
bool RoundTrip(wl_display* compositor, SocketClock::time_point deadline)
{
    bool done = false;
    wl_callback* callback = wl_display_sync(compositor);
    wl_callback_add_listener(callback, &roundTripListener, &done);
    const int fd = wl_display_get_fd(compositor);
    bool failed = false;
    while (!done && !failed) {
        while (!failed && wl_display_flush(compositor) < 0)
            failed = errno != EAGAIN || !WaitForSocket(fd, POLLOUT, deadline);
        if (failed)
            break;
        if (wl_display_prepare_read(compositor) != 0) {
            failed = wl_display_dispatch_pending(compositor) < 0;
            continue;
        }
        if (!WaitForSocket(fd, POLLIN, deadline)) {
            wl_display_cancel_read(compositor);
            break;
        }
        failed = wl_display_read_events(compositor) < 0 || wl_display_dispatch_pending(compositor) < 0;
    }
    wl_callback_destroy(callback);
    return done;
}

bool NeedsNoDisplay(std::string_view platform)
{
    return platform == "offscreen" || platform == "minimal";
}

// QT_QPA_PLATFORM may list several plugins separated by ';' and give
// options after a ':'; only the first name decides here.
std::string FirstPlatformName(const std::string& platform)
{
    // With "xcb:a;wayland" the first cut leaves "xcb:a" and the second "xcb". Where a separator is
    // missing, find gives npos and substr keeps the whole string.
    std::string first = platform.substr(0, platform.find(';'));
    return first.substr(0, first.find(':'));
}

}  // namespace

DisplayEnvironment CurrentDisplayEnvironment()
{
    DisplayEnvironment environment;
    environment.platform = Variable("QT_QPA_PLATFORM");
    environment.x11Display = Variable("DISPLAY");
    environment.waylandDisplay = Variable("WAYLAND_DISPLAY");
    environment.runtimeDir = Variable("XDG_RUNTIME_DIR");
    environment.waylandPluginInstalled = WaylandPluginInstalled();
    return environment;
}

bool DisplayNamed()
{
    return !Variable("DISPLAY").empty() || !Variable("WAYLAND_DISPLAY").empty();
}

void CloseX11Connection::operator()(xcb_connection_t* connection) const
{
    xcb_disconnect(connection);
}

// An X server that resets when its last client leaves closes, as it
// resets, a connection that reached it a moment before: the client that
// left was another program, or the picker run just before. A connection
// that comes after the reset is served, so a failed one is tried again.
X11Connection ConnectX11(const std::string& display)
{
    constexpr int tries = 3;
    if (display.empty())
        return nullptr;
    for (int tried = 0; tried < tries; ++tried) {
        // xcb_connect never returns null: a failed connection is an object in an error state.
        X11Connection connection(xcb_connect(display.c_str(), nullptr));
        if (xcb_connection_has_error(connection.get()) == 0)
            return connection;
    }
    return nullptr;
}

bool CompositorAnswers(const std::string& display, const std::string& runtimeDir, std::chrono::milliseconds limit)
{
    if (display.empty())
        return false;
    std::string path = display;
    if (path.front() != '/') {
        if (runtimeDir.empty())
            return false;
        path = runtimeDir + "/" + display;
    }
    const int fd = ConnectUnixSocket(path);
    if (fd < 0)
        return false;
    // The display takes the socket and closes it when it is disconnected.
    wl_display* compositor = wl_display_connect_to_fd(fd);
    if (compositor == nullptr) {
        ::close(fd);
        return false;
    }
    const bool answered = RoundTrip(compositor, SocketClock::now() + limit);
    wl_display_disconnect(compositor);
    return answered;
}

std::optional<PlatformChoice> ChoosePlatform(const DisplayEnvironment& environment)
{
    const std::string asked = FirstPlatformName(environment.platform);
    if (NeedsNoDisplay(asked))
        return PlatformChoice{asked, nullptr};
    const bool wantWayland = asked.empty() || asked.starts_with("wayland");
    const bool wantX11 = asked.empty() || asked == "xcb";
    if (wantWayland && environment.waylandPluginInstalled &&
        CompositorAnswers(environment.waylandDisplay, environment.runtimeDir, compositorAnswerLimit))
        return PlatformChoice{"wayland", nullptr};
    // Under a Wayland session without the Wayland plugin, or with a
    // compositor that does not answer, XWayland or another X server may
    // still serve DISPLAY.
    if (wantX11 || asked.starts_with("wayland"))
        if (X11Connection held = ConnectX11(environment.x11Display))
            return PlatformChoice{"xcb", std::move(held)};
    return std::nullopt;
}

}  // namespace zp::desktop
