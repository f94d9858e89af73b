/*
 * Translates Qt key values, by ranges and fixed tables and with no state kept, into two
 * independent answers: a raw key code and a list action. Up, Down, Return and Enter have both.
 */
#include "qt_keys.h"

#include <Qt>
#include <array>
#include <utility>

#include "platform/system/raw_keys.h"

namespace zp::desktop {

namespace {

// The keys outside the main block; those of the block carry the value of
// the character they type.
constexpr std::array<std::pair<int, UWORD>, 17> otherKeys{{
    {Qt::Key_Backspace, rawKeyBackspace},
    {Qt::Key_Tab, rawKeyTab},
    {Qt::Key_Enter, rawKeyEnter},
    {Qt::Key_Return, rawKeyReturn},
    {Qt::Key_Escape, rawKeyEscape},
    {Qt::Key_Delete, rawKeyDelete},
    {Qt::Key_Up, rawKeyUp},
    {Qt::Key_Down, rawKeyDown},
    {Qt::Key_Right, rawKeyRight},
    {Qt::Key_Left, rawKeyLeft},
    {Qt::Key_Help, rawKeyHelp},
    {Qt::Key_Shift, rawKeyShift},
    {Qt::Key_CapsLock, rawKeyCapsLock},
    {Qt::Key_Control, rawKeyControl},
    {Qt::Key_Alt, rawKeyAlt},
    {Qt::Key_Meta, rawKeyLeftAmiga},
    {Qt::Key_Space, rawKeySpace},
}};

// Lookup stops at the first match, so a Qt key belongs here once, though two keys may share an
// action.
constexpr std::array<std::pair<int, ListKey>, 8> listKeys{{
    {Qt::Key_Up, ListKey::Up},
    {Qt::Key_Down, ListKey::Down},
    {Qt::Key_PageUp, ListKey::PageUp},
    {Qt::Key_PageDown, ListKey::PageDown},
    {Qt::Key_Home, ListKey::Home},
    {Qt::Key_End, ListKey::End},
    {Qt::Key_Return, ListKey::Choose},
    {Qt::Key_Enter, ListKey::Choose},
}};

}  // namespace

std::optional<UWORD> RawKeyOfQtKey(int qtKey)
{
    // Space lies just below this range and is found in otherKeys instead. Qt gives a letter key
    // its capital's value, so A arrives as 0x41 with or without Shift.
    if (qtKey > Qt::Key_Space && qtKey <= Qt::Key_AsciiTilde)
        return RawKeyOfCharacter(static_cast<char32_t>(qtKey));
    // Qt numbers the function keys consecutively; adding 1 makes the count start at one, so F1
    // passes 1 and F10 passes 10.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F35)
        return RawKeyOfFunctionKey(qtKey - Qt::Key_F1 + 1);
    for (const auto& [key, code] : otherKeys)
        if (key == qtKey)
            return code;
    return std::nullopt;
}

std::optional<ListKey> ListKeyOfQtKey(int qtKey)
{
    for (const auto& [key, listKey] : listKeys)
        if (key == qtKey)
            return listKey;
    return std::nullopt;
}

}  // namespace zp::desktop
