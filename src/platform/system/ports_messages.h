// Message ports with their signal bits, and messages whose replies are
// counted: each message handed to the program is replied exactly once.
#pragma once

#include <functional>

#include "../exec.h"

namespace zp {

// A port with its own signal bit, or null when no bit is free. The port
// stays valid memory after it is deleted.
struct MsgPort* CreatePort();
void DeletePort(struct MsgPort* port);

// Queues the message at the port and signals its task. The message is
// entered in the ledger; onReply runs when the program replies to it.
void PutMessage(struct MsgPort& port, struct Message& message, std::function<void()> onReply);

void ResetPorts();

}  // namespace zp
