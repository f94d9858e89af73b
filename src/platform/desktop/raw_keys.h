// Keys as the system's raw key codes: the code names the key's place on
// the keyboard, and a release is the press code with bit 7 set.
#pragma once

#include <optional>

#include "../exec.h"

namespace zp::desktop {

inline constexpr UWORD rawKeyRelease = 0x80;

// The raw code of a key press, from the toolkit's key value; nothing for
// a key that has no raw code.
std::optional<UWORD> RawKeyCode(int qtKey);

}  // namespace zp::desktop
