/*
 * Creates, reads and disposes toolkit objects, which own one another as a tree. NewObjectA works
 * through Create, which reads the tags into an unregistered object and takes ownership of children
 * only once nothing can be refused any more. DisposeObject accepts a live object without an owner
 * and takes down the whole tree below it through DisposeTree. Disposed objects remain in one
 * shared table until ResetObjects, while the ledger decides whether a pointer is usable.
 */
#include "objects.h"

#include <cstring>
#include <deque>

#include "host.h"
#include "journal.h"
#include "ledger.h"
#include "libraries.h"
#include "listbrowser_class.h"
#include "requester_class.h"
#include "tag_names.h"
#include "window_class.h"

namespace zp {

namespace {

struct State {
    std::deque<std::unique_ptr<Object>> objects;  // never shrinks: disposed objects stay readable
};

State& ObjectTable()
{
    static State state;
    return state;
}

// Compares all but the low 12 bits, so a base of 0x1000 covers tags 0x1000 to 0x1FFF. The base
// must have its low 12 bits clear.
bool InRange(Tag tag, Tag base)
{
    return (tag & 0xFFFFF000UL) == base;
}

// Whether the class keeps the attribute; any other tag is ignored.
bool Knows(ObjectClass kind, Tag tag)
{
    switch (kind) {
    case ObjectClass::Window: return InRange(tag, WA_Dummy) || InRange(tag, WINDOW_Dummy);
    // A layout keeps only two of its own tags here; children and their weights are handled by
    // ReadTags before it asks Knows.
    case ObjectClass::Layout: return tag == LAYOUT_Orientation || tag == LAYOUT_BevelStyle || InRange(tag, GA_Dummy);
    case ObjectClass::ListBrowser: return InRange(tag, GA_Dummy) || InRange(tag, LISTBROWSER_Dummy);
    case ObjectClass::Button: return InRange(tag, GA_Dummy);
    case ObjectClass::Requester: return InRange(tag, REQ_Dummy);
    }
    return false;
}

// Windows get the derived type that Create and DisposeTree later cast to on the strength of
// objectClass alone; the name is used just for the plain classes.
std::unique_ptr<Object> Blank(ObjectClass kind, const char* name)
{
    switch (kind) {
    case ObjectClass::Window: return std::make_unique<WindowObject>();
    case ObjectClass::Requester: return std::make_unique<RequesterObject>();
    default: return std::make_unique<Object>(kind, name);
    }
}

// A child that may be handed to a new owner: live and held by nobody.
bool Adoptable(Object* child, std::string_view call)
{
    if (child == nullptr)
        return false;
    if (UsableObject(child, call) == nullptr)
        return false;
    if (child->owner != nullptr) {
        ledger::Breach("double ownership: " + journal::Handle(child) + " is already held by " +
                       journal::Handle(child->owner));
        return false;
    }
    return true;
}

// Reads the tag list into the object; false when it names a child or a
// root layout that cannot be taken, so that nothing is created.
bool ReadTags(Object& object, const struct TagItem* tags, Object*& root)
{
    for (const struct TagItem* item = tags; item != nullptr && item->ti_Tag != TAG_END; ++item) {
        const Tag tag = item->ti_Tag;
        Object* given = reinterpret_cast<Object*>(item->ti_Data);
        if (object.objectClass == ObjectClass::Layout && tag == LAYOUT_AddChild) {
            if (!Adoptable(given, "LAYOUT_AddChild"))
                return false;
            // The child has no owner yet at this point, so a second LAYOUT_AddChild of it passes
            // Adoptable and has to be found here.
            for (const LayoutChild& child : object.children)
                if (child.object == given) {
                    ledger::Breach("double ownership: " + journal::Handle(given) + " added twice");
                    return false;
                }
            object.children.push_back(LayoutChild{given});
        } else if (object.objectClass == ObjectClass::Layout &&
                   (tag == CHILD_WeightedWidth || tag == CHILD_WeightedHeight)) {
            // A weight belongs to the child added last before it: with children A, B and then a
            // weight, B gets it. With no child yet it is ignored.
            if (!object.children.empty()) {
                const long weight = static_cast<long>(static_cast<std::intptr_t>(item->ti_Data));
                (tag == CHILD_WeightedWidth ? object.children.back().weightedWidth
                                            : object.children.back().weightedHeight) = weight;
            }
        } else if (object.objectClass == ObjectClass::Window && tag == WINDOW_Layout) {
            if (!Adoptable(given, "WINDOW_Layout"))
                return false;
            // Ownership waits for Create, so a refusal later in the list leaves the root free for
            // another window.
            root = given;
        } else if (Knows(object.objectClass, tag)) {
            // A repeated tag overwrites the earlier value, so the last one counts.
            object.attributes[tag] = item->ti_Data;
        }
    }
    return true;
}

const Class* ClassOf(struct Class* cls, CONST_STRPTR classID, ObjectClass& kind, std::string& name)
{
    // A class pointer takes precedence over classID, and kind and name are filled in on success
    // only.
    if (cls != nullptr) {
        if (!ledger::Use(ledger::Kind::Class, cls, "NewObject"))
            return nullptr;
        kind = cls->kind;
        name = cls->name;
        return cls;
    }
    static const Class button{"button.gadget", ObjectClass::Button};
    // The one class that can be named without a class pointer, and just when the host has it.
    if (classID != nullptr && std::strcmp(classID, "button.gadget") == 0 && CurrentHost().HasClass(classID)) {
        kind = button.kind;
        name = button.name;
        return &button;
    }
    return nullptr;
}

Object* Create(struct Class* cls, CONST_STRPTR classID, const struct TagItem* tags)
{
    ObjectClass kind{};
    std::string name;
    const Class* found = ClassOf(cls, classID, kind, name);
    if (found == nullptr)
        return nullptr;
    std::unique_ptr<Object> object = Blank(kind, found->name.c_str());
    Object* root = nullptr;
    if (!ReadTags(*object, tags, root))
        return nullptr;
    CurrentHost().MakingObject();
    if (CurrentHost().Fails(Acquisition::Object, name))
        return nullptr;
    if (kind == ObjectClass::ListBrowser) {
        // try_emplace leaves values from the tags alone and fills in those absent, so
        // ReadAttribute finds these three on a new list browser. The -1 is stored as all one bits.
        object->attributes.try_emplace(LISTBROWSER_Selected, static_cast<std::uintptr_t>(-1));
        object->attributes.try_emplace(LISTBROWSER_SelectedNode, 0);
        object->attributes.try_emplace(LISTBROWSER_RelEvent, 0);
    }
    if (kind == ObjectClass::Window) {
        auto& window = static_cast<WindowObject&>(*object);
        // SetUpWindowObject gets the root already in place, but root->owner is set later, so a
        // failed setup leaves the root unowned.
        window.root = root;
        if (!SetUpWindowObject(window))
            return nullptr;
    }
    // The table holds unique_ptrs, so made stays valid while the deque grows. Owners are recorded
    // only now, after the last return of null.
    Object* made = ObjectTable().objects.emplace_back(std::move(object)).get();
    for (LayoutChild& child : made->children)
        child.object->owner = made;
    if (root != nullptr)
        root->owner = made;
    // Paired with BrowserStopsShowing in DisposeTree, which passes the labels the object has at
    // that time.
    if (kind == ObjectClass::ListBrowser)
        BrowserShows(reinterpret_cast<const struct List*>(made->Attribute(LISTBROWSER_Labels)));
    ledger::Enter(ledger::Kind::Object, made, name, ledger::Duty::Release);
    return made;
}

// Goes depth first: a window is torn down before its root, and children are released before their
// parent. The objects are not freed, and their owner pointers are left set.
void DisposeTree(Object& object)
{
    if (object.objectClass == ObjectClass::Window) {
        auto& window = static_cast<WindowObject&>(object);
        TearDownWindowObject(window);
        if (window.root != nullptr)
            DisposeTree(*window.root);
    }
    for (LayoutChild& child : object.children)
        DisposeTree(*child.object);
    if (object.objectClass == ObjectClass::ListBrowser)
        BrowserStopsShowing(reinterpret_cast<const struct List*>(object.Attribute(LISTBROWSER_Labels)));
    object.disposed = true;
    ledger::Release(ledger::Kind::Object, &object, "DisposeObject");
}

bool ReadAttribute(const Object& object, Tag tag, std::uintptr_t& value)
{
    // WindowAttribute gets the first say for a window; stored attributes come second. A tag that
    // was never stored gives false.
    if (object.objectClass == ObjectClass::Window &&
        WindowAttribute(static_cast<const WindowObject&>(object), tag, value))
        return true;
    if (!object.Has(tag))
        return false;
    value = object.Attribute(tag);
    return true;
}

// Writes exactly WidthOf(type) bytes; the two must agree, as GetAttrSized checks the storage
// against WidthOf. The cast to ULONG drops higher bits, and memcpy makes no demand on the
// alignment of storage.
void Store(TagType type, std::uintptr_t value, void* storage)
{
    if (IsPointerType(type)) {
        std::memcpy(storage, &value, sizeof(void*));
    } else {
        const auto word = static_cast<ULONG>(value);
        std::memcpy(storage, &word, sizeof word);
    }
}

std::size_t WidthOf(TagType type)
{
    return IsPointerType(type) ? sizeof(void*) : sizeof(ULONG);
}

std::string TagName(Tag tag)
{
    const TagInfo* info = FindTag(tag);
    return info != nullptr ? info->name : journal::Hex(tag);
}

void Collect(std::vector<TextUse>& uses, const char* text, const Object& object, const char* what)
{
    if (text != nullptr)
        uses.push_back(TextUse{text, journal::Handle(&object) + " (" + what + ")"});
}

}  // namespace

// Each use is listed separately, so a text shared by two objects appears twice, with a different
// user each time. Disposed objects no longer count.
std::vector<TextUse> TextsOfLiveObjects()
{
    std::vector<TextUse> uses;
    for (const auto& each : ObjectTable().objects) {
        const Object& object = *each;
        if (object.disposed)
            continue;
        Collect(uses, object.Text(GA_Text), object, "label");
        Collect(uses, object.Text(REQ_TitleText), object, "title");
        Collect(uses, object.Text(REQ_BodyText), object, "body");
        Collect(uses, object.Text(REQ_GadgetText), object, "button");
        Collect(uses, object.Text(WA_Title), object, "title");
        Collect(uses, object.Text(WINDOW_IconTitle), object, "icon title");
        if (object.objectClass != ObjectClass::Window)
            continue;
        const auto& window = static_cast<const WindowObject&>(object);
        for (const struct Menu& menu : window.menus)
            Collect(uses, menu.MenuName, object, "menu strip");
        for (const struct MenuItem& item : window.items) {
            Collect(uses, item.ItemText, object, "menu strip");
            Collect(uses, item.Command, object, "menu strip");
        }
    }
    return uses;
}

std::vector<Object*> LiveObjectsOf(ObjectClass kind)
{
    std::vector<Object*> found;
    for (const auto& each : ObjectTable().objects)
        if (!each->disposed && each->objectClass == kind)
            found.push_back(each.get());
    return found;
}

// A null object is turned away without asking the ledger, so null brings no report.
Object* UsableObject(Object* object, std::string_view call)
{
    if (object == nullptr || !ledger::Use(ledger::Kind::Object, object, call))
        return nullptr;
    return object;
}

// Destroys the objects themselves, disposed ones included, so Object pointers handed out before
// dangle afterwards. It runs none of DisposeTree's steps.
void ResetObjects()
{
    ObjectTable().objects.clear();
}

}  // namespace zp

