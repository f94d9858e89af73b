/*
 * Translates Qt key values to raw key codes by searching two constant tables in turn. Codes are
 * those of a press; the release bit is not added here, so Q gives 0x10 and its release, 0x90, is
 * left to the caller.
 */
#include "raw_keys.h"

#include <Qt>
#include <array>
#include <utility>

namespace zp::desktop {

namespace {

// The keys that sit in rows of the main block, left to right.
constexpr std::array<std::pair<int, UWORD>, 46> blockKeys{{
    {Qt::Key_QuoteLeft, 0x00}, {Qt::Key_1, 0x01}, {Qt::Key_2, 0x02}, {Qt::Key_3, 0x03},
    {Qt::Key_4, 0x04}, {Qt::Key_5, 0x05}, {Qt::Key_6, 0x06}, {Qt::Key_7, 0x07},
    {Qt::Key_8, 0x08}, {Qt::Key_9, 0x09}, {Qt::Key_0, 0x0A}, {Qt::Key_Minus, 0x0B},
    {Qt::Key_Equal, 0x0C}, {Qt::Key_Backslash, 0x0D},
    {Qt::Key_Q, 0x10}, {Qt::Key_W, 0x11}, {Qt::Key_E, 0x12}, {Qt::Key_R, 0x13},
    {Qt::Key_T, 0x14}, {Qt::Key_Y, 0x15}, {Qt::Key_U, 0x16}, {Qt::Key_I, 0x17},
    {Qt::Key_O, 0x18}, {Qt::Key_P, 0x19}, {Qt::Key_BracketLeft, 0x1A}, {Qt::Key_BracketRight, 0x1B},
    {Qt::Key_A, 0x20}, {Qt::Key_S, 0x21}, {Qt::Key_D, 0x22}, {Qt::Key_F, 0x23},
    {Qt::Key_G, 0x24}, {Qt::Key_H, 0x25}, {Qt::Key_J, 0x26}, {Qt::Key_K, 0x27},
    {Qt::Key_L, 0x28}, {Qt::Key_Semicolon, 0x29}, {Qt::Key_Apostrophe, 0x2A},
    {Qt::Key_Z, 0x31}, {Qt::Key_X, 0x32}, {Qt::Key_C, 0x33}, {Qt::Key_V, 0x34},
    {Qt::Key_B, 0x35}, {Qt::Key_N, 0x36}, {Qt::Key_M, 0x37}, {Qt::Key_Comma, 0x38},
    {Qt::Key_Period, 0x39},
}};

// The array sizes must match the entries: a size too large would leave zero pairs at the end,
// which would map key value 0 to code 0x00. Qt's Key_Enter is the keypad's key and Key_Return the
// main one, hence their separate codes.
constexpr std::array<std::pair<int, UWORD>, 28> otherKeys{{
    {Qt::Key_Slash, 0x3A}, {Qt::Key_Space, 0x40}, {Qt::Key_Backspace, 0x41}, {Qt::Key_Tab, 0x42},
    {Qt::Key_Enter, 0x43}, {Qt::Key_Return, 0x44}, {Qt::Key_Escape, 0x45}, {Qt::Key_Delete, 0x46},
    {Qt::Key_Up, 0x4C}, {Qt::Key_Down, 0x4D}, {Qt::Key_Right, 0x4E}, {Qt::Key_Left, 0x4F},
    {Qt::Key_F1, 0x50}, {Qt::Key_F2, 0x51}, {Qt::Key_F3, 0x52}, {Qt::Key_F4, 0x53},
    {Qt::Key_F5, 0x54}, {Qt::Key_F6, 0x55}, {Qt::Key_F7, 0x56}, {Qt::Key_F8, 0x57},
    {Qt::Key_F9, 0x58}, {Qt::Key_F10, 0x59}, {Qt::Key_Help, 0x5F}, {Qt::Key_Shift, 0x60},
    {Qt::Key_CapsLock, 0x62}, {Qt::Key_Control, 0x63}, {Qt::Key_Alt, 0x64}, {Qt::Key_Meta, 0x66},
}};

}  // namespace

// Code 0x00 is a real key, the back quote, so a missing key is reported by an empty optional and
// not by zero. Shifted symbols with key values of their own, such as Key_Exclam, are not in the
// tables and give nothing.
std::optional<UWORD> RawKeyCode(int qtKey)
{
    for (const auto& [key, code] : blockKeys)
        if (key == qtKey)
            return code;
    for (const auto& [key, code] : otherKeys)
        if (key == qtKey)
            return code;
    return std::nullopt;
}

}  // namespace zp::desktop
