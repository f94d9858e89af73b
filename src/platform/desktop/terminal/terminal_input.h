// What a person does at the terminal, decoded from what the terminal
// sends: characters, named keys, Alt with a character (the terminal sends
// Esc before it), mouse buttons, and Ctrl+C, which ends the program the
// way the close gadget does.
#pragma once

#include <optional>

namespace zp::desktop {

enum class TerminalKey {
    Up, Down, PageUp, PageDown, Home, End, Left, Right,
    Return, Enter, Escape, Tab, Backspace, Delete, Function,
};

enum class MouseButton { Left, Right, WheelUp, WheelDown };

struct TerminalEvent {
    enum class Kind { Character, Alt, Key, Mouse, Interrupt };
    Kind kind = Kind::Character;
    char32_t character = 0;          // Character and Alt
    TerminalKey key = TerminalKey::Escape;
    int function = 0;                // the number of a function key (F1 is 1)
    MouseButton button = MouseButton::Left;
    bool press = true;               // a mouse button going down, or coming up
    int row = 0;                     // mouse position, in screen cells
    int column = 0;
};

inline bool IsKey(const TerminalEvent& event, TerminalKey key)
{
    return event.kind == TerminalEvent::Kind::Key && event.key == key;
}

// The mouse reports the terminal is asked for.
void EnableTerminalMouse();

// The next event the terminal has sent, or nothing when all has been read.
// Reads the current curses screen without waiting, except for the short
// time that tells a lone Esc from the start of a key's sequence.
std::optional<TerminalEvent> ReadTerminalEvent();

}  // namespace zp::desktop
