// Making a simulated system from scenario text: the host with its journal,
// and the model booted for it with the scenario's screens. The start-up of
// Zarnopicker-sim uses it, and so can tests that run the model in-process.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "sim_host.h"

namespace zp::sim {

// Parses the text and opens its journal; empty with the reason in *error.
std::unique_ptr<SimHost> MakeSimHost(std::string_view scenarioText, std::string* error);

// Boots the model for the host as the start-up of Zarnopicker-sim does:
// no fault counts the toolkit classes it opens, and the scenario's screens
// are added after them, its front screen brought to the front. False, with
// the class named in *missing, when the scenario lacks one. HaltSystem
// (platform/system/boot.h) is the way back.
bool BootSimSystem(SimHost& host, std::string* missing);

// A simulated host installed for the length of a scope on the model as it
// stands, with the scenario's screens that are not open yet, for tests of
// the host itself. Throws std::invalid_argument when the scenario cannot
// be read.
class ScopedSimHost {
public:
    explicit ScopedSimHost(std::string_view scenarioText);
    ~ScopedSimHost();
    ScopedSimHost(const ScopedSimHost&) = delete;
    ScopedSimHost& operator=(const ScopedSimHost&) = delete;

    SimHost& Host() { return *host_; }

private:
    std::unique_ptr<SimHost> host_;
};

}  // namespace zp::sim
