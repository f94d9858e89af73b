/*
 * Hands out library bases and interfaces on request and keeps a record behind each one, so that
 * misuse can be reported instead of crashing. OpenLibrary and GetInterface ask the current host
 * whether the request succeeds, append a record to a shared table and enter the new pointer in the
 * ledger. CloseLibrary and DropInterface strike the pointer off but leave the record in place. A
 * library must be open before an interface is taken from it, and its interfaces must be dropped
 * before it is closed.
 */
#include "libraries.h"

#include <deque>
#include <string>
#include <variant>

#include "../application.h"
#include "../dos.h"
#include "../intuition.h"
#include "../locale.h"
#include "host.h"
#include "journal.h"
#include "ledger.h"

namespace {

struct ExecIFace execInterface = {};
struct DOSIFace dosInterface = {};
struct Library dosLibrary = {};

}  // namespace

struct ExecIFace* IExec = &execInterface;
struct DOSIFace* IDOS = &dosInterface;
struct Library* DOSBase = &dosLibrary;

namespace zp {

namespace {

struct LibraryRecord {
    struct Library library = {};
    std::string name;
    // Raised by GetInterface and lowered by DropInterface: after two gets and one drop it is 1,
    // and CloseLibrary reports a breach.
    unsigned interfaces = 0;  // held now
};

using AnyInterface = std::variant<Interface, LocaleIFace, GraphicsIFace, IntuitionIFace, ApplicationIFace>;

struct InterfaceRecord {
    // The program holds the address of the alternative inside, so the record must stay where it is
    // and keep the same alternative.
    AnyInterface iface;
    std::string name;
    // Points into the deque of libraries, where appending leaves existing elements in place.
    LibraryRecord* library;
};

struct State {
    // Never shrink: a stale base or interface stays readable.
    std::deque<LibraryRecord> libraries;
    std::deque<InterfaceRecord> interfaces;
};

State& LibraryTable()
{
    static State state;
    return state;
}

LibraryRecord* RecordOf(const struct Library* library)
{
    for (LibraryRecord& record : LibraryTable().libraries)
        if (&record.library == library)
            return &record;
    return nullptr;
}

InterfaceRecord* RecordOf(const struct Interface* interface)
{
    // The visit turns whichever alternative is held into its Interface base, the same pointer
    // GetInterface handed out.
    for (InterfaceRecord& record : LibraryTable().interfaces)
        if (std::visit([](auto& each) -> const Interface* { return &each; }, record.iface) == interface)
            return &record;
    return nullptr;
}

AnyInterface MakeInterface(std::string_view library, std::string_view name)
{
    if (library == "locale.library" && name == "main")
        return LocaleIFace{};
    if (library == "graphics.library" && name == "main")
        return GraphicsIFace{};
    if (library == "intuition.library" && name == "main")
        return IntuitionIFace{};
    if (library == "application.library" && name == "application")
        return ApplicationIFace{};
    // Any other pair gets a bare Interface, with no calls of its own beyond that type's.
    return Interface{};
}

}  // namespace

void CheckInterfaceInFull(const struct Interface* interface, std::string_view call)
{
    // These two are static objects, not acquired through GetInterface, so there is no holding to
    // check.
    if (interface == IExec || interface == IDOS)
        return;
    ledger::UseAsEither(ledger::Kind::Interface, ledger::Kind::ClassInterface, interface, call);
}

void ResetLibraries()
{
    // Every base and interface handed out so far dangles from here on.
    LibraryTable().libraries.clear();
    LibraryTable().interfaces.clear();
}

}  // namespace zp

struct Library* ExecIFace::OpenLibrary(CONST_STRPTR name, ULONG version)
{
    using namespace zp;
    struct Library* library = nullptr;
    if (name != nullptr && CurrentHost().HasLibrary(name, version) &&
        !CurrentHost().Fails(Acquisition::Library, name)) {
        // Each successful open makes its own record, so opening one name twice gives two bases
        // that are closed separately.
        LibraryRecord& record = LibraryTable().libraries.emplace_back();
        record.name = name;
        // Points into the record's own string, which must therefore be set first and left
        // unchanged afterwards.
        record.library.lib_Node.ln_Name = record.name.data();
        record.library.lib_Version = static_cast<UWORD>(version);
        library = &record.library;
        ledger::Enter(ledger::Kind::Library, library, record.name, ledger::Duty::Release);
    }
    if (journal::Active())
        journal::Call("OpenLibrary", journal::Quote(name) + ", " + std::to_string(version), journal::Handle(library));
    return library;
}

void ExecIFace::CloseLibrary(struct Library* library)
{
    using namespace zp;
    if (journal::Active())
        journal::Call("CloseLibrary", journal::Handle(library));
    if (library == nullptr || !ledger::Release(ledger::Kind::Library, library, "CloseLibrary"))
        return;
    // The record outlives the close, so its name and count can still be read here, and a late
    // DropInterface can still lower the count.
    if (LibraryRecord* record = RecordOf(library); record != nullptr && record->interfaces > 0)
        ledger::Breach(journal::Handle(library) + " (" + record->name + ") closed while an interface of it is held");
}

struct Interface* ExecIFace::GetInterface(struct Library* library, CONST_STRPTR name, ULONG version,
                                          const struct TagItem* tags)
{
    using namespace zp;
    struct Interface* interface = nullptr;
    // A null or already closed library leaves the owner null, and the call then returns null.
    LibraryRecord* owner =
        library != nullptr && ledger::Use(ledger::Kind::Library, library, "GetInterface") ? RecordOf(library) : nullptr;
    if (owner != nullptr && name != nullptr && CurrentHost().HasInterface(owner->name, name) &&
        !CurrentHost().Fails(Acquisition::Interface, owner->name)) {
        InterfaceRecord& record =
            LibraryTable().interfaces.emplace_back(InterfaceRecord{MakeInterface(owner->name, name), name, owner});
        interface = std::visit([](auto& each) -> Interface* { return &each; }, record.iface);
        interface->Data = library;
        // Taken only once the record is in the deque, since moving a short string can move its
        // characters.
        interface->Name = record.name.c_str();
        interface->Version = version;
        ++owner->interfaces;
        ledger::Enter(ledger::Kind::Interface, interface, owner->name + " " + record.name, ledger::Duty::Release);
    }
    if (journal::Active())
        journal::Call("GetInterface",
                      journal::Handle(library) + ", " + journal::Quote(name) + ", " + std::to_string(version) + ", " +
                          journal::Tags(tags),
                      journal::Handle(interface));
    return interface;
}

void ExecIFace::DropInterface(struct Interface* interface)
{
    using namespace zp;
    if (journal::Active())
        journal::Call("DropInterface", journal::Handle(interface));
    // A repeated drop stops here, which keeps the unsigned count from wrapping below zero.
    if (interface == nullptr || !ledger::Release(ledger::Kind::Interface, interface, "DropInterface"))
        return;
    if (InterfaceRecord* record = RecordOf(interface); record != nullptr)
        --record->library->interfaces;
}
