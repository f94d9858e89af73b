// The run-time start-up of Zarnopicker-sim. As on the real system, the
// toolkit classes are opened before main and closed after it; around them
// the simulated system is made from the scenario named by the environment,
// and after main the ledger decides the exit status. The command line is
// the program's own and is not looked at here.
//
// The executable is linked with main wrapped, so that the start-up's own
// code runs when main returns, while the model it reads and halts is
// still alive; an exit handler would run after some of it had gone.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include "platform/system/boot.h"
#include "platform/system/holdings.h"
#include "sim_setup.h"

extern "C" int __real_main(int argc, char** argv);
extern "C" int __wrap_main(int argc, char** argv);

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

void BeforeMain() {
    const char* path = std::getenv("ZARNOPICKER_SCENARIO");
    bool named = path && *path;
    std::string error;
    TheHost = zp::sim::MakeSimHost(named ? ScenarioText(path) : std::string(), &error);
    if (!TheHost) Refuse(std::string(named ? path : "scenario") + ": " + error);
    std::string missing;
    if (!zp::sim::BootSimSystem(*TheHost, &missing))
        TheHost->Stop(zp::sim::ExitClassMissing, missing + " is missing; the program cannot start");
}

void AfterMain() {
    TheHost->ReportFaults();
    const bool clean = TheHost->ReportLedger(zp::ProgramHoldings());
    zp::HaltSystem();
    if (clean) return;
    std::fflush(stdout);
    _exit(zp::sim::ExitLedgerBreach);
}

}  // namespace

int __wrap_main(int argc, char** argv) {
    BeforeMain();
    const int status = __real_main(argc, argv);
    AfterMain();
    return status;
}