Object* IntuitionIFace::NewObjectA(struct Class* cls, CONST_STRPTR classID, const struct TagItem* tags)
{
    using namespace zp;
    CheckInterface(this, "NewObject");
    Object* object = Create(cls, classID, tags);
    if (journal::Active())
        journal::Call("NewObject", journal::Handle(cls) + ", " + journal::Quote(classID) + ", " + journal::Tags(tags),
                      journal::Handle(object));
    return object;
}

void IntuitionIFace::DisposeObject(Object* object)
{
    using namespace zp;
    CheckInterface(this, "DisposeObject");
    if (journal::Active())
        journal::Call("DisposeObject", journal::Handle(object));
    if (object == nullptr)
        return;
    // Checked before the owner, because a disposed child still has its owner set and would
    // otherwise be reported as double ownership.
    if (!ledger::IsLive(ledger::Kind::Object, object)) {
        ledger::Release(ledger::Kind::Object, object, "DisposeObject");  // reports it
        return;
    }
    if (object->owner != nullptr) {
        // Still the layout's or window's: it goes when its owner goes.
        ledger::Breach("double ownership: DisposeObject of " + journal::Handle(object) + ", which " +
                       journal::Handle(object->owner) + " holds");
        return;
    }
    DisposeTree(*object);
}

