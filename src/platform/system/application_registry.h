// The application registry: registrations, their ports, dock messages.
#pragma once

namespace zp {

void ResetApplications();

}  // namespace zp
