// Which acquisitions fail: each planned fault counts the acquisitions it
// names (all of them, one kind, or one kind with one detail) and fires
// when its count comes; an onward fault goes on firing from then on.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scenario.h"

namespace zp::sim {

class FaultPlan {
public:
    explicit FaultPlan(std::vector<PlannedFault> faults);

    // Counts one acquisition. When a planned fault fires on it, returns
    // the note for the journal ("memory 6 (#3)", "memory 7 (#3 onward)").
    std::optional<std::string> Count(Acquisition what, std::string_view detail);

    bool AnyPlanned() const { return !faults_.empty(); }
    bool AnyReached() const;
    // The directives of the planned faults that have not fired.
    std::vector<std::string> Unreached() const;
    unsigned long Total() const { return total_; }

private:
    struct Planned {
        PlannedFault fault;
        unsigned long seen = 0;                             // acquisitions of the kind this fault counts
        std::optional<Acquisition> firedOn = std::nullopt;  // set once the fault has fired
    };
    static bool Fires(Planned& planned, Acquisition what, std::string_view detail);

    std::vector<Planned> faults_;
    unsigned long total_ = 0;
};

}  // namespace zp::sim