uintptr_t IntuitionIFace::IDoMethodA(Object* object, ULONG methodID, const uintptr_t* params, ULONG count)
{
    using namespace zp;
    CheckInterface(this, "IDoMethod");
    if (methodID == RM_OPENREQ)
        return RequesterMethod(object, methodID, params, count);
    return WindowMethod(object, methodID, params, count);
}

ULONG IntuitionIFace::GetAttrSized(ULONG attrID, Object* object, void* storage, size_t size)
{
    using namespace zp;
    CheckInterface(this, "GetAttr");
    ULONG result = 0;
    std::uintptr_t value = 0;
    const TagInfo* info = FindTag(attrID);
    // UsableObject comes first, so a released object is reported even when the attribute is
    // unknown or storage is null.
    if (UsableObject(object, "GetAttr") != nullptr && info != nullptr && storage != nullptr &&
        ReadAttribute(*object, attrID, value)) {
        // With 8-byte pointers, reading a pointer attribute into 4 bytes is reported, stores
        // nothing and returns 0.
        if (size != WidthOf(info->type)) {
            ledger::Breach("GetAttr of " + TagName(attrID) + " into " + std::to_string(size) +
                           " bytes of storage; it is " + std::to_string(WidthOf(info->type)) + " bytes wide");
        } else {
            Store(info->type, value, storage);
            result = 1;
        }
    }
    if (journal::Active())
        journal::Call("GetAttr",
                      TagName(attrID) + ", " + journal::Handle(object) + ", " +
                          (result != 0 ? journal::TagData(attrID, value) : std::string("-")),
                      std::to_string(result));
    return result;
}

