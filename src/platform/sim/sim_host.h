// The simulated host: answers the system model from a scenario, plays the
// scenario's timeline whenever the program waits, and keeps the journal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fault_plan.h"
#include "journal_file.h"
#include "platform/system/host.h"
#include "scenario.h"

namespace zp::sim {

// Exit statuses of a run that the simulated system ends itself.
inline constexpr int ExitScenarioFault = 2;
inline constexpr int ExitTimelineEmpty = 3;
inline constexpr int ExitLedgerBreach = 4;
inline constexpr int ExitClassMissing = 20;

class SimHost final : public Host {
public:
    SimHost(Scenario scenario, JournalFile journal);

    bool HasLibrary(std::string_view name, unsigned version) override;
    bool HasInterface(std::string_view library, std::string_view interface) override;
    bool HasClass(std::string_view name) override;
    bool Fails(Acquisition what, std::string_view detail) override;
    // $TMPDIR where it is set, as a test run sets it.
    std::string SpoolDirectory() override;
    std::optional<std::map<long, std::string>> LoadCatalog(std::string_view name,
                                                           std::string_view builtInLanguage) override;
    std::uint32_t ApplicationID() override { return scenario_.appID; }
    bool RegistrationHasPort() override { return scenario_.registrationHasPort; }
    bool ShowWindow(WindowObject& window) override;
    void HideWindow(WindowObject& window) override;
    bool ShowIcon(WindowObject& window) override;
    void HideIcon(WindowObject& window) override;
    unsigned RunRequester(RequesterObject& requester, WindowObject* parent) override;
    void WaitForSignals(std::uint32_t mask) override;
    void Journal(std::string_view line) override;
    bool KeepsJournal() const override { return journal_.Keeps(); }
    void Breach(std::string_view what) override;

    // What the start-up acquires for the program before main starts (the
    // toolkit classes) is not the program's, so no fault counts it.
    void SetCounting(bool on) { counting_ = on; }

    // The end of a run. The faults note tells a fault sweep when it has
    // passed the last acquisition; the ledger report returns true when clean.
    void ReportFaults();
    bool ReportLedger(const std::vector<std::string>& outstanding);

    // Ends the process at once with a diagnostic, keeping what the program
    // wrote on standard output.
    [[noreturn]] void Stop(int status, const std::string& why);

    const Scenario& GetScenario() const { return scenario_; }
    const std::vector<std::string>& Breaches() const { return breaches_; }
    std::size_t WakesLeft() const { return scenario_.timeline.size() - nextWake_; }
    bool WindowShown(const WindowObject& window) const;
    bool IconShown(const WindowObject& window) const;

private:
    struct Shown {
        bool window = false;
        bool icon = false;
    };

    // Delivers the next wake line; true when one of its events set a
    // signal on the program's task.
    bool DeliverNextWake();
    bool Deliver(const Event& event);
    bool DeliverWindowEvent(const EventAction& action, const std::string& text);
    bool DeliverDock(ULONG type, const std::string& text);
    bool DeliverScreenEvent(const EventAction& action, const std::string& text);
    // Puts the queued dock messages at the application port once it exists;
    // on the last chance they are dropped if it does not.
    void DeliverQueuedDock(bool lastChance);
    WindowObject& OpenWindowFor(const std::string& text);

    Scenario scenario_;
    JournalFile journal_;
    FaultPlan faults_;
    bool counting_ = true;
    bool queuedDockDelivered_ = false;
    bool requesterOpen_ = false;
    std::size_t nextWake_ = 0;
    std::map<const WindowObject*, Shown> shown_;
    std::vector<std::string> breaches_;
};

}  // namespace zp::sim
