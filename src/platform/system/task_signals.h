// The program's one task and its 32 signal bits.
#pragma once

#include "../exec.h"

struct Task {
    ULONG allocated = 0;  // bits handed out to ports and window objects
    ULONG received = 0;   // bits set and not yet taken by Wait
};

namespace zp {

struct Task& ProgramTask();

// A free signal bit, or -1 when all are taken.
int AllocSignalBit();
void FreeSignalBit(int bit);
// Sets the bits on the task; a Wait on any of them returns.
void Signal(ULONG mask);

void ResetSignals();

}  // namespace zp
