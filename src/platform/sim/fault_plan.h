// Which acquisitions fail: every acquisition is counted overall, per kind
// and per kind and detail, and a planned fault fires when its count comes.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "scenario.h"

namespace zp::sim {

class FaultPlan {
public:
    explicit FaultPlan(std::vector<PlannedFault> faults);

    // Counts one acquisition. When a planned fault fires on it, returns
    // the note for the journal ("memory 6 (#3)").
    std::optional<std::string> Count(Acquisition what, std::string_view detail);

    bool AnyPlanned() const { return !faults_.empty(); }
    bool AnyReached() const;
    // The directives of the planned faults that have not fired.
    std::vector<std::string> Unreached() const;
    unsigned long Total() const { return total_; }

private:
    struct Planned {
        PlannedFault fault;
        bool reached = false;
    };
    std::vector<Planned> faults_;
    unsigned long total_ = 0;
    std::map<Acquisition, unsigned long> perKind_;
    std::map<std::pair<Acquisition, std::string>, unsigned long, std::less<>> perDetail_;
};

}  // namespace zp::sim
