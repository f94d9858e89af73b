// The window's menu strip in a terminal: a bar on the screen's top row
// with a drop-down box under the open menu, listing each item with its
// command key. Command keys are typed with Alt, since a terminal cannot
// tell Ctrl+I from Tab nor Ctrl+? from Backspace.
#pragma once

#include <optional>
#include <vector>

#include "platform/intuition.h"
#include "terminal_canvas.h"
#include "terminal_input.h"
#include "terminal_text.h"

namespace zp::desktop {

class TerminalMenu {
public:
    TerminalMenu(const struct Menu* strip, TerminalCharset charset);

    struct Outcome {
        enum class Kind { None, Pick, Dismiss };
        Kind kind = Kind::None;
        UWORD code = MENUNULL;  // the menu number picked
    };

    bool IsOpen() const { return open_; }
    void Open();
    void Close() { open_ = false; }
    Outcome Handle(const TerminalEvent& event);
    void Draw() const;
    // The item whose command key this is, while the menu is closed or open.
    std::optional<UWORD> CommandFor(char32_t key) const;

private:
    struct Item {
        TextCells label;
        TextCells keyText;  // "Alt+Q", empty without a command key
        char32_t key = 0;
        bool separator = false;
    };
    struct Column {
        TextCells title;
        int left = 0;  // where the title starts on the bar
        std::vector<Item> items;
    };

    CellRect BoxOf(std::size_t menu) const;
    void Select(std::size_t menu);
    void Step(int direction);
    std::optional<std::size_t> ItemAt(int row, int column) const;
    Outcome Pick(std::size_t menu, std::size_t item) const;

    std::vector<Column> menus_;
    bool open_ = false;
    std::size_t menu_ = 0;
    std::size_t item_ = 0;
};

}  // namespace zp::desktop
