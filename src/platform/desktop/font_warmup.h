// Loads the font configuration on a thread of its own while the toolkit's
// libraries load, so that the toolkit finds it loaded when it starts:
// parsing the configuration and its caches is the largest single part of
// the toolkit's start-up. The program's own code stays on its thread.
#pragma once

#include <thread>

namespace zp::desktop {

class FontWarmup {
public:
    // Starts loading; the environment must be as the toolkit will see it.
    FontWarmup();
    // Waits until the configuration is loaded.
    void Finish();
    ~FontWarmup();
    FontWarmup(const FontWarmup&) = delete;
    FontWarmup& operator=(const FontWarmup&) = delete;

private:
    std::thread loader_;
};

// Gives the loaded configuration back, for when the toolkit never started
// and so never came to use it.
void UnloadFonts();

}  // namespace zp::desktop
