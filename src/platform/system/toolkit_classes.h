// The four toolkit classes the run-time start-up opens before main and
// closes after it.
#pragma once

#include <string>

namespace zp {

// Opens the four toolkit classes into their handles. On a missing class
// it returns false and names it in *missing; main must not run then.
bool OpenToolkitClasses(std::string* missing);
void CloseToolkitClasses();

void ResetToolkitClasses();

}  // namespace zp
