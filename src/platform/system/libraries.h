// Libraries and their interfaces.
#pragma once

#include <string_view>

#include "../exec.h"
#include "host.h"

namespace zp {

// Every call through an interface checks that the interface is still
// held; a call through a dropped one is reported and then carried out.
// A host that does not check in full is spared the call.
void CheckInterfaceInFull(const struct Interface* interface, std::string_view call);
inline void CheckInterface(const struct Interface* interface, std::string_view call)
{
    if (FullChecks())
        CheckInterfaceInFull(interface, call);
}

void ResetLibraries();

}  // namespace zp
