// While the terminal is a screen, anything written on a standard output
// that is that same terminal would land in the drawing and vanish with
// it. Such output is held, byte for byte, and written out once the
// screen is gone. A standard output that goes anywhere else (a pipe, a
// file) is never touched.
#pragma once

namespace zp::desktop {

class HeldOutput {
public:
    // Starts holding when standard output is the controlling terminal.
    HeldOutput();
    ~HeldOutput();
    HeldOutput(const HeldOutput&) = delete;
    HeldOutput& operator=(const HeldOutput&) = delete;

    // Writes what was held to the terminal and gives standard output back.
    void Release();

private:
    int held_ = -1;    // where standard output goes meanwhile
    int output_ = -1;  // standard output as it was
};

}  // namespace zp::desktop
