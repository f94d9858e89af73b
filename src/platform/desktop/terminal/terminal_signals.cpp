#include "terminal_signals.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace zp::desktop {

namespace {

constexpr char endByte = 'E';
constexpr char resizeByte = 'R';
constexpr char stopByte = 'S';
constexpr char continueByte = 'C';

// What the handlers may touch: plain data, set before they are installed.
int writeEnd = -1;
int terminalFd = -1;
termios foundModes{};
const char* resetText = nullptr;
std::size_t resetLength = 0;
volatile sig_atomic_t endAsked = 0;
struct sigaction previous[NSIG];
bool handled[NSIG];

bool AsksToEnd(int number)
{
    return number == SIGINT || number == SIGTERM || number == SIGHUP;
}

void RestoreAtOnce()
{
    ::tcsetattr(terminalFd, TCSANOW, &foundModes);
    if (resetText != nullptr) {
        ssize_t ignored = ::write(terminalFd, resetText, resetLength);
        (void)ignored;
    }
}

// The signal is raised again under the disposition it had before the
// screen started (the default one, or a sanitizer's); it is blocked while
// this handler runs and arrives as soon as the handler returns. A fault
// that returns here happens again and meets the same disposition.
void EndNow(int number)
{
    RestoreAtOnce();
    ::sigaction(number, &previous[number], nullptr);
    ::raise(number);
}

// A process that ends through a quick exit (a display broken under a
// window in the terminal) gives the terminal back as a fatal signal does.
void RestoreAtQuickExit()
{
    if (terminalFd >= 0)
        RestoreAtOnce();
}

void Tell(char byte)
{
    ssize_t ignored = ::write(writeEnd, &byte, 1);
    (void)ignored;
}

void OnSignal(int number)
{
    const int saved = errno;
    if (number == SIGWINCH) {
        Tell(resizeByte);
    } else if (number == SIGTSTP) {
        Tell(stopByte);
    } else if (number == SIGCONT) {
        Tell(continueByte);
    } else if (!AsksToEnd(number) || endAsked != 0) {
        EndNow(number);
    } else {
        endAsked = 1;
        Tell(endByte);
    }
    errno = saved;
}

// The signals whose default action ends the process and that a handler
// can catch.
std::vector<int> EndingSignals()
{
    std::vector<int> ending{SIGHUP,  SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV,
                            SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS,  SIGPOLL};
#ifdef SIGSTKFLT
    ending.push_back(SIGSTKFLT);
#endif
#ifdef SIGPWR
    ending.push_back(SIGPWR);
#endif
    for (int number = SIGRTMIN; number <= SIGRTMAX; ++number)
        ending.push_back(number);
    return ending;
}

}  // namespace

TerminalSignals::TerminalSignals(int terminal, const termios& found)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    static const bool registered = std::at_quick_exit(RestoreAtQuickExit) == 0;
    (void)registered;
    readEnd_ = ends[0];
    writeEnd = ends[1];
    terminalFd = terminal;
    foundModes = found;
    endAsked = 0;
    std::vector<int> caught = EndingSignals();
    caught.insert(caught.end(), {SIGWINCH, SIGTSTP, SIGCONT});
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (int number : caught)
        sigaddset(&action.sa_mask, number);
    action.sa_flags = SA_RESTART;
    for (int number : caught) {
        handled[number] = false;
        if (::sigaction(number, nullptr, &previous[number]) != 0 || previous[number].sa_handler == SIG_IGN)
            continue;
        handled[number] = ::sigaction(number, &action, nullptr) == 0;
    }
}

TerminalSignals::~TerminalSignals()
{
    if (readEnd_ < 0)
        return;
    for (int number = 1; number < NSIG; ++number) {
        if (handled[number])
            ::sigaction(number, &previous[number], nullptr);
        handled[number] = false;
    }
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
        for (ssize_t i = 0; i < count; ++i) {
            switch (bytes[i]) {
            case endByte: taken.push_back(TerminalSignal::End); break;
            case stopByte: taken.push_back(TerminalSignal::Stop); break;
            case continueByte: taken.push_back(TerminalSignal::Continue); break;
            default: taken.push_back(TerminalSignal::Resize); break;
            }
        }
    }
}

// The stop signal is sent with its own disposition, so that it stops;
// the handler is back once the process goes on.
bool TerminalSignals::CanStop() const
{
    return handled[SIGTSTP];
}

void TerminalSignals::StopGroup()
{
    if (!CanStop())
        return;
    struct sigaction handler = {};
    struct sigaction stop = {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    ::sigaction(SIGTSTP, &stop, &handler);
    ::kill(0, SIGTSTP);
    ::sigaction(SIGTSTP, &handler, nullptr);
}

}  // namespace zp::desktop
