#include "terminal_input.h"

#define NCURSES_NOMACROS
#include <ncursesw/curses.h>

namespace zp::desktop {

namespace {

constexpr wint_t escape = 0x1B;
constexpr wint_t ctrlC = 0x03;

TerminalEvent Key(TerminalKey key)
{
    TerminalEvent event;
    event.kind = TerminalEvent::Kind::Key;
    event.key = key;
    return event;
}

TerminalEvent Character(TerminalEvent::Kind kind, wint_t character)
{
    TerminalEvent event;
    event.kind = kind;
    event.character = static_cast<char32_t>(character);
    return event;
}

std::optional<TerminalEvent> Mouse()
{
    MEVENT report{};
    if (getmouse(&report) != OK)
        return std::nullopt;
    TerminalEvent event;
    event.kind = TerminalEvent::Kind::Mouse;
    event.row = report.y;
    event.column = report.x;
    const mmask_t state = report.bstate;
    if ((state & (BUTTON1_PRESSED | BUTTON1_CLICKED)) != 0) {
        event.button = MouseButton::Left;
    } else if ((state & BUTTON1_RELEASED) != 0) {
        event.button = MouseButton::Left;
        event.press = false;
    } else if ((state & (BUTTON3_PRESSED | BUTTON3_CLICKED)) != 0) {
        event.button = MouseButton::Right;
    } else if ((state & BUTTON3_RELEASED) != 0) {
        event.button = MouseButton::Right;
        event.press = false;
    } else if ((state & BUTTON4_PRESSED) != 0) {
        event.button = MouseButton::WheelUp;
    } else if ((state & BUTTON5_PRESSED) != 0) {
        event.button = MouseButton::WheelDown;
    } else {
        return std::nullopt;
    }
    return event;
}

std::optional<TerminalEvent> NamedKey(wint_t code)
{
    switch (code) {
    case KEY_UP: return Key(TerminalKey::Up);
    case KEY_DOWN: return Key(TerminalKey::Down);
    case KEY_LEFT: return Key(TerminalKey::Left);
    case KEY_RIGHT: return Key(TerminalKey::Right);
    case KEY_PPAGE: return Key(TerminalKey::PageUp);
    case KEY_NPAGE: return Key(TerminalKey::PageDown);
    case KEY_HOME:
    case KEY_A1: return Key(TerminalKey::Home);
    case KEY_END:
    case KEY_C1: return Key(TerminalKey::End);
    case KEY_ENTER: return Key(TerminalKey::Enter);
    case KEY_BACKSPACE: return Key(TerminalKey::Backspace);
    case KEY_DC: return Key(TerminalKey::Delete);
    case KEY_MOUSE: return Mouse();
    default: break;
    }
    if (code >= static_cast<wint_t>(KEY_F(1)) && code <= static_cast<wint_t>(KEY_F(12))) {
        TerminalEvent event = Key(TerminalKey::Function);
        event.function = static_cast<int>(code - static_cast<wint_t>(KEY_F(0)));
        return event;
    }
    return std::nullopt;
}

std::optional<TerminalEvent> PlainCharacter(wint_t code)
{
    switch (code) {
    case ctrlC: return TerminalEvent{TerminalEvent::Kind::Interrupt};
    case '\r':
    case '\n': return Key(TerminalKey::Return);
    case '\t': return Key(TerminalKey::Tab);
    case 0x08:
    case 0x7F: return Key(TerminalKey::Backspace);
    default: break;
    }
    if (code < 0x20)
        return std::nullopt;
    return Character(TerminalEvent::Kind::Character, code);
}

// Esc with something right behind it is Alt with that character; on its
// own it is the Esc key.
std::optional<TerminalEvent> AfterEscape()
{
    wint_t next = 0;
    const int kind = wget_wch(stdscr, &next);
    if (kind == ERR)
        return Key(TerminalKey::Escape);
    if (kind == OK && next >= 0x20 && next != 0x7F)
        return Character(TerminalEvent::Kind::Alt, next);
    // Esc before a named key or a control: the key counts on its own.
    return kind == KEY_CODE_YES ? NamedKey(next) : PlainCharacter(next);
}

}  // namespace

void EnableTerminalMouse()
{
    mousemask(BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON3_PRESSED | BUTTON3_RELEASED | BUTTON4_PRESSED |
                  BUTTON5_PRESSED,
              nullptr);
    // Presses and releases come as they happen, never held back to be
    // folded into clicks.
    mouseinterval(0);
}

std::optional<TerminalEvent> ReadTerminalEvent()
{
    for (;;) {
        wint_t code = 0;
        const int kind = wget_wch(stdscr, &code);
        if (kind == ERR)
            return std::nullopt;
        std::optional<TerminalEvent> event;
        if (kind == KEY_CODE_YES)
            event = NamedKey(code);
        else if (code == escape)
            event = AfterEscape();
        else
            event = PlainCharacter(code);
        // Whatever decodes to nothing (an unknown key, a mouse report of
        // no interest) is skipped.
        if (event)
            return event;
    }
}

}  // namespace zp::desktop
