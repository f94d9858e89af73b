// The application registry: registrations, their ports, dock messages.
#pragma once

#include <functional>

#include "../exec.h"

namespace zp {

// True while the program is registered and its application port exists.
bool ApplicationRegistered();
// Queues a dock message of the type at the application port and sets its
// signal bit; onReply runs when the program replies to it.
void PostDockMessage(ULONG type, std::function<void()> onReply);

void ResetApplications();

}  // namespace zp
