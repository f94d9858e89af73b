// The system's raw key codes. A code names a key's place on the keyboard,
// not the character it types, and a release is the press code with bit 7
// set. Each host maps its own keys onto these.
#pragma once

#include <optional>

#include "../exec.h"

namespace zp {

inline constexpr UWORD rawKeyRelease = 0x80;

inline constexpr UWORD rawKeySpace = 0x40;
inline constexpr UWORD rawKeyBackspace = 0x41;
inline constexpr UWORD rawKeyTab = 0x42;
inline constexpr UWORD rawKeyEnter = 0x43;  // on the numeric keypad
inline constexpr UWORD rawKeyReturn = 0x44;
inline constexpr UWORD rawKeyEscape = 0x45;
inline constexpr UWORD rawKeyDelete = 0x46;
inline constexpr UWORD rawKeyUp = 0x4C;
inline constexpr UWORD rawKeyDown = 0x4D;
inline constexpr UWORD rawKeyRight = 0x4E;
inline constexpr UWORD rawKeyLeft = 0x4F;
inline constexpr UWORD rawKeyF1 = 0x50;  // F1 to F10 follow on
inline constexpr UWORD rawKeyHelp = 0x5F;
inline constexpr UWORD rawKeyShift = 0x60;
inline constexpr UWORD rawKeyCapsLock = 0x62;
inline constexpr UWORD rawKeyControl = 0x63;
inline constexpr UWORD rawKeyAlt = 0x64;
inline constexpr UWORD rawKeyLeftAmiga = 0x66;

inline constexpr int rawKeyFunctionKeys = 10;

// The key of the main block that types this character without Shift (a
// capital letter is its letter's key); nothing for any other character.
std::optional<UWORD> RawKeyOfCharacter(char32_t character);

// F1 is 1; nothing for a function key the keyboard does not have.
std::optional<UWORD> RawKeyOfFunctionKey(int number);

}  // namespace zp
