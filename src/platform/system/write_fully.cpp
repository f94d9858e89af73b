/*
 * Calls write until nothing is left, advancing by what each call took.
 */
#include "write_fully.h"

#include <unistd.h>

#include <cerrno>

namespace zp {

bool WriteFully(int fd, const char* bytes, std::size_t length)
{
    while (length > 0) {
        const ssize_t put = ::write(fd, bytes, length);
        if (put < 0) {
            // EINTR means that nothing was written, so the same bytes are tried again.
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += put;
        length -= static_cast<std::size_t>(put);
    }
    return true;
}

}  // namespace zp
