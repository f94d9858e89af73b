// Deciding, before the toolkit is started, whether a desktop display can
// be reached and through which platform plugin. The toolkit ends the
// process when its platform cannot connect, so it is started only on a
// plugin this probe has seen answer.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zp::desktop {

// What the probe looks at; taken from the environment in normal use.
struct DisplayEnvironment {
    std::string platform;        // QT_QPA_PLATFORM, as the user set it
    std::string x11Display;      // DISPLAY
    std::string waylandDisplay;  // WAYLAND_DISPLAY
    std::string runtimeDir;      // XDG_RUNTIME_DIR
    bool waylandPluginInstalled = false;
};

DisplayEnvironment CurrentDisplayEnvironment();
// Whether the environment names a display at all, reachable or not: a
// question cheap enough to ask before the program starts.
bool DisplayNamed();

bool X11DisplayReachable(const std::string& display);
// A name that is an absolute path is the socket itself; otherwise it lies
// in the runtime directory.
bool WaylandDisplayReachable(const std::string& display, const std::string& runtimeDir);

// The platform plugin to start the toolkit on, or nothing when no display
// can be reached. Platforms that need no display (offscreen, minimal) are
// taken as they are asked for.
std::optional<std::string> ChoosePlatform(const DisplayEnvironment& environment);

}  // namespace zp::desktop
