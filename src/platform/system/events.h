// What a host may do to the system model: set up screens, deliver window
// input and dock messages, look at a window object, and read the ledger.
// Each delivery queues the event where the program will take it from and
// sets the signal bit that wakes its Wait.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "../exec.h"
#include "../intuition.h"

namespace zp {

class WindowObject;
struct ScreenRecord;

// ---- Run-time start-up: the toolkit classes, before and after main.

// Opens the four toolkit classes into their handles. On a missing class
// it returns false and names it in *missing; main must not run then.
bool OpenToolkitClasses(std::string* missing);
void CloseToolkitClasses();

// ---- Screens. The first screen added is the frontmost until told otherwise.

// The default public screen: the one a window opens on when it names none.
inline constexpr std::string_view defaultScreenName = "Workbench";

ScreenRecord& AddPublicScreen(std::string_view name);
ScreenRecord* FindScreen(std::string_view name);  // open screens only
void SetFrontScreen(ScreenRecord& screen);
// A screen closes; false (and nothing changes) while a window is open on it.
// A closed screen's record stays valid but leaves the system's screen list.
bool CloseScreen(ScreenRecord& screen);
std::string ScreenName(const ScreenRecord& screen);

// ---- Window objects.

// The window object most recently created and not yet disposed of, or null.
WindowObject* LiveWindowObject();

struct WindowView {
    std::string title;
    std::string iconTitle;
    std::string screen;
    long width = 0;
    long height = 0;
    bool open = false;                       // shown on its screen
    bool iconified = false;                  // replaced by its icon
    const struct List* shownList = nullptr;  // the list browser's LISTBROWSER_Labels
    const struct Menu* menuStrip = nullptr;
    std::string buttonLabel;  // GA_Text of the button gadget
};
WindowView DescribeWindow(const WindowObject& window);

// The list browser's state as a release leaves it; WM_HANDLEINPUT applies
// it to the gadget when it takes the release off the queue, so that each
// queued release is read with its own selection.
struct ListRelease {
    LONG selected = -1;
    struct Node* node = nullptr;
    ULONG relEvent = LBRE_NORMAL;
};

// The node at a position of the window's shown list (0-based), or null.
struct Node* ShownNode(const WindowObject& window, long index);
// The column text of a list browser node as it draws it, or null for a
// node that is not a live one of the class; not journaled.
const char* NodeText(const struct Node* node);
// A node of the list browser class that carries no text; lives until the
// window object is disposed of.
struct Node* TextlessNode(WindowObject& window);

void PostListRelease(WindowObject& window, const ListRelease& release);  // WMHI_GADGETUP, ID 0
void PostGadgetUp(WindowObject& window, UWORD gadgetID);
void PostRawKey(WindowObject& window, UWORD code);
void PostCloseWindow(WindowObject& window);
void PostIconify(WindowObject& window);
void PostUniconify(WindowObject& window);
// A menu operation: the items picked, in order, as menu numbers; they are
// chained through NextSelect and delivered as one WMHI_MENUPICK. An empty
// list is an operation that picked nothing (MENUNULL).
void PostMenuPick(WindowObject& window, const std::vector<UWORD>& codes);

// ---- Dock messages.

// True while the program is registered and its application port exists.
bool ApplicationRegistered();
// Queues a message of the type at the application port; onReply runs when
// the program replies to it.
void PostDockMessage(ULONG type, std::function<void()> onReply);

// ---- The ledger: what the program holds at the end of the process.

// One line for each acquisition still held that the system does not
// reclaim by itself (tracked system objects are reclaimed, not leaked).
std::vector<std::string> OutstandingAcquisitions();

}  // namespace zp
