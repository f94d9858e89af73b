/*
 * Makes and frees the two kinds of system object served here, lists and message ports. Allocation
 * lets the host fail the request, makes the object and enters it in the ledger with the duty that
 * goes with it. Freeing releases that entry, and a port is then also taken apart by DeletePort.
 * List records stay in their deque until the reset, so a freed list remains valid memory.
 */
#include "system_objects.h"

#include <deque>

#include "host.h"
#include "journal.h"
#include "ledger.h"
#include "lists.h"
#include "ports_messages.h"

namespace zp {

namespace {

struct State {
    std::deque<struct List> lists;  // never shrinks: tracked lists are reclaimed at the end
};

State& SystemObjectTable()
{
    static State state;
    return state;
}

std::string TypeName(ULONG type)
{
    switch (type) {
    case ASOT_PORT: return "ASOT_PORT";
    case ASOT_LIST: return "ASOT_LIST";
    default: return std::to_string(type);
    }
}

// The first ASO_NoTrack decides: data 1 gives false, data 0 gives true. A null array or one
// without the tag means tracked. The array must end with TAG_END, which stops the scan.
bool Tracked(const struct TagItem* tags)
{
    for (const struct TagItem* item = tags; item != nullptr && item->ti_Tag != TAG_END; ++item)
        if (item->ti_Tag == ASO_NoTrack)
            return item->ti_Data == 0;
    return true;
}

APTR NewList(bool tracked)
{
    if (CurrentHost().Fails(Acquisition::List, ""))
        return nullptr;
    struct List& list = SystemObjectTable().lists.emplace_back();
    InitList(list);
    // A tracked list is the system's to take back when the process ends.
    ledger::Enter(ledger::Kind::List, &list, "list object", tracked ? ledger::Duty::Reclaimed : ledger::Duty::Release);
    return &list;
}

APTR NewPort()
{
    if (CurrentHost().Fails(Acquisition::Port, ""))
        return nullptr;
    // Null when no signal bit is free, and then nothing is entered in the ledger. The tags do not
    // reach a port, so freeing it is the program's duty whatever they say.
    struct MsgPort* port = CreatePort();
    if (port != nullptr)
        ledger::Enter(ledger::Kind::Port, port, "message port", ledger::Duty::Release);
    return port;
}

}  // namespace

void ResetSystemObjects()
{
    SystemObjectTable().lists.clear();
}

}  // namespace zp

APTR ExecIFace::AllocSysObject(ULONG type, const struct TagItem* tags)
{
    using namespace zp;
    APTR object = nullptr;
    // Another type leaves object null, and the call is journaled all the same.
    if (type == ASOT_LIST)
        object = NewList(Tracked(tags));
    else if (type == ASOT_PORT)
        object = NewPort();
    if (journal::Active())
        journal::Call("AllocSysObjectTags", TypeName(type) + ", " + journal::Tags(tags), journal::Handle(object));
    return object;
}

void ExecIFace::FreeSysObject(ULONG type, APTR object)
{
    using namespace zp;
    if (journal::Active())
        journal::Call("FreeSysObject", TypeName(type) + ", " + journal::Handle(object));
    if (object == nullptr)
        return;
    if (type == ASOT_PORT) {
        // A release the ledger refuses must not reach DeletePort: the port's signal bit may belong
        // to another port by then, and would be freed under it.
        if (ledger::Release(ledger::Kind::Port, object, "FreeSysObject"))
            DeletePort(static_cast<struct MsgPort*>(object));
    } else if (type == ASOT_LIST) {
        ledger::Release(ledger::Kind::List, object, "FreeSysObject");
    } else {
        ledger::Breach("FreeSysObject of an unknown type " + std::to_string(type));
    }
}
