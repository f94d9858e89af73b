// Libraries and their interfaces.
#pragma once

#include <string_view>

#include "../exec.h"

namespace zp {

// Every call through an interface checks that the interface is still
// held; a call through a dropped one is reported and then carried out.
void CheckInterface(const struct Interface* interface, std::string_view call);

void ResetLibraries();

}  // namespace zp
