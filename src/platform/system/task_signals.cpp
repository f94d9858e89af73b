/*
 * Hands out the signal bits of the program's single task and lets the program wait on them. Signal
 * sets bits in received, and Wait takes out those it asked for, turning to the host as long as
 * none has come.
 */
#include "task_signals.h"

#include "host.h"
#include "journal.h"

namespace zp {

namespace {

// The low bits belong to the system itself on a real task.
constexpr int firstUserBit = 16;

}  // namespace

struct Task& ProgramTask()
{
    static struct Task task;
    return task;
}

int AllocSignalBit()
{
    struct Task& task = ProgramTask();
    // Bits 16 to 31 are tried in turn, so at most 16 can be out at once.
    for (int bit = firstUserBit; bit < 32; ++bit) {
        const ULONG mask = ULONG{1} << bit;
        if ((task.allocated & mask) == 0) {
            task.allocated |= mask;
            // A Signal sent after the last owner freed the bit may have left it set, and the new
            // owner's first Wait would return at once.
            task.received &= ~mask;
            return bit;
        }
    }
    return -1;
}

void FreeSignalBit(int bit)
{
    if (bit < 0 || bit > 31)
        return;
    const ULONG mask = ULONG{1} << bit;
    ProgramTask().allocated &= ~mask;
    ProgramTask().received &= ~mask;
}

void Signal(ULONG mask)
{
    ProgramTask().received |= mask;
}

void ResetSignals()
{
    ProgramTask() = Task{};
}

}  // namespace zp

ULONG ExecIFace::Wait(ULONG signalSet)
{
    struct Task& task = zp::ProgramTask();
    // The set must name at least one bit, or this test could not be met.
    while ((task.received & signalSet) == 0)
        zp::CurrentHost().WaitForSignals(signalSet);
    const ULONG got = task.received & signalSet;
    // Only bits waited for are taken: with 0x30000 received, a Wait on 0x10000 leaves 0x20000 for
    // a later one.
    task.received &= ~got;
    if (zp::journal::Active())
        zp::journal::Call("Wait", zp::journal::Hex(signalSet), zp::journal::Hex(got));
    return got;
}
