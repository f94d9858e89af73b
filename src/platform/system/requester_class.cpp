/*
 * Answers the requester class's open method and supplies the requester's texts. RequesterMethod
 * decodes the parameter array, checks the object and the parent window, has the host run the
 * requester and gives back the button number. The journal entry is written after the run, once the
 * result is known.
 */
#include "requester_class.h"

#include "host.h"
#include "journal.h"
#include "ledger.h"
#include "objects.h"

namespace zp {

namespace {

std::string TextOf(const Object& object, Tag tag)
{
    // An unset text becomes an empty one, since a std::string must not be built from null.
    const char* text = object.Text(tag);
    return text != nullptr ? text : "";
}

}  // namespace

std::string RequesterObject::TitleText() const
{
    return TextOf(*this, REQ_TitleText);
}

std::string RequesterObject::BodyText() const
{
    return TextOf(*this, REQ_BodyText);
}

std::string RequesterObject::GadgetText() const
{
    return TextOf(*this, REQ_GadgetText);
}

std::uintptr_t RequesterMethod(Object* object, ULONG method, const std::uintptr_t* params, ULONG count)
{
    // The order is attributes, parent window, screen. A short array reads as zeros: with a count
    // of 1, parent and screen are null. The attributes and the screen serve only the journal.
    const std::uintptr_t attrs = count > 0 ? params[0] : 0;
    auto* parent = count > 1 ? reinterpret_cast<struct Window*>(params[1]) : nullptr;
    const std::uintptr_t screen = count > 2 ? params[2] : 0;
    std::string args;
    if (journal::Active())
        args = journal::Handle(object) + ", " + journal::MethodName(method) + ", " + (attrs == 0 ? "NULL" : "attrs") +
               ", " + journal::Handle(parent) + ", " +
               (screen == 0 ? "NULL" : journal::Handle(reinterpret_cast<const void*>(screen)));

    // Stays 0 when the object is unusable or of another class, or when the host fails the
    // acquisition.
    std::uintptr_t button = 0;
    Object* usable = UsableObject(object, "RM_OPENREQ");
    WindowObject* owner = nullptr;
    // A refused parent does not stop the requester; it runs with a null owner.
    if (parent != nullptr && ledger::Use(ledger::Kind::Window, parent, "RM_OPENREQ"))
        owner = parent->owner;
    if (usable != nullptr && usable->objectClass == ObjectClass::Requester &&
        !CurrentHost().Fails(Acquisition::Requester, ""))
        button = CurrentHost().RunRequester(static_cast<RequesterObject&>(*usable), owner);
    if (journal::Active())
        journal::Call("IDoMethod", args, std::to_string(button));
    return button;
}

}  // namespace zp
