// The toolkit's key values as the system's raw key codes, and as the keys
// a list answers (see list_keys.h).
#pragma once

#include <optional>

#include "platform/exec.h"
#include "platform/system/list_keys.h"

namespace zp::desktop {

// The raw code of a key press; nothing for a key that has no raw code.
std::optional<UWORD> RawKeyOfQtKey(int qtKey);

std::optional<ListKey> ListKeyOfQtKey(int qtKey);

}  // namespace zp::desktop