ULONG IntuitionIFace::GetAttrsA(Object* object, const struct TagItem* tags)
{
    using namespace zp;
    CheckInterface(this, "GetAttrs");
    ULONG stored = 0;
    std::string args;
    // Asked once for the whole list, so a bad object brings one report and not one for each tag.
    const bool usable = UsableObject(object, "GetAttrs") != nullptr;
    for (const struct TagItem* item = tags; item != nullptr && item->ti_Tag != TAG_END; ++item) {
        args += args.empty() ? "" : ", ";
        args += TagName(item->ti_Tag) + ": ";
        std::uintptr_t value = 0;
        const TagInfo* info = FindTag(item->ti_Tag);
        void* storage = reinterpret_cast<void*>(item->ti_Data);
        if (usable && info != nullptr && storage != nullptr && ReadAttribute(*object, item->ti_Tag, value)) {
            // Tags carry no storage size, so the caller must supply WidthOf(info->type) bytes.
            Store(info->type, value, storage);
            // Three tags of which one is unknown give 2, provided the others can be read.
            ++stored;
            args += journal::TagData(item->ti_Tag, value);
        } else {
            args += "-";
        }
    }
    if (journal::Active())
        journal::Call("GetAttrs", journal::Handle(object) + ", {" + args + "}", std::to_string(stored));
    return stored;
}
