/*
 * Finds out whether an X11 or Wayland display answers by connecting to it and hanging up at once,
 * and picks the platform plugin from the result. ChoosePlatform works on the snapshot that
 * CurrentDisplayEnvironment takes, while DisplayNamed only reads two variables and opens no
 * connection.
 */
#include "display_probe.h"

#include <QDir>
#include <QLibraryInfo>
#include <cstdlib>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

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

bool X11DisplayReachable(const std::string& display)
{
    if (display.empty())
        return false;
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    // xcb_connect never returns null: a failed connection is an object in an error state.
    const bool reachable = xcb_connection_has_error(connection) == 0;
    // A connection in an error state still has to be released, so this runs on both outcomes.
    xcb_disconnect(connection);
    return reachable;
}

bool WaylandDisplayReachable(const std::string& display, const std::string& runtimeDir)
{
    if (display.empty())
        return false;
    std::string path = display;
    if (path.front() != '/') {
        if (runtimeDir.empty())
            return false;
        path = runtimeDir + "/" + display;
    }
    sockaddr_un address{};
    // A path that exactly fills sun_path is refused too: copy writes no terminator, so the last
    // byte must stay the zero that the initialisation put there.
    if (path.size() >= sizeof(address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool reachable = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return reachable;
}

std::optional<std::string> ChoosePlatform(const DisplayEnvironment& environment)
{
    const std::string asked = FirstPlatformName(environment.platform);
    if (NeedsNoDisplay(asked))
        return asked;
    // With nothing asked for, both are wanted and Wayland is tried first. A variant such as
    // "wayland-egl" counts as Wayland but comes back as plain "wayland"; a name such as "eglfs"
    // matches neither and gives no platform.
    const bool wantWayland = asked.empty() || asked.starts_with("wayland");
    const bool wantX11 = asked.empty() || asked == "xcb";
    if (wantWayland && environment.waylandPluginInstalled &&
        WaylandDisplayReachable(environment.waylandDisplay, environment.runtimeDir))
        return std::string("wayland");
    // Under a Wayland session without the Wayland plugin, XWayland still serves DISPLAY.
    if ((wantX11 || asked.starts_with("wayland")) && X11DisplayReachable(environment.x11Display))
        return std::string("xcb");
    return std::nullopt;
}

}  // namespace zp::desktop
