#include "terminal_signals.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace zp::desktop {

namespace {

constexpr std::array<int, 4> caught{SIGINT, SIGTERM, SIGHUP, SIGWINCH};
constexpr char endByte = 'E';
constexpr char resizeByte = 'R';

// What the handlers may touch: plain data, set before they are installed.
int writeEnd = -1;
int terminalFd = -1;
termios foundModes{};
const char* resetText = nullptr;
std::size_t resetLength = 0;
volatile sig_atomic_t endAsked = 0;
struct sigaction previous[caught.size()];

void RestoreAtOnce()
{
    ::tcsetattr(terminalFd, TCSANOW, &foundModes);
    if (resetText != nullptr) {
        ssize_t ignored = ::write(terminalFd, resetText, resetLength);
        (void)ignored;
    }
}

void OnSignal(int number)
{
    const int saved = errno;
    if (number == SIGWINCH) {
        ssize_t ignored = ::write(writeEnd, &resizeByte, 1);
        (void)ignored;
    } else if (endAsked != 0) {
        RestoreAtOnce();
        ::signal(number, SIG_DFL);
        ::raise(number);
    } else {
        endAsked = 1;
        ssize_t ignored = ::write(writeEnd, &endByte, 1);
        (void)ignored;
    }
    errno = saved;
}

}  // namespace

TerminalSignals::TerminalSignals(int terminal, const termios& found)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    readEnd_ = ends[0];
    writeEnd = ends[1];
    terminalFd = terminal;
    foundModes = found;
    endAsked = 0;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (int number : caught)
        sigaddset(&action.sa_mask, number);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < caught.size(); ++i)
        ::sigaction(caught[i], &action, &previous[i]);
}

TerminalSignals::~TerminalSignals()
{
    if (readEnd_ < 0)
        return;
    for (std::size_t i = 0; i < caught.size(); ++i)
        ::sigaction(caught[i], &previous[i], nullptr);
    ::close(writeEnd);
    ::close(readEnd_);
    writeEnd = -1;
    terminalFd = -1;
    resetText = nullptr;
    resetLength = 0;
}

void TerminalSignals::SetReset(std::string reset)
{
    resetLength = 0;
    reset_ = std::move(reset);
    resetText = reset_.c_str();
    resetLength = reset_.size();
}

std::vector<TerminalSignal> TerminalSignals::Take()
{
    std::vector<TerminalSignal> taken;
    char bytes[64];
    for (;;) {
        const ssize_t count = ::read(readEnd_, bytes, sizeof bytes);
        if (count <= 0)
            return taken;
        for (ssize_t i = 0; i < count; ++i)
            taken.push_back(bytes[i] == endByte ? TerminalSignal::End : TerminalSignal::Resize);
    }
}

}  // namespace zp::desktop
