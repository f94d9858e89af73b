// The four toolkit classes the run-time start-up opens.
#pragma once

namespace zp {

void ResetToolkitClasses();

}  // namespace zp
