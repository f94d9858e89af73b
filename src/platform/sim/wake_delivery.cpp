// Playing the timeline: each event of a wake line is handed to the system
// model, after checking that it can happen in the state the program is in.
#include <type_traits>

#include "platform/system/application_registry.h"
#include "platform/system/screens.h"
#include "platform/system/window_input_queue.h"
#include "sim_host.h"

namespace zp::sim {
namespace {

// True when the action holds one of the listed kinds.
template <typename... Kinds>
bool IsOneOf(const EventAction& action) {
    return (std::holds_alternative<Kinds>(action) || ...);
}

// The node is chosen apart from the index, so a release can report index 3 while carrying the
// entry at position 5, or no node at all.
struct Node* SelectedNode(WindowObject& window, const SelectEvent& select) {
    switch (select.node) {
        case SelectEvent::NodeChoice::AtIndex: return ShownNode(window, select.index);
        case SelectEvent::NodeChoice::AtPosition: return ShownNode(window, select.position);
        case SelectEvent::NodeChoice::None: return nullptr;
        case SelectEvent::NodeChoice::Textless: return TextlessNode(window);
    }
    return nullptr;
}

}  // namespace

bool SimHost::DeliverNextWake() {
    // The caller must have checked that a wake is left. The position moves on first, so the
    // journal counts from 1: timeline[0] is noted as wake 1.
    const Wake& wake = scenario_.timeline[nextWake_++];
    std::string line = "# wake " + std::to_string(nextWake_) + ":";
    for (std::size_t i = 0; i < wake.events.size(); ++i) line += (i == 0 ? " " : "; ") + wake.events[i].text;
    // Written before delivery, so that notes made by the events, such as a dropped dock message,
    // follow their wake line.
    Journal(line);
    bool signalled = false;
    // Deliver stands left of the || so that it runs for every event; the other way round, the
    // first signal would keep the later events from being delivered.
    for (const Event& event : wake.events) signalled = Deliver(event) || signalled;
    return signalled;
}

bool SimHost::Deliver(const Event& event) {
    const EventAction& action = event.action;
    if (const auto* dock = std::get_if<DockEvent>(&action)) return DeliverDock(dock->type, event.text);
    if (IsOneOf<ScreenCloseEvent, ScreenFrontEvent>(action)) return DeliverScreenEvent(action, event.text);
    if (std::holds_alternative<AboutCloseEvent>(action)) {
        if (!requesterOpen_) Stop(ExitScenarioFault, "about-close: no About requester is open");
        // RunRequester sees the cleared flag once this wake is done; no signal is involved, hence
        // false.
        requesterOpen_ = false;
        return false;
    }
    return DeliverWindowEvent(action, event.text);
}

WindowObject& SimHost::OpenWindowFor(const std::string& text) {
    WindowObject* window = LiveWindowObject();
    if (!window) Stop(ExitScenarioFault, text + ": the program has no window object");
    if (!WindowShown(*window)) Stop(ExitScenarioFault, text + ": no window is open");
    return *window;
}

bool SimHost::DeliverWindowEvent(const EventAction& action, const std::string& text) {
    // Handled ahead of OpenWindowFor, which would stop the run here if the window is hidden while
    // its icon is shown.
    if (std::holds_alternative<UniconifyEvent>(action)) {
        WindowObject* window = LiveWindowObject();
        if (!window || !IconShown(*window)) Stop(ExitScenarioFault, text + ": the window is not iconified");
        PostUniconify(*window);
        return true;
    }
    WindowObject& window = OpenWindowFor(text);
    // The branches are chosen at compile time because each kind has different fields. Kinds
    // without a branch do nothing here; Deliver and the check above have already dealt with them.
    std::visit(
        [&](const auto& event) {
            using Kind = std::decay_t<decltype(event)>;
            if constexpr (std::is_same_v<Kind, SelectEvent>)
                PostListRelease(window, ListRelease{event.index, SelectedNode(window, event), event.relEvent});
            else if constexpr (std::is_same_v<Kind, GadgetEvent>)
                PostGadgetUp(window, event.id);
            else if constexpr (std::is_same_v<Kind, RawKeyEvent>)
                PostRawKey(window, event.code);
            else if constexpr (std::is_same_v<Kind, CloseEvent>)
                PostCloseWindow(window);
            else if constexpr (std::is_same_v<Kind, IconifyEvent>)
                PostIconify(window);
            else if constexpr (std::is_same_v<Kind, MenuEvent>)
                PostMenuPick(window, event.codes);
        },
        action);
    return true;
}

bool SimHost::DeliverDock(ULONG type, const std::string& text) {
    // Nobody can send a message to a program that is not registered.
    if (!ApplicationRegistered()) {
        Journal("# dropped: " + text + " (the program is not registered)");
        // A dropped message sets no signal, so by itself it does not end a wait.
        return false;
    }
    // The type is captured by value because the reply may come after this call has returned; the
    // host has to live until then.
    PostDockMessage(type, [this, type] { Journal("# reply: dock " + std::to_string(type)); });
    return true;
}

bool SimHost::DeliverScreenEvent(const EventAction& action, const std::string& text) {
    // Deliver passes only the two screen kinds, so whatever is not a close is a front event;
    // std::get would throw on another kind.
    const std::string& name = std::holds_alternative<ScreenCloseEvent>(action)
                                  ? std::get<ScreenCloseEvent>(action).name
                                  : std::get<ScreenFrontEvent>(action).name;
    ScreenRecord* screen = FindScreen(name);
    if (!screen) Stop(ExitScenarioFault, text + ": there is no open screen \"" + name + "\"");
    if (std::holds_alternative<ScreenFrontEvent>(action)) {
        SetFrontScreen(*screen);
        // Neither screen event counts as a signal, so a waiting program sleeps on through a wake
        // that holds nothing else.
        return false;
    }
    // A refused close means the scenario asks for something impossible, so the run ends with the
    // scenario fault status.
    if (!CloseScreen(*screen)) Stop(ExitScenarioFault, text + ": a window is open on that screen");
    return false;
}

}  // namespace zp::sim
