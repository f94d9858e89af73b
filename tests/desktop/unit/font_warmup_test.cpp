// The font configuration loads on a thread of its own while the desktop's
// library loads, and that thread reads the environment: a change to it
// then (a new variable moves the whole table) can pull the table from
// under the reader. So the host makes every change before the loader starts, and the
// dock's start, which comes before the toolkit's, changes nothing. A test
// program of its own: every other desktop test decides the session bus
// and silences the toolkit before its first test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/desktop/desktop_host.h"
#include "platform/desktop/qt_session.h"

extern char** environ;

namespace {

std::vector<std::string> Environment()
{
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry)
        entries.emplace_back(*entry);
    return entries;
}

TEST(FontWarmup, NothingChangesTheEnvironmentWhileTheFontsLoad)
{
    ::setenv("DISPLAY", ":0", 1);
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    zp::desktop::DesktopHost host;
    host.PrepareToolkit();
    char** const table = environ;
    const std::vector<std::string> entries = Environment();

    host.PublishApplication(1);
    zp::desktop::SilenceQt();

    EXPECT_EQ(environ, table) << "the environment's table moved";
    EXPECT_EQ(Environment(), entries);
    host.Disconnect();
}

}  // namespace
