// A scenario: everything the simulated system plays instead of a user and
// a desktop (see docs/scenario.md). Parsing is pure: text in, a Scenario or
// an error naming the line out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/exec.h"
#include "platform/system/host.h"
#include "platform/system/screens.h"

namespace zp::sim {

// A release on the list browser.
struct SelectEvent {
    enum class NodeChoice {
        AtIndex,     // the entry at the selected index, if there is one
        AtPosition,  // the entry at `position`
        None,        // no node
        Textless,    // a node that carries no text
    };
    LONG index = 0;
    NodeChoice node = NodeChoice::AtIndex;
    long position = 0;
    ULONG relEvent = 1;  // LBRE_NORMAL
};
struct GadgetEvent {
    UWORD id = 0;
};
struct RawKeyEvent {
    UWORD code = 0;
};
struct CloseEvent {};
struct IconifyEvent {};
struct UniconifyEvent {};
struct MenuEvent {
    std::vector<UWORD> codes;  // empty: the menu was opened and nothing picked
};
struct DockEvent {
    ULONG type = 0;
};
struct AboutCloseEvent {};
struct ScreenCloseEvent {
    std::string name;
};
struct ScreenFrontEvent {
    std::string name;
};

using EventAction = std::variant<SelectEvent, GadgetEvent, RawKeyEvent, CloseEvent, IconifyEvent, UniconifyEvent,
                                 MenuEvent, DockEvent, AboutCloseEvent, ScreenCloseEvent, ScreenFrontEvent>;

struct Event {
    EventAction action;
    std::string text;  // as written, for the journal
};

// One wake-up: its events are delivered together.
struct Wake {
    std::vector<Event> events;
    std::size_t line = 0;
};

struct PlannedFault {
    bool any = false;  // counts acquisitions of every kind
    Acquisition kind = Acquisition::Library;
    std::optional<std::string> detail;
    unsigned long ordinal = 1;
    bool onward = false;  // every later acquisition it counts fails too
    std::string text;     // the directive as written
};

struct Scenario {
    std::optional<std::string> journalPath;
    std::vector<std::string> screens{std::string(defaultScreenName)};
    std::size_t frontScreen = 0;
    // The size of each screen that names one; the others have the model's default.
    std::map<std::string, std::pair<long, long>, std::less<>> screenSizes;
    std::map<std::string, unsigned, std::less<>> libraryVersions;
    std::set<std::string, std::less<>> missingLibraries;
    std::set<std::string, std::less<>> missingInterfaces;  // by library name
    std::set<std::string, std::less<>> missingClasses;
    bool hasCatalog = false;
    std::map<long, std::string> catalogTexts;
    std::uint32_t appID = 1;
    bool registrationHasPort = true;
    std::vector<ULONG> queuedDock;
    std::vector<PlannedFault> faults;
    std::vector<Wake> timeline;
};

// The version every library has unless the scenario says otherwise.
inline constexpr unsigned DefaultLibraryVersion = 52;

struct ParseResult {
    std::optional<Scenario> scenario;
    std::string error;  // "line N: ..." when scenario is empty
};

ParseResult ParseScenario(std::string_view text);

}  // namespace zp::sim
