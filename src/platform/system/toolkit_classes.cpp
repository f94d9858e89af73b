/*
 * Gives the program four toolkit classes, each kept as one record of library base, interface and
 * class, with the global handles pointing into it. OpenToolkitClasses asks the host for all the
 * names before Open fills the stores, and the GetClass methods then reach their class through the
 * interface's Data pointer. CloseToolkitClasses releases the ledger entries and nulls the handles
 * but leaves the records in place; ResetToolkitClasses is what drops them.
 */
#include <deque>
#include <string>

#include "host.h"
#include "journal.h"
#include "ledger.h"
#include "libraries.h"
#include "objects.h"
#include "toolkit_classes.h"

struct Library* WindowBase = nullptr;
struct WindowIFace* IWindow = nullptr;
struct Library* LayoutBase = nullptr;
struct LayoutIFace* ILayout = nullptr;
struct Library* ListBrowserBase = nullptr;
struct ListBrowserIFace* IListBrowser = nullptr;
struct Library* RequesterBase = nullptr;
struct RequesterIFace* IRequester = nullptr;

namespace zp {

namespace {

// One opened toolkit class: its library base, its "main" interface and
// the class the interface hands out.
template <typename IFace>
struct Opened {
    // Has to stay the first member: Close and ClassOf cast a pointer to the library back to the
    // whole record.
    struct Library library = {};
    IFace iface{};
    struct Class cls;
};

struct State {
    // Never shrink: a stale class or interface stays readable.
    std::deque<Opened<WindowIFace>> windows;
    std::deque<Opened<LayoutIFace>> layouts;
    std::deque<Opened<ListBrowserIFace>> browsers;
    std::deque<Opened<RequesterIFace>> requesters;
    // Backs the ln_Name pointers. A deque does not move its elements when it grows at the end, so
    // they hold even for short text stored inside the string object.
    std::deque<std::string> names;
};

State& ClassTable()
{
    static State state;
    return state;
}

template <typename IFace>
void Open(std::deque<Opened<IFace>>& store, const char* name, ObjectClass kind, struct Library*& base, IFace*& iface)
{
    Opened<IFace>& opened = store.emplace_back(Opened<IFace>{{}, {}, Class{name, kind}});
    opened.library.lib_Node.ln_Name = ClassTable().names.emplace_back(name).data();
    opened.iface.Data = &opened.library;
    opened.iface.Name = "main";
    opened.iface.Version = 1;
    const std::string what = std::string(name) + " opened by the start-up";
    constexpr ledger::Holder startUp = ledger::Holder::StartUp;
    // Library, interface and class are entered separately, and Close has to release the same three
    // addresses.
    ledger::Enter(ledger::Kind::ClassLibrary, &opened.library, what, ledger::Duty::Release, startUp);
    ledger::Enter(ledger::Kind::ClassInterface, &opened.iface, what, ledger::Duty::Release, startUp);
    ledger::Enter(ledger::Kind::Class, &opened.cls, what, ledger::Duty::Release, startUp);
    base = &opened.library;
    iface = &opened.iface;
}

template <typename IFace>
void Close(struct Library*& base, IFace*& iface)
{
    // The interface handle tells whether the class is open, so closing twice, or without an
    // opening, does nothing.
    if (iface == nullptr)
        return;
    auto* opened = reinterpret_cast<Opened<IFace>*>(base);
    ledger::Release(ledger::Kind::Class, &opened->cls, "CloseToolkitClasses");
    ledger::Release(ledger::Kind::ClassInterface, iface, "CloseToolkitClasses");
    ledger::Release(ledger::Kind::ClassLibrary, base, "CloseToolkitClasses");
    base = nullptr;
    iface = nullptr;
}

template <typename IFace>
struct Class* ClassOf(const IFace* iface, const char* call)
{
    CheckInterface(iface, call);
    auto* opened = reinterpret_cast<const Opened<IFace>*>(iface->Data);
    struct Class* cls = const_cast<struct Class*>(&opened->cls);
    if (journal::Active())
        journal::Call(call, "", journal::Handle(cls));
    return cls;
}

}  // namespace

bool OpenToolkitClasses(std::string* missing)
{
    const char* names[] = {"window.class", "gadgets/layout.gadget", "gadgets/listbrowser.gadget", "requester.class"};
    // Every name is checked before the first Open, so a missing class leaves nothing to undo. If
    // two are missing, the one earlier in the array is reported.
    for (const char* name : names)
        if (!CurrentHost().HasClass(name)) {
            if (missing != nullptr)
                *missing = name;
            return false;
        }
    Open(ClassTable().windows, names[0], ObjectClass::Window, WindowBase, IWindow);
    Open(ClassTable().layouts, names[1], ObjectClass::Layout, LayoutBase, ILayout);
    Open(ClassTable().browsers, names[2], ObjectClass::ListBrowser, ListBrowserBase, IListBrowser);
    Open(ClassTable().requesters, names[3], ObjectClass::Requester, RequesterBase, IRequester);
    return true;
}

void CloseToolkitClasses()
{
    // Closes in the reverse of the opening order.
    Close(RequesterBase, IRequester);
    Close(ListBrowserBase, IListBrowser);
    Close(LayoutBase, ILayout);
    Close(WindowBase, IWindow);
}

void ResetToolkitClasses()
{
    // The handles are cleared before the records go, so that none is left pointing into a
    // destroyed store. The ledger's entries are not touched here.
    WindowBase = LayoutBase = ListBrowserBase = RequesterBase = nullptr;
    IWindow = nullptr;
    ILayout = nullptr;
    IListBrowser = nullptr;
    IRequester = nullptr;
    ClassTable() = State{};
}

}  // namespace zp

struct Class* WindowIFace::WINDOW_GetClass()
{
    return zp::ClassOf(this, "WINDOW_GetClass");
}

struct Class* LayoutIFace::LAYOUT_GetClass()
{
    return zp::ClassOf(this, "LAYOUT_GetClass");
}

struct Class* ListBrowserIFace::LISTBROWSER_GetClass()
{
    return zp::ClassOf(this, "LISTBROWSER_GetClass");
}

struct Class* RequesterIFace::REQUESTER_GetClass()
{
    return zp::ClassOf(this, "REQUESTER_GetClass");
}
