// Public screens and the system's screen list, front to back.
#pragma once

#include <string>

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

ScreenRecord* RecordOfScreen(const struct Screen* screen);
// True while a window object shows its window on the screen.
bool ScreenHasOpenWindow(const ScreenRecord& screen);

void ResetScreens();

}  // namespace zp
