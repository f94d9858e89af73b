// How the desktop knows the picker's windows: by the name of its desktop
// entry, which a Wayland compositor gets as the app id and an X11 window
// manager as the window class. A task bar finds the entry's name and icon
// through it.
#pragma once

#include <QApplication>

namespace zp::desktop {

// The entry's file name without ".desktop"; the same prefix as the dock's
// bus names.
inline constexpr const char* desktopFileName = "org.zarnopicker.Zarnopicker";

// Gives every window the application makes that identity; called before
// the first window exists.
void ClaimDesktopIdentity(QApplication& application);

}  // namespace zp::desktop
