// Reads a large part of a regular file with several reads at once, each
// into its own stretch of the buffer. Most of the time a read of a fresh
// buffer takes goes to faulting in and zeroing its pages, which the
// kernel then does on several cores. The result is what one read from
// the current position would give: the bytes up to the first end of the
// file met, and the position after them.
#pragma once

#include <cstddef>

namespace zp {

// Below this a single read is as quick.
inline constexpr std::size_t parallelReadFrom = std::size_t{8} << 20;

// The bytes read into buffer, or -1 after an error; -2 when the file
// cannot be read at an offset, and nothing was read.
long ReadInParallel(int fd, char* buffer, std::size_t length);

}  // namespace zp
