// Writing all of a buffer to a file descriptor, however the system splits
// the write and whatever signal interrupts it.
#pragma once

#include <cstddef>

namespace zp {

// False once a write fails; what was written before stays written.
bool WriteFully(int fd, const char* bytes, std::size_t length);

}  // namespace zp
