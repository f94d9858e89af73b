// Booting the system model for a host, and its way back: what a start-up
// does around main, and what a test or benchmark does that runs the model
// in its own process. What differs between hosts is done around these.
#pragma once

#include <string>

#include "host.h"

namespace zp {

// Boots the model for host as the run-time start-up does before main:
// whatever an earlier boot left is forgotten, the host is installed and
// the toolkit classes are opened. On a missing class it returns false and
// names the class in *missing; the host stays installed to end the
// process its own way.
bool BootSystem(Host& host, std::string* missing);

// The way back after main: the toolkit classes closed, the host removed
// and every record forgotten. What the program left held is to be read
// before it (holdings.h).
void HaltSystem();

}  // namespace zp
