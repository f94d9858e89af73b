// The seam between the system model and the host it runs on.
//
// The system model (this folder) implements every operation of the
// platform headers: libraries and interfaces, signals and Wait, ports and
// messages, lists, memory, files, catalogs, the toolkit's object tree with
// its input queues, menus, screens and the application registry. What the
// model cannot decide by itself it asks the one installed Host: which
// libraries and classes exist, which acquisition fails, what a catalog
// holds, where a window appears, and where events come from while the
// program waits.
//
// A host never calls into the program. It delivers an event by handing it
// to the model (window_input_queue.h, application_registry.h), which
// queues it and sets a signal bit.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace zp {

class WindowObject;
class RequesterObject;
struct ScreenRecord;

// Every point where something is acquired, and so where a fault can be
// injected. The names are the ones a scenario uses (see docs/scenario.md).
enum class Acquisition {
    Library,          // OpenLibrary; detail: library name
    Interface,        // GetInterface; detail: library name
    Catalog,          // OpenCatalog; detail: catalog name
    Port,             // AllocSysObject ASOT_PORT
    List,             // AllocSysObject ASOT_LIST
    Memory,           // AllocVecTags; detail: size in bytes
    ListBrowserNode,  // AllocListBrowserNode
    Object,           // NewObject; detail: class name ("window.class", "button.gadget", ...)
    WindowOpen,       // WM_OPEN of a window object that has never been open
    WindowReopen,     // WM_OPEN of an iconified window object
    Iconify,          // WM_ICONIFY
    Requester,        // RM_OPENREQ
    File,             // Open; detail: path
    Read,             // Read: a fault gives a short read
    Registration,     // RegisterApplication; detail: application name
    Unregistration,   // UnregisterApplication
    ScreenLock,       // LockPubScreen; detail: screen name
    ItemAddress,      // ItemAddress: a fault finds no item
};

const char* AcquisitionName(Acquisition what);

class Host {
public:
    virtual ~Host() = default;

    // Environment: what exists on this system.
    virtual bool HasLibrary(std::string_view name, unsigned version) = 0;
    virtual bool HasInterface(std::string_view library, std::string_view interface) = 0;
    virtual bool HasClass(std::string_view name) = 0;

    // Asked once before each acquisition; true makes that one fail.
    virtual bool Fails(Acquisition what, std::string_view detail) = 0;

    // Told before each toolkit object is made: the program makes one before
    // it looks up a screen, so a host whose screens come from a display
    // reaches the display here.
    virtual void MakingObject() {}

    // The texts of a catalog by id, or nothing when no catalog of that
    // name exists for the user's languages.
    virtual std::optional<std::map<long, std::string>> LoadCatalog(std::string_view name,
                                                                   std::string_view builtInLanguage) = 0;

    // The folder where a stream (a pipe, a FIFO, a device) is kept in a
    // file without a name while the program reads it as a file.
    virtual std::string SpoolDirectory() { return "/tmp"; }

    // The identifier a successful registration returns.
    virtual std::uint32_t ApplicationID() { return 1; }
    // A successful registration normally yields a port; false makes the
    // registration succeed without one.
    virtual bool RegistrationHasPort() { return true; }
    // Makes a registration reachable from outside the process, and
    // withdraws it again; false refuses the registration or its withdrawal.
    virtual bool PublishApplication(std::uint32_t id)
    {
        (void)id;
        return true;
    }
    virtual bool WithdrawApplication(std::uint32_t id)
    {
        (void)id;
        return true;
    }

    // Windows: the model has checked the screen and built the object tree;
    // the host shows it. False: no window results.
    virtual bool ShowWindow(WindowObject& window) = 0;
    virtual void HideWindow(WindowObject& window) = 0;
    // Replace the shown window by its icon. False: it stays as it is.
    virtual bool ShowIcon(WindowObject& window) = 0;
    virtual void HideIcon(WindowObject& window) = 0;
    virtual void WindowToFront(WindowObject& window) { (void)window; }
    virtual void ActivateWindow(WindowObject& window) { (void)window; }
    virtual void ScreenToFront(ScreenRecord& screen) { (void)screen; }

    // The modal requester: returns once the user has closed it, with the
    // number of the button chosen. Window input and dock messages that
    // arrive meanwhile are queued and wait.
    virtual unsigned RunRequester(RequesterObject& requester, WindowObject* parent) = 0;

    // Blocks until at least one signal of the mask has been set on the
    // program's task, by delivering events to the model. A host that has
    // nothing left to deliver does not return.
    virtual void WaitForSignals(std::uint32_t mask) = 0;

    // A line for the record of platform calls; a live host keeps none.
    virtual void Journal(std::string_view line) { (void)line; }
    // Whether Journal keeps what it is given: the model builds journal
    // lines, and numbers its handles, only for a host that reads them.
    virtual bool KeepsJournal() const { return false; }
    // A breach of the ownership rules: a double release, a release of
    // something never acquired, a use after release.
    virtual void Breach(std::string_view what) { (void)what; }
    // Whether the model checks the program in full for this host: every
    // memory block and node asks Fails, every call checks the interface it
    // is made on, and a released block waits before its memory is reused,
    // so that a stale pointer is still caught. A host that injects no
    // faults and runs the program for real says false: its blocks are then
    // only marked and counted by kind, and released at once.
    virtual bool ChecksInFull() const { return true; }
    // Whether, once a list fills a second region of memory, the next ones
    // are made and faulted in ahead on a thread of their own: faster to
    // fill, at the cost of up to two regions held unused at the end. Only
    // for a host that does not check in full.
    virtual bool PreparesMemoryAhead() const { return !ChecksInFull(); }
};

// A host where everything exists, nothing fails, no window is drawn and
// nothing can ever arrive, so that a wait can only end the process. The
// model uses it until a host installs itself; tests and benchmarks derive
// from it and override what they look at.
class QuietHost : public Host {
public:
    bool HasLibrary(std::string_view, unsigned) override { return true; }
    bool HasInterface(std::string_view, std::string_view) override { return true; }
    bool HasClass(std::string_view) override { return true; }
    bool Fails(Acquisition, std::string_view) override { return false; }
    std::optional<std::map<long, std::string>> LoadCatalog(std::string_view, std::string_view) override
    {
        return std::nullopt;
    }
    bool ShowWindow(WindowObject&) override { return true; }
    void HideWindow(WindowObject&) override {}
    bool ShowIcon(WindowObject&) override { return true; }
    void HideIcon(WindowObject&) override {}
    unsigned RunRequester(RequesterObject&, WindowObject*) override { return 0; }
    void WaitForSignals(std::uint32_t) override;
};

// The host the model asks; installed by the host's start-up before main.
Host& CurrentHost();
void InstallHost(Host* host);
// What the installed host said of ChecksInFull, asked once when it was
// installed (and set by InstallHost alone): the model asks on every block.
extern bool fullChecks;
inline bool FullChecks()
{
    return fullChecks;
}

}  // namespace zp
