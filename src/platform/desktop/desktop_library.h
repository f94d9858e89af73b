// The desktop screen's library (see screen.h), loaded the first time it
// is asked for: from where it lies beside the program, built or
// installed, unless the process has it linked in already (a test's
// does). Null when it cannot be loaded; the picker then has no desktop.
#pragma once

#include "screen.h"

namespace zp::desktop {

const DesktopScreenLibrary* DesktopLibrary();

}  // namespace zp::desktop
