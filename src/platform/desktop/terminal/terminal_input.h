// What a person does at the terminal, decoded from the bytes the terminal
// sends: characters, named keys, Alt with a character (the terminal sends
// Esc before it, or sets the character's eighth bit), mouse buttons, and
// Ctrl+C, which ends the program the way the close gadget does. One read
// may hold many keys and mouse reports; each of them becomes an event, in
// the order it came.
#pragma once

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
    Backspace,
    Delete,
    Function,
};

enum class MouseButton { Left, Right, WheelUp, WheelDown };

struct TerminalEvent {
    enum class Kind { Character, Alt, Key, Mouse, Interrupt };
    Kind kind = Kind::Character;
    char32_t character = 0;  // Character and Alt
    TerminalKey key = TerminalKey::Escape;
    int function = 0;  // the number of a function key (F1 is 1)
    MouseButton button = MouseButton::Left;
    bool press = true;  // a mouse button going down, or coming up
    int row = 0;        // mouse position, in screen cells
    int column = 0;
};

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

// The mouse reports the terminal is asked for.
void EnableTerminalMouse();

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
    Step Character(std::string_view bytes, bool all);

    TerminalKeyboard keyboard_;
    std::string pending_;
    std::optional<MouseButton> pressed_;
};

}  // namespace zp::desktop
