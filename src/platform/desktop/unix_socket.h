// Unix stream sockets as the probes use them: a connection made without
// waiting for the server, and waits that end at a deadline, so that a
// server that has stopped answering holds the picker up no longer than
// the probe allows.
#pragma once

#include <chrono>
#include <string>

namespace zp::desktop {

using SocketClock = std::chrono::steady_clock;

// A non-blocking socket connected to the server at the path, or at the
// abstract name when `name` starts with a NUL; -1 when none takes the
// connection at once.
int ConnectUnixSocket(const std::string& name);

// Whether the socket becomes ready for the events (poll's) before the
// deadline.
bool WaitForSocket(int fd, short events, SocketClock::time_point deadline);

}  // namespace zp::desktop
