// The toolkit's objects as a host sees them: the window object with its
// layout tree, menu strip and input queue, and the About requester. A
// host reads these to show a window; only the model changes them.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "../intuition.h"
#include "events.h"
#include "window_placement.h"

namespace zp {

enum class ObjectClass { Window, Layout, ListBrowser, Button, Requester };

struct LayoutChild {
    Object* object = nullptr;
    long weightedWidth = 100;
    long weightedHeight = 100;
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

}  // namespace zp
