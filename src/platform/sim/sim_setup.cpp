/*
 * Turns scenario text into a simulated system: MakeSimHost parses it and opens the journal,
 * BootSimSystem boots the model for that host and then adds the scenario's screens. ScopedSimHost
 * skips the boot and installs its host on the model as it stands.
 */
#include "sim_setup.h"

#include <stdexcept>

#include "platform/system/boot.h"
#include "platform/system/screens.h"

namespace zp::sim {

namespace {

// The screens that are not open yet are added: a host installed without a
// boot finds the model as an earlier one left it.
void AddScenarioScreens(const Scenario& scenario) {
    ScreenRecord* front = nullptr;
    for (std::size_t i = 0; i < scenario.screens.size(); ++i) {
        ScreenRecord* screen = FindScreen(scenario.screens[i]);
        if (!screen) screen = &AddPublicScreen(scenario.screens[i]);
        // A size given in the scenario is also applied to a screen that was already open; without
        // one the screen keeps what it has.
        if (auto size = scenario.screenSizes.find(scenario.screens[i]); size != scenario.screenSizes.end()) {
            screen->width = size->second.first;
            screen->height = size->second.second;
        }
        if (i == scenario.frontScreen) front = screen;
    }
    if (front) SetFrontScreen(*front);
}

}  // namespace

std::unique_ptr<SimHost> MakeSimHost(std::string_view scenarioText, std::string* error) {
    ParseResult parsed = ParseScenario(scenarioText);
    if (!parsed.scenario) {
        *error = parsed.error;
        return nullptr;
    }
    JournalFile journal;
    if (parsed.scenario->journalPath) {
        std::optional<JournalFile> opened = JournalFile::Open(*parsed.scenario->journalPath, error);
        if (!opened) return nullptr;
        journal = std::move(*opened);
    }
    return std::make_unique<SimHost>(std::move(*parsed.scenario), std::move(journal));
}

bool BootSimSystem(SimHost& host, std::string* missing) {
    host.SetCounting(false);
    const bool booted = BootSystem(host, missing);
    // Switched back on even when the boot failed.
    host.SetCounting(true);
    if (booted) AddScenarioScreens(host.GetScenario());
    return booted;
}

ScopedSimHost::ScopedSimHost(std::string_view scenarioText) {
    std::string error;
    host_ = MakeSimHost(scenarioText, &error);
    if (!host_) throw std::invalid_argument("scenario: " + error);
    InstallHost(host_.get());
    AddScenarioScreens(host_->GetScenario());
}

// This body runs before host_ is destroyed, so the host is uninstalled while it still exists.
ScopedSimHost::~ScopedSimHost() { InstallHost(nullptr); }

}  // namespace zp::sim
