/*
 * Points descriptor 1 at an anonymous memory file and keeps a duplicate of the terminal, then on
 * release puts the duplicate back and copies the file to it. A negative held_ means nothing is
 * held, whether holding never started or has ended.
 */
#include "terminal_held_output.h"

#include <cerrno>
#include <cstdio>
#include <sys/mman.h>
#include <termios.h>
#include <unistd.h>

#include "platform/system/write_fully.h"

namespace zp::desktop {

namespace {

// /dev/tty names no device of its own, so the terminal is recognised by
// the session it belongs to.
bool IsControllingTerminal(int fd)
{
    return ::isatty(fd) == 1 && ::tcgetsid(fd) == ::getsid(0);
}

void CopyAll(int from, int to)
{
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(from, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0 || !WriteFully(to, buffer, static_cast<std::size_t>(count)))
            return;
    }
}

}  // namespace

HeldOutput::HeldOutput()
{
    if (!IsControllingTerminal(STDOUT_FILENO))
        return;
    std::fflush(stdout);
    const int held = ::memfd_create("Zarnopicker output", MFD_CLOEXEC);
    if (held < 0)
        return;
    const int output = ::dup(STDOUT_FILENO);
    if (output < 0 || ::dup2(held, STDOUT_FILENO) < 0) {
        if (output >= 0)
            ::close(output);
        ::close(held);
        return;
    }
    held_ = held;
    output_ = output;
}

HeldOutput::~HeldOutput()
{
    Release();
}

void HeldOutput::Release()
{
    if (held_ < 0)
        return;
    // Text still in stdio's buffer has to reach the memory file before descriptor 1 changes, or it
    // would come out ahead of older output.
    std::fflush(stdout);
    ::dup2(output_, STDOUT_FILENO);
    // Writing left the shared offset at the end, where a read finds nothing.
    if (::lseek(held_, 0, SEEK_SET) == 0)
        CopyAll(held_, output_);
    ::close(output_);
    ::close(held_);
    held_ = -1;
    output_ = -1;
}

}  // namespace zp::desktop
