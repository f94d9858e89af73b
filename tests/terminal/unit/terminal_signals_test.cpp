// The signals the terminal screen takes while it is shown: each comes to
// the event loop as what it asks, one that was ignored stays ignored, and
// every disposition is put back as it was when the screen stops.
#include <gtest/gtest.h>

#include <csignal>
#include <termios.h>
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

}  // namespace
}  // namespace zp::desktop::test
