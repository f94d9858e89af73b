// The signals the terminal screen takes while it is shown: each comes to
// the event loop as what it asks, one that was ignored stays ignored, and
// every disposition is put back as it was when the screen stops.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "platform/desktop/terminal/terminal_signals.h"

namespace zp::desktop::test {
namespace {

void Marker(int)
{
}

struct Disposition {
    void (*handler)(int) = SIG_DFL;
    int flags = 0;
};

Disposition Now(int number)
{
    struct sigaction now = {};
    sigaction(number, nullptr, &now);
    return {now.sa_handler, now.sa_flags};
}

void Set(int number, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(number, &action, nullptr);
}

// Each signal the screen cares about, with the disposition the process
// had before: a handler of its own, the default, or ignored.
class SignalsBefore : public ::testing::Test {
protected:
    struct Before {
        int number;
        void (*handler)(int);
    };

    void SetUp() override
    {
        for (const Before& before : befores)
            Set(before.number, before.handler);
    }

    void TearDown() override
    {
        for (const Before& before : befores)
            Set(before.number, SIG_DFL);
    }

    const std::vector<Before> befores = {
        {SIGINT, Marker},    {SIGTERM, SIG_DFL}, {SIGHUP, SIG_IGN},  {SIGUSR1, Marker},
        {SIGWINCH, SIG_DFL}, {SIGTSTP, Marker},  {SIGCONT, SIG_DFL}, {SIGQUIT, SIG_IGN},
    };
    const termios modes{};
};

TEST_F(SignalsBefore, EachIsTakenWhileTheScreenIsUpAndPutBackAfter)
{
    {
        TerminalSignals signals(-1, modes);
        ASSERT_TRUE(signals.Installed());
        for (const Before& before : befores) {
            SCOPED_TRACE(before.number);
            if (before.handler == SIG_IGN)
                EXPECT_EQ(Now(before.number).handler, SIG_IGN) << "an ignored signal stays ignored";
            else
                EXPECT_NE(Now(before.number).handler, before.handler) << "the screen does not take the signal";
        }
    }
    for (const Before& before : befores) {
        SCOPED_TRACE(before.number);
        EXPECT_EQ(Now(before.number).handler, before.handler) << "not put back when the screen stopped";
    }
}

TEST_F(SignalsBefore, EachComesToTheEventLoopAsWhatItAsks)
{
    TerminalSignals signals(-1, modes);
    ASSERT_TRUE(signals.Installed());
    EXPECT_TRUE(signals.Take().empty());
    for (int number : {SIGWINCH, SIGTSTP, SIGCONT, SIGINT})
        raise(number);
    const std::vector<TerminalSignal> expected = {TerminalSignal::Resize, TerminalSignal::Stop,
                                                  TerminalSignal::Continue, TerminalSignal::End};
    EXPECT_EQ(signals.Take(), expected);
    EXPECT_TRUE(signals.Take().empty());
}

// Started from a shell without job control, which ignores the stop
// signal, the picker does not stop on Ctrl+Z either.
TEST(TerminalSignals, OnlyAProcessThatMayStopStops)
{
    const termios modes{};
    for (void (*before)(int) : {SIG_IGN, SIG_DFL, Marker}) {
        Set(SIGTSTP, before);
        {
            TerminalSignals signals(-1, modes);
            EXPECT_EQ(signals.CanStop(), before != SIG_IGN);
        }
        EXPECT_EQ(Now(SIGTSTP).handler, before);
    }
    Set(SIGTSTP, SIG_DFL);
}

// A process that ends through a quick exit while the screen is up (a
// display broken under a window in the terminal) gives the terminal back
// as a fatal signal does; once the screen has stopped, it writes nothing.
TEST(TerminalSignals, AQuickExitTakesTheScreenDownWhileItIsUp)
{
    for (const bool up : {true, false}) {
        SCOPED_TRACE(up ? "the screen up" : "the screen stopped");
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ends[0]);
            auto signals = std::make_unique<TerminalSignals>(ends[1], termios{});
            signals->SetReset("taken down");
            if (!up)
                signals.reset();
            std::quick_exit(0);
        }
        close(ends[1]);
        std::string written;
        char buffer[64];
        ssize_t length;
        while ((length = read(ends[0], buffer, sizeof buffer)) > 0)
            written.append(buffer, static_cast<std::size_t>(length));
        close(ends[0]);
        int status = -1;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        EXPECT_EQ(written, up ? "taken down" : "");
    }
}

}  // namespace
}  // namespace zp::desktop::test
