// The toolkit's platform theme, which gives the window its colours,
// fonts and icons. A desktop that names itself gets the theme the toolkit
// picks for it. Where none is named, as under a bare window manager
// (openbox, sway, i3), the toolkit would keep its own light look while
// GTK programs follow the user's GTK theme and colour scheme, dark ones
// included; there the toolkit is asked for its GTK theme instead, and
// keeps its own look when that theme is not installed. A theme the user
// names is kept, even an empty one. Whichever theme it is, what GTK
// would say on standard error is dropped.
#pragma once

#include <optional>
#include <string>

namespace zp::desktop {

// The theme to ask for, from the variables that decide it (each null when
// unset): none when the user or the desktop has the say.
std::optional<std::string> PlatformThemeFor(const char* platformTheme, const char* currentDesktop);

// Asks for the theme PlatformThemeFor gives from this process's
// environment, where it is installed and reaches the display of the
// toolkit's platform ("xcb" or "wayland"); before the toolkit starts.
void ChoosePlatformTheme(const std::string& platform);

}  // namespace zp::desktop
