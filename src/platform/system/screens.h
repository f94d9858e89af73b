// Public screens and the system's screen list, front to back. A host sets
// them up; the first screen added is the frontmost until told otherwise.
#pragma once

#include <string>
#include <string_view>

#include "../intuition.h"

namespace zp {

struct ScreenRecord {
    struct Screen screen = {};
    std::string name;
    bool open = true;
    unsigned locks = 0;
    long width = 1024;
    long height = 768;
};

// The default public screen: the one a window opens on when it names none.
inline constexpr std::string_view defaultScreenName = "Workbench";

ScreenRecord& AddPublicScreen(std::string_view name);
ScreenRecord* FindScreen(std::string_view name);  // open screens only
void SetFrontScreen(ScreenRecord& screen);
// A screen closes; false (and nothing changes) while a window is open on it.
// A closed screen's record stays valid but leaves the system's screen list.
bool CloseScreen(ScreenRecord& screen);
std::string ScreenName(const ScreenRecord& screen);

ScreenRecord* RecordOfScreen(const struct Screen* screen);
// True while a window object shows its window on the screen.
bool ScreenHasOpenWindow(const ScreenRecord& screen);

void ResetScreens();

}  // namespace zp
