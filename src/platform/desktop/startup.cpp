// The run-time start-up of Zarnopicker on the desktop. As on the real
// system, the toolkit classes are opened before main and closed after it;
// the desktop host is installed first, and after main the windows and the
// toolkit go away before the process ends. The command line belongs to
// the program and is not looked at here.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "desktop_host.h"
#include "platform/system/events.h"

namespace {

constexpr int exitClassMissing = 20;

zp::desktop::DesktopHost TheHost;

void AfterMain()
{
    zp::CloseToolkitClasses();
    TheHost.Disconnect();
    zp::InstallHost(nullptr);
}

struct StartUp {
    StartUp()
    {
        // A pick written to a pipe whose reader has gone cannot be
        // delivered; the write fails quietly instead of ending the program
        // by a signal, and the command ends with its status 0.
        std::signal(SIGPIPE, SIG_IGN);
        zp::InstallHost(&TheHost);
        std::string missing;
        if (!zp::OpenToolkitClasses(&missing)) {
            std::fprintf(stderr, "Zarnopicker: the toolkit class %s is missing\n", missing.c_str());
            _exit(exitClassMissing);
        }
        // What the exit handler reaches must be built before the handler is
        // registered, so that it outlives it.
        (void)zp::OutstandingAcquisitions();
        std::atexit(AfterMain);
    }
};

StartUp TheStartUp;

}  // namespace
