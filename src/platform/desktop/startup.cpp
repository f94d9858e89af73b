// The run-time start-up of Zarnopicker on the desktop. As on the real
// system, the toolkit classes are opened before main and closed after it;
// the desktop host is installed first. The command line belongs to the
// program and is not looked at here.
//
// The executable is linked with main wrapped, so that the start-up's own
// code runs when main returns: the windows and the toolkit end there, in
// order, while everything they use is still alive. Left to an exit
// handler, the application would be destroyed after globals that the
// toolkit and its platform plugin made during the run.
#include <csignal>
#include <cstdio>
#include <string>
#include <unistd.h>

#include "desktop_host.h"
#include "platform/system/boot.h"
#include "platform/system/holdings.h"

extern "C" int __real_main(int argc, char** argv);
extern "C" int __wrap_main(int argc, char** argv);

namespace {

constexpr int exitClassMissing = 20;

zp::desktop::DesktopHost TheHost;

void BeforeMain()
{
    // A pick written to a pipe whose reader has gone cannot be delivered;
    // the write fails quietly instead of ending the program by a signal,
    // and the command ends with its status 0.
    std::signal(SIGPIPE, SIG_IGN);
    std::string missing;
    if (!zp::BootSystem(TheHost, &missing)) {
        std::fprintf(stderr, "Zarnopicker: the toolkit class %s is missing\n", missing.c_str());
        _exit(exitClassMissing);
    }
    TheHost.PrepareToolkit();
}

// A debug build says on standard error what the program left held; the
// model has kept count of it all along.
void ReportHeld()
{
#ifndef NDEBUG
    for (const std::string& line : zp::ProgramHoldings())
        std::fprintf(stderr, "Zarnopicker: %s\n", line.c_str());
#endif
}

void AfterMain()
{
    ReportHeld();
    TheHost.Disconnect();
    zp::HaltSystem();
}

}  // namespace

int __wrap_main(int argc, char** argv)
{
    BeforeMain();
    const int status = __real_main(argc, argv);
    AfterMain();
    return status;
}
