// Back to the system as it boots: every object, acquisition and record
// forgotten. For hosts that run the model more than once in a process.
#pragma once

namespace zp {

void ResetSystem();

}  // namespace zp
