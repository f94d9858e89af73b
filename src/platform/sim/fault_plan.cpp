#include "fault_plan.h"

#include <utility>

namespace zp::sim {
namespace {

// Whether a planned fault counts this acquisition.
bool Matches(const PlannedFault& fault, Acquisition what, std::string_view detail) {
    if (fault.any) return true;
    if (fault.kind != what) return false;
    return !fault.detail || *fault.detail == detail;
}

}  // namespace

FaultPlan::FaultPlan(std::vector<PlannedFault> faults) {
    for (PlannedFault& fault : faults) faults_.push_back(Planned{std::move(fault)});
}

std::optional<std::string> FaultPlan::Count(Acquisition what, std::string_view detail) {
    ++total_;
    bool fires = false;
    unsigned long ordinal = 0;
    for (Planned& planned : faults_) {
        if (planned.reached || !Matches(planned.fault, what, detail)) continue;
        if (++planned.seen != planned.fault.ordinal) continue;
        planned.reached = true;
        if (!fires) ordinal = planned.fault.ordinal;
        fires = true;
    }
    if (!fires) return std::nullopt;
    std::string note = AcquisitionName(what);
    if (!detail.empty()) note += ' ' + std::string(detail);
    return note + " (#" + std::to_string(ordinal) + ")";
}

bool FaultPlan::AnyReached() const {
    for (const Planned& planned : faults_)
        if (planned.reached) return true;
    return false;
}

std::vector<std::string> FaultPlan::Unreached() const {
    std::vector<std::string> texts;
    for (const Planned& planned : faults_)
        if (!planned.reached) texts.push_back(planned.fault.text);
    return texts;
}

}  // namespace zp::sim
