// The toolkit's key values as the system's raw key codes.
#pragma once

#include <optional>

#include "platform/exec.h"

namespace zp::desktop {

// The raw code of a key press; nothing for a key that has no raw code.
std::optional<UWORD> RawKeyOfQtKey(int qtKey);

}  // namespace zp::desktop
