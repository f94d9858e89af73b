// The desktop's screens as public screens: "Workbench" is the default
// screen, and every screen is also public under the name the desktop gives
// it (the output names xrandr lists on X11).
#pragma once

#include <QScreen>
#include <string>
#include <string_view>
#include <vector>

namespace zp::desktop {

// Null when no screen has that name.
QScreen* DesktopScreen(std::string_view name);
// "Workbench" first, then each screen's own name.
std::vector<std::string> PublicScreenNames();
// The screen holding the active window, or the default one.
QScreen* FrontDesktopScreen();

}  // namespace zp::desktop
