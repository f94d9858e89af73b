/*
 * Answers the system model's questions from the scenario, and plays the timeline from inside the
 * two calls in which the program blocks, RunRequester and WaitForSignals. Acquisitions come
 * through Fails, which asks the fault plan and also gives queued dock messages a chance to go out.
 * The show and hide calls keep the state that later decides whether a timeline event is possible.
 * A run that cannot go on ends in Stop, which does not return.
 */
#include "sim_host.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "platform/system/application_registry.h"
#include "platform/system/journal.h"
#include "platform/system/screens.h"
#include "platform/system/window_object.h"

namespace zp::sim {
namespace {

constexpr std::string_view CatalogName = "Zarnopicker.catalog";

void Diagnose(const std::string& text) { std::fprintf(stderr, "Zarnopicker-sim: %s\n", text.c_str()); }

}  // namespace

// The fault plan is built from the member, since the parameter has been moved from by then; this
// needs scenario_ to be declared before faults_.
SimHost::SimHost(Scenario scenario, JournalFile journal)
    : scenario_(std::move(scenario)), journal_(std::move(journal)), faults_(scenario_.faults) {}

bool SimHost::HasLibrary(std::string_view name, unsigned version) {
    if (scenario_.missingLibraries.contains(name)) return false;
    auto given = scenario_.libraryVersions.find(name);
    // A library without a version of its own counts as 52: a request for 52 succeeds, one for 53
    // fails.
    unsigned present = given == scenario_.libraryVersions.end() ? DefaultLibraryVersion : given->second;
    return present >= version;
}

bool SimHost::HasInterface(std::string_view library, std::string_view interface) {
    (void)interface;
    // The set holds library names, so one entry takes away every interface of that library.
    return !scenario_.missingInterfaces.contains(library);
}

bool SimHost::HasClass(std::string_view name) { return !scenario_.missingClasses.contains(name); }

bool SimHost::Fails(Acquisition what, std::string_view detail) {
    // Every acquisition after the registration is a moment at which the
    // application port may have come to exist.
    DeliverQueuedDock(false);
    // With counting off the plan is not asked at all, so these acquisitions use up no ordinals.
    if (!counting_) return false;
    std::optional<std::string> note = faults_.Count(what, detail);
    if (!note) return false;
    Journal("# fault: " + *note);
    return true;
}

std::string SimHost::SpoolDirectory() {
    const char* dir = std::getenv("TMPDIR");
    return dir != nullptr && *dir != '\0' ? std::string(dir) : Host::SpoolDirectory();
}

std::optional<std::map<long, std::string>> SimHost::LoadCatalog(std::string_view name,
                                                                std::string_view builtInLanguage) {
    (void)builtInLanguage;  // the scenario's catalog is in the user's language, never the built-in one
    // No catalog and a catalog without texts differ: the first gives nullopt, the second an empty
    // map.
    if (!scenario_.hasCatalog || name != CatalogName) return std::nullopt;
    return scenario_.catalogTexts;
}

bool SimHost::ShowWindow(WindowObject& window) {
    shown_[&window].window = true;
    const WindowFrame& frame = window.frame;
    Journal("# window: " + std::to_string(frame.width) + "x" + std::to_string(frame.height) + " at " +
            std::to_string(frame.left) + "," + std::to_string(frame.top) + " on " +
            journal::Quote(window.ScreenName().c_str()));
    return true;
}

void SimHost::HideWindow(WindowObject& window) { shown_[&window].window = false; }

bool SimHost::ShowIcon(WindowObject& window) {
    shown_[&window].icon = true;
    return true;
}

void SimHost::HideIcon(WindowObject& window) { shown_[&window].icon = false; }

bool SimHost::WindowShown(const WindowObject& window) const {
    // A window that was never shown has no entry and counts as hidden; find adds none, unlike the
    // indexing in the show and hide calls.
    auto found = shown_.find(&window);
    return found != shown_.end() && found->second.window;
}

bool SimHost::IconShown(const WindowObject& window) const {
    auto found = shown_.find(&window);
    return found != shown_.end() && found->second.icon;
}

unsigned SimHost::RunRequester(RequesterObject& requester, WindowObject* parent) {
    (void)requester;
    (void)parent;
    requesterOpen_ = true;
    // Only an about-close event clears the flag. Signals set by other events do not end the loop,
    // and the rest of the wake that closes the requester is still delivered first.
    while (requesterOpen_) {
        if (WakesLeft() == 0) Stop(ExitTimelineEmpty, "the About requester is open and the timeline is empty");
        DeliverNextWake();
    }
    return 1;
}

void SimHost::WaitForSignals(std::uint32_t mask) {
    if (mask == 0) Stop(ExitTimelineEmpty, "the program waits on no signal at all");
    // By the first wait the ladder is done: a program that is not
    // registered now never will be, and its queued messages are dropped.
    DeliverQueuedDock(true);
    for (;;) {
        // Checked before each delivery because DeliverNextWake indexes the timeline without a
        // check of its own.
        if (WakesLeft() == 0) Stop(ExitTimelineEmpty, "the program waits and the timeline is empty");
        // A wake that sets no signal, such as one that only brings a screen to the front, does not
        // end the wait; the next one is played at once.
        if (DeliverNextWake()) return;
    }
}

void SimHost::Journal(std::string_view line) { journal_.Write(line); }

void SimHost::Breach(std::string_view what) {
    // Kept as well as journalled, so that ReportLedger denies a clean run even when nothing is
    // outstanding at the end.
    breaches_.emplace_back(what);
    Journal("# ledger: " + std::string(what));
    Diagnose("ledger: " + std::string(what));
}

void SimHost::ReportFaults() {
    if (!faults_.AnyPlanned()) return;
    if (!faults_.AnyReached()) {
        Journal("# faults: none reached");
        return;
    }
    for (const std::string& text : faults_.Unreached()) Journal("# fault not reached: " + text);
}

bool SimHost::ReportLedger(const std::vector<std::string>& outstanding) {
    for (const std::string& line : outstanding) {
        Journal("# ledger: " + line);
        Diagnose("ledger: " + line);
    }
    bool clean = outstanding.empty() && breaches_.empty();
    if (clean) Journal("# ledger: clean");
    return clean;
}

void SimHost::Stop(int status, const std::string& why) {
    Journal("# stop: " + why);
    ReportFaults();
    Diagnose(why);
    std::fflush(stdout);
    // _exit runs no destructors or exit handlers, hence the flush of standard output just before.
    _exit(status);
}

void SimHost::DeliverQueuedDock(bool lastChance) {
    if (queuedDockDelivered_ || scenario_.queuedDock.empty()) return;
    // Too early is not a failure: the messages stay queued for a later call. On the last chance
    // DeliverDock journals each one as dropped instead.
    if (!lastChance && !ApplicationRegistered()) return;
    // Set before the loop, so that a call coming back here during delivery cannot send the
    // messages twice.
    queuedDockDelivered_ = true;
    for (ULONG type : scenario_.queuedDock) {
        Journal("# queued: dock " + std::to_string(type));
        DeliverDock(type, "dock " + std::to_string(type));
    }
}

}  // namespace zp::sim
