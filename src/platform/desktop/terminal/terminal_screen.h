// The process's controlling terminal as a screen. It is opened as
// /dev/tty, never through the standard streams, so standard output stays
// the program's result channel. Curses takes the terminal over while
// there is anything to show (a window, an icon, a requester) and gives it
// back, modes and all, exactly as it was found, when the last of them
// goes, and while the process is stopped (Ctrl+Z). A terminal that cannot
// move its cursor is not taken over. Input is read when the event loop
// sees the terminal readable.
#pragma once

#include <QSocketNotifier>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <termios.h>
#include <vector>

#include "terminal_input.h"
#include "terminal_text.h"

struct screen;

namespace zp::desktop {

class HeldOutput;
class TerminalSignals;

// Something shown on the terminal. Layers are drawn bottom to top, and
// input goes to the top one.
class TerminalLayer {
public:
    virtual ~TerminalLayer() = default;
    virtual void Draw() = 0;
    virtual void Handle(const TerminalEvent& event) = 0;
    // Ctrl+C or a signal asks the program to end: true when this layer
    // has passed it on, false to offer it to the layer below.
    virtual bool Interrupt() = 0;
};

class TerminalScreen final : private TerminalSource {
public:
    // Null when the process has no controlling terminal.
    static std::unique_ptr<TerminalScreen> Open();
    ~TerminalScreen() override;
    TerminalScreen(const TerminalScreen&) = delete;
    TerminalScreen& operator=(const TerminalScreen&) = delete;

    // The first layer takes the terminal over; false when it cannot be
    // (a terminal type curses does not know, or one that cannot move its
    // cursor).
    bool Push(TerminalLayer& layer);
    // The last layer gives the terminal back.
    void Remove(TerminalLayer& layer);
    void Redraw();
    bool Started() const { return screen_ != nullptr; }
    TerminalCharset Charset() const { return charset_; }

private:
    explicit TerminalScreen(int fd);
    bool Start();
    void Stop();
    void ReadInput();
    bool Read(TerminalDecoder& decoder) override;
    bool CameWithin(int milliseconds) override;
    bool Deliver(const std::vector<TerminalEvent>& events);
    void TakeSignals();
    void Dispatch(TerminalEvent event);
    void InterruptLayers();
    void Suspend();
    void Continued();
    void Resize();
    void HangUp();
    void Write(std::string_view text);
    void StopDragReports();

    int fd_ = -1;
    termios found_{};
    struct screen* screen_ = nullptr;
    std::FILE* in_ = nullptr;
    std::FILE* out_ = nullptr;
    TerminalCharset charset_ = TerminalCharset::Ascii;
    std::string leave_;
    bool mouse_ = false;  // the terminal reports the mouse
    bool drags_ = false;  // and its moves while a button is held
    std::vector<TerminalLayer*> layers_;
    std::unique_ptr<TerminalSignals> signals_;
    std::unique_ptr<HeldOutput> held_;
    std::unique_ptr<TerminalDecoder> decoder_;
    std::deque<TerminalEvent> queued_;
    DoubleClicks clicks_;
    std::unique_ptr<QSocketNotifier> input_;
    std::unique_ptr<QSocketNotifier> signalInput_;
};

}  // namespace zp::desktop
