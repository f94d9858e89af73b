// What a person does at the terminal, decoded from the bytes the terminal
// sends: characters, named keys, Alt with a character (the terminal sends
// Esc before it, or sets the character's eighth bit), mouse buttons and
// drags, Ctrl+C, which ends the program the way the close gadget does,
// and Ctrl+Z, which stops it as the terminal's own Ctrl+Z would. One read
// may hold many keys and mouse reports; each of them becomes an event, in
// the order it came.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "terminal_text.h"

namespace zp::desktop {

enum class TerminalKey {
    Up,
    Down,
    PageUp,
    PageDown,
    Home,
    End,
    Left,
    Right,
    Return,
    Enter,
    Escape,
    Tab,
    BackTab,  // Shift+Tab
    Backspace,
    Delete,
    Function,
};

enum class MouseButton { Left, Right, WheelUp, WheelDown };

// A button going down, coming up, or moved while it is held.
enum class MouseAction { Press, Release, Drag };

struct TerminalEvent {
    enum class Kind { Character, Alt, Key, Mouse, Interrupt, Suspend };
    Kind kind = Kind::Character;
    char32_t character = 0;  // Character and Alt
    TerminalKey key = TerminalKey::Escape;
    int function = 0;  // the number of a function key (F1 is 1)
    MouseButton button = MouseButton::Left;
    MouseAction action = MouseAction::Press;
    bool secondClick = false;  // a press that makes a double click
    int row = 0;               // mouse position, in screen cells
    int column = 0;
};

inline bool IsMouse(const TerminalEvent& event, MouseButton button, MouseAction action)
{
    return event.kind == TerminalEvent::Kind::Mouse && event.button == button && event.action == action;
}

inline bool IsKey(const TerminalEvent& event, TerminalKey key)
{
    return event.kind == TerminalEvent::Kind::Key && event.key == key;
}

// What decides how the terminal's bytes are read.
struct TerminalKeyboard {
    // The key sequences the terminal's description names; they are tried
    // before the ones every common terminal sends.
    std::vector<std::pair<std::string, TerminalEvent>> sequences;
    TerminalCharset charset = TerminalCharset::Ascii;
    // The terminal's meta key sets a character's eighth bit, and no
    // character typed in the charset has that bit set.
    bool eightBitMeta = false;
};

// The keyboard a terminal's description tells of: `capability` gives the
// description's strings by name, and `metaKey` says that it has a meta
// key which sets the eighth bit. Its input is read in `charset`.
TerminalKeyboard DescribeKeyboard(const std::function<std::string(const char*)>& capability, bool metaKey,
                                  TerminalCharset charset);

// The mouse reports the terminal is asked for through curses: presses,
// releases and the wheel. False when the terminal reports no mouse.
bool EnableTerminalMouse();
// What asks a terminal that reports the mouse for its moves while a
// button is held too, with which a drag is followed (a terminal that does
// not know them ignores it), and what stops them. Written once curses has
// sent its own mouse modes.
inline constexpr std::string_view dragReportsOn = "\033[?1002h";
inline constexpr std::string_view dragReportsOff = "\033[?1002l";

// How long the rest of a key's or a mouse report's sequence is waited for
// when it comes in pieces (over ssh, on a loaded machine): short enough
// that Esc on its own still counts at once.
inline constexpr int sequenceWaitMs = 100;

class TerminalDecoder;

// Where the terminal's bytes come from.
class TerminalSource {
public:
    virtual ~TerminalSource() = default;
    // Feeds the decoder what has come; false when the terminal has gone.
    virtual bool Read(TerminalDecoder& decoder) = 0;
    // Whether more has come, waiting at most that long for it.
    virtual bool CameWithin(int milliseconds) = 0;
};

// Tells the second press of a double click: the same button pressed
// again on the same cell soon after. A third press starts afresh.
class DoubleClicks {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds interval{400};

    // Marks the event when it is such a press.
    void Mark(TerminalEvent& event, Clock::time_point now);

private:
    std::optional<TerminalEvent> first_;
    Clock::time_point at_;
};

class TerminalDecoder {
public:
    explicit TerminalDecoder(TerminalKeyboard keyboard);

    // Adds bytes as they were read.
    void Feed(std::string_view bytes);
    // The events in what was fed, in order. A sequence cut short at the end
    // is kept back for the bytes that complete it, unless `all`: then it
    // counts as it stands (a lone Esc is the Esc key).
    std::vector<TerminalEvent> Take(bool all);
    // Bytes are kept back.
    bool Waiting() const { return !pending_.empty(); }
    // Reads what has come from `source`; while it ends in a sequence cut
    // short, what comes within the wait for its rest is read too, and a
    // sequence still cut short then counts as it stands. Each read's
    // events go to `deliver` as soon as they are known; it returns false
    // to stop reading. False when the terminal has gone.
    bool ReadFrom(TerminalSource& source, const std::function<bool(const std::vector<TerminalEvent>&)>& deliver);

private:
    enum class Outcome { Event, Nothing, Incomplete, NoMatch };
    struct Step {
        Outcome outcome = Outcome::NoMatch;
        std::size_t length = 0;
        TerminalEvent event;
    };

    Step Next(std::string_view bytes, bool all);
    Step AfterEscape(std::string_view bytes, bool all);
    Step Sequence(std::string_view bytes, bool all);
    Step Described(std::string_view bytes, bool& longer);
    Step ControlSequence(std::string_view bytes);
    Step ShiftedSequence(std::string_view bytes);
    Step ClassicMouse(std::string_view bytes);
    Step Mouse(int code, int row, int column, bool released, std::size_t length);
    Step Button(TerminalEvent event, int code, bool released, std::size_t length);
    Step Character(std::string_view bytes, bool all);

    TerminalKeyboard keyboard_;
    std::string pending_;
    std::optional<MouseButton> pressed_;
};

}  // namespace zp::desktop
