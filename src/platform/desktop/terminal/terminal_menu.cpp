/*
 * Copies a menu strip into decoded cells once, in the constructor, and from then on works on that
 * copy alone. While the menu is open, key and mouse events go through Handle, which moves the
 * selection held in `menu_` and `item_` or returns an outcome. A pick or a dismissal is only
 * reported: the caller has to act on it and call Close. Draw and the mouse tests both take the box
 * from BoxOf, so what is clicked matches what is shown. CommandFor answers command keys whether or
 * not the menu is open.
 */
#include "terminal_menu.h"

#include <algorithm>

#include "platform/system/letter_case.h"

namespace zp::desktop {

namespace {

constexpr int barRow = 0;
// One highlighted column on each side of a title: the gap is just wide enough for the highlights
// of two neighbours to touch without overlapping.
constexpr int titleGap = 2;

int LabelWidth(const std::vector<TextCells>& labels)
{
    int widest = 0;
    for (const TextCells& label : labels)
        widest = std::max(widest, CellsWidth(label));
    return widest;
}

}  // namespace

TerminalMenu::TerminalMenu(const struct Menu* strip, TerminalCharset charset)
{
    // Column 0 is left for the highlight before the first title. With titles 7 and 4 cells wide,
    // the first starts at column 1 and the second at 1 + 7 + 2 = 10.
    int left = 1;
    for (const struct Menu* menu = strip; menu != nullptr; menu = menu->NextMenu) {
        Column column;
        column.title = DecodeCells(menu->MenuName != nullptr ? menu->MenuName : "", charset);
        column.left = left;
        left += CellsWidth(column.title) + titleGap;
        for (const struct MenuItem* item = menu->FirstItem; item != nullptr; item = item->NextItem) {
            Item shown;
            // An item without text becomes a separator but keeps its place in the list, because an
            // item's index here is also the item number that goes into the menu code.
            shown.separator = item->ItemText == nullptr;
            if (!shown.separator)
                shown.label = DecodeCells(item->ItemText, charset);
            shown.key = item->Command != nullptr ? FirstCharacter(item->Command) : 0;
            if (shown.key != 0)
                shown.keyText = DecodeCells("Alt+" + Utf8Bytes(shown.key), charset);
            column.items.push_back(std::move(shown));
        }
        menus_.push_back(std::move(column));
    }
}

void TerminalMenu::Open()
{
    // With no menus `open_` stays false, so an open menu has a valid `menu_` and the remainders
    // taken in Handle never divide by zero.
    if (menus_.empty())
        return;
    open_ = true;
    Select(0);
}

// The first item of a menu that can be picked.
void TerminalMenu::Select(std::size_t menu)
{
    menu_ = menu;
    item_ = 0;
    const std::vector<Item>& items = menus_[menu_].items;
    // In a menu that is empty or holds only separators this ends at items.size(), one past the
    // last. Draw then highlights nothing and Pick refuses the index.
    while (item_ < items.size() && items[item_].separator)
        ++item_;
}

void TerminalMenu::Step(int direction)
{
    const std::vector<Item>& items = menus_[menu_].items;
    if (items.empty())
        return;
    const auto count = static_cast<long>(items.size());
    long at = static_cast<long>(item_);
    for (long tried = 0; tried < count; ++tried) {
        // Adding the count keeps the remainder from going negative: going up from item 0 of 4
        // gives (0 - 1 + 4) % 4 = 3. The loop tries each place once, ending on the one it started
        // from, so a menu of separators alone leaves the selection as it was.
        at = (at + direction + count) % count;
        if (!items[static_cast<std::size_t>(at)].separator) {
            item_ = static_cast<std::size_t>(at);
            return;
        }
    }
}

CellRect TerminalMenu::BoxOf(std::size_t menu) const
{
    const Column& column = menus_[menu];
    std::vector<TextCells> labels;
    int keys = 0;
    for (const Item& item : column.items) {
        labels.push_back(item.label);
        keys = std::max(keys, CellsWidth(item.keyText));
    }
    // The 3 is a blank at each side and one between label and key; without keys only the side
    // blanks remain. A widest label of 8 and a widest key text of 5 give 16 inside the frame, so a
    // box 18 wide.
    const int inner = LabelWidth(labels) + (keys > 0 ? keys + 3 : 2);
    int left = column.left - 1;
    // A box that would run over the right edge is moved left: 18 columns starting at 70 on an
    // 80-column screen start at 62 instead. On a screen narrower than the box it starts at column
    // 0.
    if (left + inner + 2 > ScreenColumns())
        left = std::max(0, ScreenColumns() - inner - 2);
    return CellRect{barRow + 1, left, static_cast<int>(column.items.size()) + 2, inner + 2};
}

TerminalMenu::Outcome TerminalMenu::Pick(std::size_t menu, std::size_t item) const
{
    // Both indexes are checked because `item_` may stand past the end, and a button may be let go
    // on a separator. Either gives an outcome of kind None, which leaves the menu open.
    if (menu >= menus_.size() || item >= menus_[menu].items.size() || menus_[menu].items[item].separator)
        return {};
    return Outcome{Outcome::Kind::Pick, FULLMENUNUM(menu, item, NOSUB)};
}

std::optional<std::size_t> TerminalMenu::ItemAt(int row, int column) const
{
    const CellRect box = BoxOf(menu_);
    // The frame's top and bottom rows hold no item; the row just below the top is item 0.
    if (box.Contains(row, column) && row > box.top && row < box.Bottom())
        return static_cast<std::size_t>(row - box.top - 1);
    return std::nullopt;
}

TerminalMenu::Outcome TerminalMenu::Handle(const TerminalEvent& event)
{
    if (!open_)
        return {};
    const Outcome dismiss{Outcome::Kind::Dismiss, MENUNULL};
    switch (event.kind) {
    case TerminalEvent::Kind::Key:
        switch (event.key) {
        case TerminalKey::Up: Step(-1); return {};
        case TerminalKey::Down: Step(1); return {};
        // The size is added before 1 is taken away because the index is unsigned: from menu 0 of 3
        // this gives (0 + 3 - 1) % 3 = 2.
        case TerminalKey::Left: Select((menu_ + menus_.size() - 1) % menus_.size()); return {};
        case TerminalKey::Right: Select((menu_ + 1) % menus_.size()); return {};
        case TerminalKey::Return:
        case TerminalKey::Enter: return Pick(menu_, item_);
        case TerminalKey::Escape: return dismiss;
        case TerminalKey::Function: return event.function == 10 ? dismiss : Outcome{};
        default: return {};
        }
    case TerminalEvent::Kind::Alt:
        // A command key picks its item from any menu, not just the one that is open.
        if (const std::optional<UWORD> code = CommandFor(event.character))
            return Outcome{Outcome::Kind::Pick, *code};
        return {};
    case TerminalEvent::Kind::Mouse: {
        if (event.button == MouseButton::WheelUp || event.button == MouseButton::WheelDown)
            return {};
        const bool held = event.action != MouseAction::Release;
        if (event.row == barRow) {
            for (std::size_t menu = 0; menu < menus_.size(); ++menu) {
                const int width = CellsWidth(menus_[menu].title);
                // The title counts with its highlighted column on each side, as Draw fills it: a
                // title 7 wide at column 1 takes columns 0 to 8. Holding the button and moving
                // along the bar thus switches menus.
                if (held && event.column >= menus_[menu].left - 1 && event.column <= menus_[menu].left + width)
                    Select(menu);
            }
            return {};
        }
        // An item is picked where the button is let go; while it is held
        // the item under it is highlighted. A press away from the menu
        // closes it; letting go of the button that opened it leaves it
        // open.
        if (const std::optional<std::size_t> item = ItemAt(event.row, event.column)) {
            if (!held)
                return Pick(menu_, *item);
            // Over a separator the highlight stays on the last item that could be picked.
            if (!menus_[menu_].items[*item].separator)
                item_ = *item;
            return {};
        }
        return event.action == MouseAction::Press && !BoxOf(menu_).Contains(event.row, event.column) ? dismiss
                                                                                                     : Outcome{};
    }
    default: return {};
    }
}

void TerminalMenu::Draw() const
{
    if (!open_)
        return;
    FillRow(barRow, 0, ScreenColumns(), lookReverse);
    for (std::size_t menu = 0; menu < menus_.size(); ++menu) {
        const Column& column = menus_[menu];
        // The open menu's title is drawn plain like its box, so that it stands out from the
        // reversed bar.
        const unsigned look = menu == menu_ ? lookPlain : lookReverse;
        const int width = CellsWidth(column.title);
        FillRow(barRow, column.left - 1, width + 2, look);
        DrawCells(barRow, column.left, column.title, ScreenColumns() - column.left, look);
    }
    const CellRect box = BoxOf(menu_);
    DrawFrame(box, lookPlain);
    const std::vector<Item>& items = menus_[menu_].items;
    const int inner = box.columns - 2;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int row = box.top + 1 + static_cast<int>(i);
        if (items[i].separator) {
            DrawDivider(box, row, lookPlain);
            continue;
        }
        const unsigned look = i == item_ ? lookReverse : lookPlain;
        FillRow(row, box.left + 1, inner, look);
        DrawCells(row, box.left + 2, items[i].label, inner - 2, look);
        const int keyWidth = CellsWidth(items[i].keyText);
        // Key texts are aligned at the right, with one blank before the frame.
        DrawCells(row, box.Right() - 1 - keyWidth, items[i].keyText, keyWidth, look);
    }
}

std::optional<UWORD> TerminalMenu::CommandFor(char32_t key) const
{
    for (std::size_t menu = 0; menu < menus_.size(); ++menu)
        for (std::size_t item = 0; item < menus_[menu].items.size(); ++item) {
            const Item& candidate = menus_[menu].items[item];
            // Items without a command key hold 0, which must not match. When two items share a
            // key, the first in strip order wins.
            if (!candidate.separator && candidate.key != 0 && SameLetter(candidate.key, key))
                return FULLMENUNUM(menu, item, NOSUB);
        }
    return std::nullopt;
}

}  // namespace zp::desktop
