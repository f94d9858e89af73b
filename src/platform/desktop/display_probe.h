// Deciding, before the toolkit is started, whether a desktop display can
// be reached and through which platform plugin. The toolkit ends the
// process when no plugin it is given can start, so it is given only a
// plugin whose display this probe has seen answer (and, should that
// display fail it after all, one that needs none; see qt_session.cpp).
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct xcb_connection_t;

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

struct CloseX11Connection {
    void operator()(xcb_connection_t* connection) const;
};
using X11Connection = std::unique_ptr<xcb_connection_t, CloseX11Connection>;

// The probe's own connection to the X display; null when it cannot be
// had.
X11Connection ConnectX11(const std::string& display);

// How long a compositor may take to answer before it is taken for none.
inline constexpr std::chrono::milliseconds compositorAnswerLimit{5000};

// Whether a compositor answers a round trip on the socket within the
// limit: a socket that takes a connection and closes it, or never
// answers, is none. A name that is an absolute path is the socket
// itself; otherwise it lies in the runtime directory.
bool CompositorAnswers(const std::string& display, const std::string& runtimeDir, std::chrono::milliseconds limit);

struct PlatformChoice {
    std::string platform;
    // The probe's connection to the X display when that is chosen, kept
    // until the toolkit has its own: an X server that resets when its
    // last client leaves would otherwise reset between the two and close
    // the toolkit's connection as it comes.
    X11Connection held;
};

// The platform plugin to start the toolkit on, or nothing when no display
// can be reached. Platforms that need no display (offscreen, minimal) are
// taken as they are asked for.
std::optional<PlatformChoice> ChoosePlatform(const DisplayEnvironment& environment);

}  // namespace zp::desktop
