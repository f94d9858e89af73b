#include "fault_plan.h"

namespace zp::sim {
namespace {

// The count a planned fault compares with its ordinal; 0 when this
// acquisition is not one the fault counts.
unsigned long CountFor(const PlannedFault& fault, Acquisition what, std::string_view detail,
                       unsigned long overall, unsigned long ofKind, unsigned long ofDetail) {
    if (fault.any) return overall;
    if (fault.kind != what) return 0;
    if (!fault.detail) return ofKind;
    return *fault.detail == detail ? ofDetail : 0;
}

}  // namespace

FaultPlan::FaultPlan(std::vector<PlannedFault> faults) {
    for (PlannedFault& fault : faults) faults_.push_back(Planned{std::move(fault)});
}

std::optional<std::string> FaultPlan::Count(Acquisition what, std::string_view detail) {
    unsigned long overall = ++total_;
    unsigned long ofKind = ++perKind_[what];
    unsigned long ofDetail = ++perDetail_[std::make_pair(what, std::string(detail))];
    bool fires = false;
    unsigned long ordinal = 0;
    for (Planned& planned : faults_) {
        if (planned.reached) continue;
        const PlannedFault& fault = planned.fault;
        if (CountFor(fault, what, detail, overall, ofKind, ofDetail) != fault.ordinal) continue;
        planned.reached = true;
        if (!fires) ordinal = fault.ordinal;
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
