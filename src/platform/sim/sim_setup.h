// Making a simulated system from scenario text: the host with its journal,
// installed as the model's host, and the scenario's screens added. The
// start-up of Zarnopicker-sim uses it, and so can tests that run the model
// in-process.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "sim_host.h"

namespace zp::sim {

// Parses the text and opens its journal; empty with the reason in *error.
std::unique_ptr<SimHost> MakeSimHost(std::string_view scenarioText, std::string* error);

// Installs the host and adds the scenario's screens that are not open yet,
// bringing the scenario's front screen to the front.
void InstallSimHost(SimHost& host);

// A simulated system for the length of a scope, for in-process tests.
// Throws std::invalid_argument when the scenario cannot be read.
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
