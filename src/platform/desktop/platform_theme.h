// The toolkit's platform theme, which gives the window its colours,
// fonts and icons. A desktop that names itself gets the theme the toolkit
// picks for it. Where none is named, as under a bare window manager
// (openbox, sway, i3), the toolkit would keep its own light look while
// GTK programs follow the user's GTK theme and colour scheme, dark ones
// included; there the toolkit is asked for its GTK theme instead, and
// keeps its own look when that theme is not installed. A theme the user
// names is kept, even an empty one. Whichever theme it is, what GTK
// would say on standard error is dropped.
//
// Starting GTK and its theme costs more than the rest of the toolkit's
// start. Where nothing tells GTK to look other than its default way (no
// theme in its variable, no settings file or style sheet of the user's
// or the system's, no settings manager on the X display), its look is
// its light default theme, which the toolkit's own light look matches,
// and its default font, which the toolkit is given: GTK is not started
// then. On Wayland GTK reads the desktop's settings database, which
// cannot be asked as cheaply, so there it is always started.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct xcb_connection_t;

namespace zp::desktop {

// The theme to ask for, from the variables that decide it (each null when
// unset): none when the user or the desktop has the say.
std::optional<std::string> PlatformThemeFor(const char* platformTheme, const char* currentDesktop);

// The files in which GTK finds its settings and the user's style sheet,
// from the variables that place them (each null when unset).
std::vector<std::string> GtkSettingsFiles(const char* dataPrefix, const char* configDirs, const char* configHome,
                                          const char* home);

// How the window's look was settled; GtkDefault asks the toolkit, once
// started, for GTK's default font.
enum class ThemeChoice {
    Toolkit,     // the toolkit's own, or the theme the user or the desktop has chosen
    Gtk,         // the GTK theme, with GTK started
    GtkDefault,  // GTK's default look, given without GTK
};

// Asks for the theme PlatformThemeFor gives from this process's
// environment, where it is installed and reaches the display of the
// toolkit's platform ("xcb" or "wayland"); before the toolkit starts.
// x11 is the probe's connection to the X display, where there is one.
ThemeChoice ChoosePlatformTheme(const std::string& platform, xcb_connection_t* x11);

}  // namespace zp::desktop
