/*
 * Keeps a record for each registration the host accepts and carries dock messages to its port.
 * RegisterApplicationA adds a record and, if the host gives registrations one, a port;
 * UnregisterApplicationA marks the record dead rather than erasing it. Lookups walk from the
 * newest record back, so the latest registration decides where PostDockMessage delivers. The
 * records and the messages share one State, which lasts until ResetApplications.
 */
#include "application_registry.h"

#include <deque>
#include <string>

#include "../application.h"
#include "host.h"
#include "journal.h"
#include "ledger.h"
#include "libraries.h"
#include "ports_messages.h"

namespace zp {

namespace {

struct Registration {
    ULONG id = 0;
    std::string name;
    struct MsgPort* port = nullptr;
    bool live = true;
};

struct State {
    std::deque<Registration> registrations;  // never shrinks: the ledger keys on their addresses
    std::deque<ApplicationMsg> messages;     // never shrinks: a replied message stays readable
};

State& Registry()
{
    static State state;
    return state;
}

Registration* Find(ULONG id)
{
    for (auto each = Registry().registrations.rbegin(); each != Registry().registrations.rend(); ++each)
        if (each->live && each->id == id)
            return &*each;
    return nullptr;
}

// Dead records count here, unlike in Find, so an ID already unregistered still shows as its old
// handle; an ID that was never registered shows as its number.
std::string IdName(ULONG id)
{
    for (auto each = Registry().registrations.rbegin(); each != Registry().registrations.rend(); ++each)
        if (each->id == id)
            return journal::Handle(&*each);
    return std::to_string(id);
}

void ReleasePort(Registration& registration)
{
    if (registration.port == nullptr)
        return;
    ledger::Reclaim(registration.port);
    DeletePort(registration.port);
    // A null port makes a second call do nothing.
    registration.port = nullptr;
}

Registration* Latest()
{
    for (auto each = Registry().registrations.rbegin(); each != Registry().registrations.rend(); ++each)
        if (each->live)
            return &*each;
    return nullptr;
}

}  // namespace

// Looks at the newest live record alone: if that one has no port the answer is false, even when an
// older live one has a port.
bool ApplicationRegistered()
{
    const Registration* registration = Latest();
    return registration != nullptr && registration->port != nullptr;
}

void PostDockMessage(ULONG type, std::function<void()> onReply)
{
    Registration* registration = Latest();
    // With nowhere to deliver, the message is dropped and onReply never runs.
    if (registration == nullptr || registration->port == nullptr)
        return;
    ApplicationMsg& message = Registry().messages.emplace_back();
    message.am_Message.mn_Length = sizeof(ApplicationMsg);
    message.am_SenderID = 0;
    message.am_Type = type;
    PutMessage(*registration->port, message.am_Message, std::move(onReply));
}

void ResetApplications()
{
    Registry() = State{};
}

}  // namespace zp

ULONG ApplicationIFace::RegisterApplicationA(CONST_STRPTR name, const struct TagItem* tags)
{
    using namespace zp;
    CheckInterface(this, "RegisterApplication");
    ULONG id = 0;
    // A null name is tested first, so the host is not asked about it. An ID of 0 stands for
    // failure all the way to the return value.
    const ULONG offered =
        name != nullptr && !CurrentHost().Fails(Acquisition::Registration, name) ? CurrentHost().ApplicationID() : 0;
    // The record is made only once the host has published the ID, so a refusal leaves nothing to
    // undo.
    if (offered != 0 && CurrentHost().PublishApplication(offered)) {
        Registration& registration = Registry().registrations.emplace_back();
        registration.id = offered;
        registration.name = name;
        ledger::Enter(ledger::Kind::App, &registration, "registration " + journal::Quote(name), ledger::Duty::Release);
        if (CurrentHost().RegistrationHasPort()) {
            registration.port = CreatePort();
            // Without a port the registration still stands and its ID is returned.
            if (registration.port != nullptr)
                ledger::Enter(ledger::Kind::Port, registration.port, "application port", ledger::Duty::None);
        }
        id = registration.id;
    }
    journal::Call("RegisterApplication", journal::Quote(name) + ", " + journal::Tags(tags),
                  id == 0 ? std::string("0") : IdName(id));
    return id;
}

BOOL ApplicationIFace::UnregisterApplicationA(ULONG appID, const struct TagItem* tags)
{
    using namespace zp;
    CheckInterface(this, "UnregisterApplication");
    BOOL done = FALSE;
    const std::string shown = IdName(appID);
    Registration* registration = Find(appID);
    if (registration == nullptr) {
        ledger::Breach("UnregisterApplication of " + shown + ", which is not registered");
    } else if (CurrentHost().Fails(Acquisition::Unregistration, "")) {
        // Refused: the registration is the system's to clear up now.
        ledger::Reclaim(registration);
    } else {
        ledger::Release(ledger::Kind::App, registration, "UnregisterApplication");
        // Cleared before the port goes, so that a dock message posted meanwhile cannot pick this
        // registration.
        registration->live = false;
        // Messages still queued go back to their senders before the host
        // withdraws, so that it can still answer them.
        ReleasePort(*registration);
        done = CurrentHost().WithdrawApplication(appID) ? TRUE : FALSE;
    }
    journal::Call("UnregisterApplication", shown + ", " + journal::Tags(tags), done ? "TRUE" : "FALSE");
    return done;
}

// Returns how many attributes were stored. For a live ID, APPATTR_Port with a target plus one
// other tag gives 1, and the other tag is logged with a dash. A registration without a port stores
// null and still counts.
ULONG ApplicationIFace::GetApplicationAttrsA(ULONG appID, const struct TagItem* tags)
{
    using namespace zp;
    CheckInterface(this, "GetApplicationAttrs");
    ULONG stored = 0;
    Registration* registration = Find(appID);
    std::string args;
    for (const struct TagItem* item = tags; item != nullptr && item->ti_Tag != TAG_END; ++item) {
        args += args.empty() ? "" : ", ";
        if (item->ti_Tag == APPATTR_Port && item->ti_Data != 0 && registration != nullptr) {
            *reinterpret_cast<struct MsgPort**>(item->ti_Data) = registration->port;
            args += "APPATTR_Port: " + journal::Handle(registration->port);
            ++stored;
        } else {
            args += journal::Hex(item->ti_Tag) + ": -";
        }
    }
    journal::Call("GetApplicationAttrs", IdName(appID) + ", {" + args + "}", std::to_string(stored));
    return stored;
}
