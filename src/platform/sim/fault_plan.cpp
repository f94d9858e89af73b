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

// Once an onward fault has fired, every later acquisition it counts fails;
// `any` then counts only the kind it fired on, as a system that has run out
// of one thing goes on lacking it.
bool FaultPlan::Fires(Planned& planned, Acquisition what, std::string_view detail) {
    if (!Matches(planned.fault, what, detail)) return false;
    if (planned.firedOn) return planned.fault.onward && what == *planned.firedOn;
    if (++planned.seen != planned.fault.ordinal) return false;
    planned.firedOn = what;
    return true;
}

std::optional<std::string> FaultPlan::Count(Acquisition what, std::string_view detail) {
    ++total_;
    const Planned* fired = nullptr;
    for (Planned& planned : faults_)
        if (Fires(planned, what, detail) && !fired) fired = &planned;
    if (!fired) return std::nullopt;
    std::string note = AcquisitionName(what);
    if (!detail.empty()) note += ' ' + std::string(detail);
    note += " (#" + std::to_string(fired->fault.ordinal);
    if (fired->fault.onward) note += " onward";
    return note + ")";
}

bool FaultPlan::AnyReached() const {
    for (const Planned& planned : faults_)
        if (planned.firedOn) return true;
    return false;
}

std::vector<std::string> FaultPlan::Unreached() const {
    std::vector<std::string> texts;
    for (const Planned& planned : faults_)
        if (!planned.firedOn) texts.push_back(planned.fault.text);
    return texts;
}

}  // namespace zp::sim
