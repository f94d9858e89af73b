// The run-time start-up of Zarnopicker-sim. As on the real system, the
// toolkit classes are opened before main and closed after it; around them
// the simulated system is made from the scenario named by the environment,
// and after main the ledger decides the exit status. The command line is
// the program's own and is not looked at here.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include "platform/system/events.h"
#include "sim_setup.h"

namespace {

using zp::sim::SimHost;

std::unique_ptr<SimHost> TheHost;

[[noreturn]] void Refuse(const std::string& why) {
    std::fprintf(stderr, "Zarnopicker-sim: %s\n", why.c_str());
    std::fflush(stdout);
    _exit(zp::sim::ExitScenarioFault);
}

std::string ScenarioText(const char* path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) Refuse(std::string("cannot read the scenario ") + path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void AfterMain() {
    TheHost->SetCounting(false);
    zp::CloseToolkitClasses();
    TheHost->ReportFaults();
    if (TheHost->ReportLedger(zp::OutstandingAcquisitions())) return;
    std::fflush(stdout);
    _exit(zp::sim::ExitLedgerBreach);
}

struct StartUp {
    StartUp() {
        const char* path = std::getenv("ZARNOPICKER_SCENARIO");
        bool named = path && *path;
        std::string error;
        TheHost = zp::sim::MakeSimHost(named ? ScenarioText(path) : std::string(), &error);
        if (!TheHost) Refuse(std::string(named ? path : "scenario") + ": " + error);
        zp::sim::InstallSimHost(*TheHost);

        TheHost->SetCounting(false);
        std::string missing;
        if (!zp::OpenToolkitClasses(&missing))
            TheHost->Stop(zp::sim::ExitClassMissing, missing + " is missing; the program cannot start");
        TheHost->SetCounting(true);

        // The exit handler reads the ledger, so the ledger must be built
        // before the handler is registered in order to outlive it.
        (void)zp::OutstandingAcquisitions();
        std::atexit(AfterMain);
    }
};

StartUp TheStartUp;

}  // namespace
