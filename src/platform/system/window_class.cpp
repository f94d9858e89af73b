/*
 * Runs a window object through opening, iconifying and closing, and carries input from the host to
 * the program. SetUpWindowObject has to succeed first, since it takes the signal bit that every
 * post sets. The Post functions queue an event and signal the task; WindowMethod dispatches the
 * program's calls, of which WM_HANDLEINPUT takes one event off the front of the queue. Showing a
 * window adds a Window record, which closing marks invalid but keeps until ResetWindows. The
 * Intuition calls at the end find the window object through that record.
 */
#include "window_class.h"

#include <deque>

#include "host.h"
#include "journal.h"
#include "ledger.h"
#include "libraries.h"
#include "listbrowser_class.h"
#include "lists.h"
#include "menus.h"
#include "objects.h"
#include "screens.h"
#include "task_signals.h"
#include "window_input_queue.h"

namespace zp {

namespace {

// The smallest outer size at which the window's layout still fits: the
// frame, one row of the list and the button row.
constexpr long smallestWindowWidth = 100;
constexpr long smallestWindowHeight = 80;

struct State {
    std::deque<struct Window> windows;  // never shrinks: an old window record stays readable
    // Set by SetUpWindowObject and nulled when that same object is torn down; an older window
    // object does not take its place.
    WindowObject* latest = nullptr;
};

State& WindowTable()
{
    static State state;
    return state;
}

// The class bits choose the name. Only a gadget event also shows its detail bits, so gadget 3
// reads WMHI_GADGETUP|3.
std::string ResultName(std::uintptr_t result)
{
    switch (result & WMHI_CLASSMASK) {
    case WMHI_LASTMSG: return "WMHI_LASTMSG";
    case WMHI_CLOSEWINDOW: return "WMHI_CLOSEWINDOW";
    case WMHI_GADGETUP: return "WMHI_GADGETUP|" + std::to_string(result & WMHI_GADGETMASK);
    case WMHI_RAWKEY: return "WMHI_RAWKEY";
    case WMHI_MENUPICK: return "WMHI_MENUPICK";
    case WMHI_ICONIFY: return "WMHI_ICONIFY";
    case WMHI_UNICONIFY: return "WMHI_UNICONIFY";
    default: return journal::Hex(result);
    }
}

std::string Args(const Object* object, ULONG method, const std::uintptr_t* params, ULONG count)
{
    std::string args = journal::Handle(object) + ", " + journal::MethodName(method);
    for (ULONG i = 0; i < count; ++i)
        args += ", " + (params[i] == 0 ? std::string("NULL") : std::string("&code"));
    return args;
}

// Needs an open window. The record stays in the table with valid false, so a pointer the program
// still holds can be read and recognised as stale.
void CloseRecord(WindowObject& window)
{
    window.window->valid = false;
    ledger::Reclaim(window.window);
    window.window = nullptr;
}

void HideShownWindow(WindowObject& window)
{
    if (window.window == nullptr)
        return;
    // The host is called while the record is still attached, so IsOpen is true until the hiding is
    // done.
    CurrentHost().HideWindow(window);
    CloseRecord(window);
}

struct Window* Open(WindowObject& window)
{
    // Opening an open window hands back the record it already has.
    if (window.window != nullptr)
        return window.window;
    ScreenRecord* screen = FindScreen(window.ScreenName());
    if (screen == nullptr)
        return nullptr;
    // iconified is cleared only after the host has shown the window, so a failed reopening keeps
    // the icon and the next try counts as WindowReopen again.
    const Acquisition kind = window.iconified ? Acquisition::WindowReopen : Acquisition::WindowOpen;
    if (CurrentHost().Fails(kind, ""))
        return nullptr;
    // Screen and frame are set before ShowWindow, which receives the window object. They keep
    // these values if it fails, and also after a later close.
    window.screen = screen;
    window.frame = PlaceWindow(window.Width(), window.Height(), smallestWindowWidth, smallestWindowHeight,
                               screen->width, screen->height);
    if (!CurrentHost().ShowWindow(window))
        return nullptr;
    if (window.iconified) {
        CurrentHost().HideIcon(window);
        window.iconified = false;
    }
    struct Window& record = WindowTable().windows.emplace_back(Window{&window, true});
    ledger::Enter(ledger::Kind::Window, &record, "window of " + journal::Handle(&window), ledger::Duty::None);
    window.window = &record;
    window.everOpened = true;
    return &record;
}

std::uintptr_t Iconify(WindowObject& window)
{
    if (window.iconified)
        return 1;
    // The icon has to appear before the window goes: on failure the window stays as it was and the
    // program gets 0.
    if (CurrentHost().Fails(Acquisition::Iconify, "") || !CurrentHost().ShowIcon(window))
        return 0;
    HideShownWindow(window);
    window.iconified = true;
    return 1;
}

std::uintptr_t HandleInput(WindowObject& window, UWORD* code, std::string& detail)
{
    // An empty queue leaves *code and the list browser's attributes unchanged.
    if (window.input.empty())
        return WMHI_LASTMSG;
    // The event is moved out first because pop_front destroys the element.
    InputEvent event = std::move(window.input.front());
    window.input.pop_front();
    if (event.carriesRelease) {
        if (Object* browser = window.ListBrowser()) {
            // The cast through intptr_t widens with the sign, so a selection of -1 still reads as
            // -1 when the attribute is taken back as a signed number.
            browser->attributes[LISTBROWSER_Selected] =
                static_cast<std::uintptr_t>(static_cast<std::intptr_t>(event.release.selected));
            browser->attributes[LISTBROWSER_SelectedNode] = reinterpret_cast<std::uintptr_t>(event.release.node);
            browser->attributes[LISTBROWSER_RelEvent] = event.release.relEvent;
        }
    }
    // Picks are chained when the event is taken, not when it is posted, so that a later operation
    // in the queue cannot relink the items before this one is read.
    if ((event.result & WMHI_CLASSMASK) == WMHI_MENUPICK)
        ChainPicks(window.MenuStrip(), event.picks);
    if (code != nullptr)
        *code = event.code;
    detail = " (code " + journal::Hex(event.code) + ")";
    return event.result;
}

WindowObject* WindowOf(Object* object, std::string_view call)
{
    // The class check is what makes the downcast below valid; an object of another class gives
    // null.
    if (UsableObject(object, call) == nullptr || object->objectClass != ObjectClass::Window)
        return nullptr;
    return static_cast<WindowObject*>(object);
}

// The window object behind a window record; null after a report when the
// record is no longer the window's.
WindowObject* OwnerOf(struct Window* window, std::string_view call)
{
    if (window == nullptr || !ledger::Use(ledger::Kind::Window, window, call))
        return nullptr;
    return window->owner;
}

void Post(WindowObject& window, InputEvent event)
{
    // The event is queued before the signal, so a program that wakes finds it. signalBit must be 0
    // to 31 here; shifting by the -1 of a window object without a bit is undefined.
    window.input.push_back(std::move(event));
    Signal(ULONG{1} << window.signalBit);
}

Object* FirstOf(Object* object, ObjectClass kind)
{
    if (object == nullptr)
        return nullptr;
    if (object->objectClass == kind)
        return object;
    // Searches depth first in the order the children were added, so a match nested in the first
    // child wins over one that is itself the second child.
    for (const LayoutChild& child : object->children)
        if (Object* found = FirstOf(child.object, kind))
            return found;
    return nullptr;
}

std::string TextOr(const char* text, std::string_view fallback)
{
    return text != nullptr ? std::string(text) : std::string(fallback);
}

}  // namespace

bool SetUpWindowObject(WindowObject& window)
{
    // The bit is taken before anything else, so a false return leaves no menu strip and no ledger
    // entry behind.
    window.signalBit = AllocSignalBit();
    if (window.signalBit < 0)
        return false;
    BuildMenuStrip(window, reinterpret_cast<const struct NewMenu*>(window.Attribute(WINDOW_NewMenu)));
    // The address of the first menu identifies the strip in the ledger; TearDownWindowObject
    // reclaims it by the same address.
    if (!window.menus.empty())
        ledger::Enter(ledger::Kind::Menu, &window.menus.front(), "menu strip", ledger::Duty::None);
    WindowTable().latest = &window;
    return true;
}

void TearDownWindowObject(WindowObject& window)
{
    // At most one of window and icon is present: Iconify hides the window before setting the flag,
    // and Open clears the flag before attaching a record.
    HideShownWindow(window);
    if (window.iconified) {
        CurrentHost().HideIcon(window);
        window.iconified = false;
    }
    FreeSignalBit(window.signalBit);
    window.signalBit = -1;
    window.input.clear();
    for (struct Node* node : window.textlessNodes)
        ForgetTextlessNode(node);
    if (!window.menus.empty())
        ledger::Reclaim(&window.menus.front());
    if (WindowTable().latest == &window)
        WindowTable().latest = nullptr;
}

bool WindowAttribute(const WindowObject& window, Tag tag, std::uintptr_t& value)
{
    switch (tag) {
    // A window object without a bit gives mask 0; bit 5 gives 32.
    case WINDOW_SigMask: value = window.signalBit >= 0 ? 1UL << window.signalBit : 0; return true;
    case WINDOW_MenuStrip: value = reinterpret_cast<std::uintptr_t>(window.MenuStrip()); return true;
    case WINDOW_Window: value = reinterpret_cast<std::uintptr_t>(window.window); return true;
    default: return false;
    }
}

// What a method returned, as the journal shows it.
std::string Shown(ULONG method, std::uintptr_t result, const std::string& detail)
{
    switch (method) {
    case WM_OPEN: return journal::Handle(reinterpret_cast<const void*>(result));
    case WM_ICONIFY: return std::to_string(result);
    case WM_HANDLEINPUT: {
        std::string shown = ResultName(result);
        shown += detail;
        return shown;
    }
    default: return "0";
    }
}

std::uintptr_t WindowMethod(Object* object, ULONG method, const std::uintptr_t* params, ULONG count)
{
    const bool journaling = journal::Active();
    // The arguments are formatted before the method runs, but the journal line is written after
    // it, when the result and detail are known.
    const std::string args = journaling ? Args(object, method, params, count) : std::string();
    std::uintptr_t result = 0;
    std::string detail;
    WindowObject* window = WindowOf(object, journal::MethodName(method));
    switch (method) {
    case WM_OPEN: result = reinterpret_cast<std::uintptr_t>(window != nullptr ? Open(*window) : nullptr); break;
    case WM_CLOSE:
        if (window != nullptr)
            HideShownWindow(*window);
        break;
    case WM_ICONIFY: result = window != nullptr ? Iconify(*window) : 0; break;
    case WM_HANDLEINPUT: {
        UWORD* code = count > 0 ? reinterpret_cast<UWORD*>(params[0]) : nullptr;
        // An unusable object answers WMHI_LASTMSG, so a loop that reads input until that value
        // still ends.
        result = window != nullptr ? HandleInput(*window, code, detail) : WMHI_LASTMSG;
        break;
    }
    default: break;
    }
    if (journaling)
        journal::Call("IDoMethod", args, Shown(method, result, detail));
    return result;
}

void ResetWindows()
{
    // Destroys the window records, so no struct Window pointer handed out earlier may be used
    // after this.
    WindowTable() = State{};
}

bool ScreenHasOpenWindow(const ScreenRecord& screen)
{
    for (Object* object : LiveObjectsOf(ObjectClass::Window)) {
        const auto* window = static_cast<const WindowObject*>(object);
        // IsOpen has to be tested as well, because a closed window object still remembers its last
        // screen.
        if (window->IsOpen() && window->screen == &screen)
            return true;
    }
    return false;
}

std::string WindowObject::Title() const
{
    return TextOr(Text(WA_Title), "");
}

std::string WindowObject::IconTitle() const
{
    return TextOr(Text(WINDOW_IconTitle), "");
}

std::string WindowObject::ScreenName() const
{
    return TextOr(Text(WA_PubScreenName), defaultScreenName);
}

Object* WindowObject::ListBrowser() const
{
    return FirstOf(root, ObjectClass::ListBrowser);
}

Object* WindowObject::Button() const
{
    return FirstOf(root, ObjectClass::Button);
}

const struct List* WindowObject::ShownList() const
{
    const Object* browser = ListBrowser();
    // Null both when the tree has no list browser and when the browser was given no
    // LISTBROWSER_Labels.
    return browser != nullptr ? reinterpret_cast<const struct List*>(browser->Attribute(LISTBROWSER_Labels)) : nullptr;
}

WindowObject* LiveWindowObject()
{
    return WindowTable().latest;
}

WindowView DescribeWindow(const WindowObject& window)
{
    // The texts are copies, but shownList and menuStrip point at the live list and menus, so the
    // view must not outlive them.
    WindowView view;
    view.title = window.Title();
    view.iconTitle = window.IconTitle();
    view.screen = window.ScreenName();
    view.width = window.Width();
    view.height = window.Height();
    view.open = window.IsOpen();
    view.iconified = window.IsIconified();
    view.shownList = window.ShownList();
    view.menuStrip = window.MenuStrip();
    if (const Object* button = window.Button())
        view.buttonLabel = TextOr(button->Text(GA_Text), "");
    return view;
}

struct Node* ShownNode(const WindowObject& window, long index)
{
    const struct List* list = window.ShownList();
    return list != nullptr ? NodeAt(*list, index) : nullptr;
}

struct Node* TextlessNode(WindowObject& window)
{
    struct Node* node = MakeTextlessNode();
    // Remembered here so that TearDownWindowObject can have the node forgotten along with the
    // window object.
    window.textlessNodes.push_back(node);
    return node;
}

void PostListRelease(WindowObject& window, const ListRelease& release)
{
    InputEvent event;
    event.result = WMHI_GADGETUP | 0;
    event.carriesRelease = true;
    // The selection travels inside the event; the list browser's attributes change only when
    // HandleInput takes it.
    event.release = release;
    Post(window, std::move(event));
}

namespace {

void PostClass(WindowObject& window, ULONG result, UWORD code = 0)
{
    InputEvent event;
    event.result = result;
    event.code = code;
    Post(window, std::move(event));
}

}  // namespace

void PostGadgetUp(WindowObject& window, UWORD gadgetID)
{
    PostClass(window, WMHI_GADGETUP | gadgetID);
}

void PostRawKey(WindowObject& window, UWORD code)
{
    // The key goes into the result cut to the detail bits and into the event's code in full.
    PostClass(window, WMHI_RAWKEY | (code & WMHI_GADGETMASK), code);
}

void PostCloseWindow(WindowObject& window)
{
    PostClass(window, WMHI_CLOSEWINDOW);
}

void PostIconify(WindowObject& window)
{
    PostClass(window, WMHI_ICONIFY);
}

void PostUniconify(WindowObject& window)
{
    PostClass(window, WMHI_UNICONIFY);
}

void PostMenuPick(WindowObject& window, const std::vector<UWORD>& codes)
{
    InputEvent event;
    // Only the first pick goes into the code and the result; the whole list travels in picks. An
    // empty list gives MENUNULL in both.
    event.code = codes.empty() ? static_cast<UWORD>(MENUNULL) : codes.front();
    event.result = WMHI_MENUPICK | event.code;
    event.picks = codes;
    Post(window, std::move(event));
}

}  // namespace zp

