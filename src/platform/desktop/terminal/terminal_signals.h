// The signals that matter while the terminal is a screen. An interrupt,
// a termination or a hang-up asks the program to end the way its close
// gadget does, a resize or a continue after a stop asks for a redraw, and
// a stop from the keyboard asks the screen to give the terminal back
// before the process stops: their handlers only write a byte to a pipe
// that the event loop watches. Every other signal that
// would end the process cannot wait for the program: it puts the terminal
// back as it was found at once and lets the signal take its course, so
// the parent sees the status it always would. A second request to end
// does the same, and so does a quick exit of the process. A signal that
// was ignored when the screen started stays ignored.
#pragma once

#include <string>
#include <termios.h>
#include <vector>

namespace zp::desktop {

enum class TerminalSignal { End, Resize, Stop, Continue };

class TerminalSignals {
public:
    // An emergency gives `terminal` back the modes it was `found` with.
    TerminalSignals(int terminal, const termios& found);
    ~TerminalSignals();
    TerminalSignals(const TerminalSignals&) = delete;
    TerminalSignals& operator=(const TerminalSignals&) = delete;

    // The text an emergency writes to take the screen down.
    void SetReset(std::string reset);
    bool Installed() const { return readEnd_ >= 0; }
    // The descriptor that becomes readable when a signal has come.
    int Descriptor() const { return readEnd_; }
    // The signals that came since the last call, in order.
    std::vector<TerminalSignal> Take();
    // Whether the process may stop: not where the stop signal was
    // ignored when the screen started (a shell without job control).
    bool CanStop() const;
    // Stops the process group, as the terminal's stop key does; returns
    // once the process is continued.
    void StopGroup();

private:
    int readEnd_ = -1;
    std::string reset_;
};

}  // namespace zp::desktop
