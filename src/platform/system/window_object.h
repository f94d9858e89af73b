// The toolkit's objects as a host sees them: the window object with its
// layout tree, menu strip and input queue, and the About requester. A
// host reads these to show a window; only the model changes them (a host
// adds to a window's input queue through window_input_queue.h).
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "../intuition.h"
#include "window_placement.h"

namespace zp {

class WindowObject;
struct ScreenRecord;

enum class ObjectClass { Window, Layout, ListBrowser, Button, Requester };

struct LayoutChild {
    Object* object = nullptr;
    long weightedWidth = 100;
    long weightedHeight = 100;
};

// The list browser's state as a release leaves it; WM_HANDLEINPUT applies
// it to the gadget when it takes the release off the queue, so that each
// queued release is read with its own selection.
struct ListRelease {
    LONG selected = -1;
    struct Node* node = nullptr;
    ULONG relEvent = LBRE_NORMAL;
};

// One event waiting in a window object's input queue.
struct InputEvent {
    ULONG result = WMHI_LASTMSG;  // class | detail, as WM_HANDLEINPUT returns it
    UWORD code = 0;
    bool carriesRelease = false;
    ListRelease release;
    std::vector<UWORD> picks;  // a menu operation's items, chained when taken
};

}  // namespace zp

// Every toolkit object. Attributes are kept as given at creation (the
// last value of each tag the class knows); a layout's children keep the
// order in which they were added.
struct Object {
    explicit Object(zp::ObjectClass cls, const char* name) : objectClass(cls), className(name) {}
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    bool Has(Tag tag) const { return attributes.count(tag) != 0; }
    std::uintptr_t Attribute(Tag tag, std::uintptr_t fallback = 0) const
    {
        auto found = attributes.find(tag);
        return found == attributes.end() ? fallback : found->second;
    }
    const char* Text(Tag tag) const { return reinterpret_cast<const char*>(Attribute(tag)); }

    zp::ObjectClass objectClass;
    const char* className;
    std::map<Tag, std::uintptr_t> attributes;
    std::vector<zp::LayoutChild> children;
    Object* owner = nullptr;  // the layout or window object that holds it
    bool disposed = false;
};

// A window as the program holds it between WM_OPEN and its closing; a
// reopened window object hands out a new one.
struct Window {
    zp::WindowObject* owner = nullptr;
    bool valid = true;
};

namespace zp {

class WindowObject : public Object {
public:
    WindowObject() : Object(ObjectClass::Window, "window.class") {}

    std::string Title() const;
    std::string IconTitle() const;
    std::string ScreenName() const;  // the public screen asked for
    long Width() const { return static_cast<long>(static_cast<std::intptr_t>(Attribute(WA_Width))); }
    long Height() const { return static_cast<long>(static_cast<std::intptr_t>(Attribute(WA_Height))); }
    Object* RootLayout() const { return root; }
    // The first list browser and the first button in the tree, or null.
    Object* ListBrowser() const;
    Object* Button() const;
    const struct List* ShownList() const;
    const struct Menu* MenuStrip() const { return menus.empty() ? nullptr : &menus.front(); }
    bool IsOpen() const { return window != nullptr; }
    bool IsIconified() const { return iconified; }

    Object* root = nullptr;
    int signalBit = -1;
    bool iconified = false;
    bool everOpened = false;
    struct Window* window = nullptr;
    ScreenRecord* screen = nullptr;
    WindowFrame frame;  // where the window is, or was last, on its screen
    std::deque<struct Menu> menus;
    std::deque<struct MenuItem> items;
    std::deque<InputEvent> input;
    std::vector<struct Node*> textlessNodes;
};

class RequesterObject : public Object {
public:
    RequesterObject() : Object(ObjectClass::Requester, "requester.class") {}

    std::string TitleText() const;
    std::string BodyText() const;
    std::string GadgetText() const;
};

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

// The node at a position of the window's shown list (0-based), or null.
struct Node* ShownNode(const WindowObject& window, long index);
// The column text of a list browser node as it draws it, or null for a
// node that is not a live one of the class; not journaled.
const char* NodeText(const struct Node* node);

}  // namespace zp