void IntuitionIFace::WindowToFront(struct Window* window)
{
    using namespace zp;
    CheckInterface(this, "WindowToFront");
    // Journaled before the record is checked, so a call with a stale window is on record too.
    if (journal::Active())
        journal::Call("WindowToFront", journal::Handle(window));
    if (WindowObject* owner = OwnerOf(window, "WindowToFront"))
        CurrentHost().WindowToFront(*owner);
}

void IntuitionIFace::ActivateWindow(struct Window* window)
{
    using namespace zp;
    CheckInterface(this, "ActivateWindow");
    if (journal::Active())
        journal::Call("ActivateWindow", journal::Handle(window));
    if (WindowObject* owner = OwnerOf(window, "ActivateWindow"))
        CurrentHost().ActivateWindow(*owner);
}

void IntuitionIFace::StripIntuiMessages(struct MsgPort* port, struct Window* window)
{
    using namespace zp;
    CheckInterface(this, "StripIntuiMessages");
    std::string removed;
    if (WindowObject* owner = OwnerOf(window, "StripIntuiMessages")) {
        for (const InputEvent& event : owner->input)
            removed += (removed.empty() ? "" : ", ") + ResultName(event.result);
        // Empties the queue whichever port is passed; the port appears only in the journal. The
        // signal bit stays set, so a later Wait may return with nothing queued.
        owner->input.clear();
    }
    CurrentHost().Journal("StripIntuiMessages(" + journal::Handle(port) + ", " + journal::Handle(window) +
                          ") [removed: " + (removed.empty() ? "none" : removed) + "]");
}
