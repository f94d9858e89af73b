/*
 * Creates message ports and carries messages to the program and back. PutMessage enters a message
 * in the ledger, files its reply callback under the message's address, links it at the port's tail
 * and raises the port's signal bit. GetMsg unlinks the oldest message, and ReplyMsg releases the
 * ledger entry and runs the callback. DeletePort takes the same callback path for messages still
 * queued.
 */
#include "ports_messages.h"

#include <deque>
#include <map>

#include "host.h"
#include "journal.h"
#include "ledger.h"
#include "lists.h"
#include "task_signals.h"

namespace zp {

namespace {

struct State {
    std::deque<struct MsgPort> ports;  // never shrinks: a stale port stays readable
    std::map<const struct Message*, std::function<void()>> replies;
};

State& PortTable()
{
    static State state;
    return state;
}

}  // namespace

struct MsgPort* CreatePort()
{
    const int bit = AllocSignalBit();
    // The bit is secured before a record is made, so running out of bits leaves the table as it
    // was.
    if (bit < 0)
        return nullptr;
    struct MsgPort& port = PortTable().ports.emplace_back();
    port.mp_Flags = 0;
    port.mp_SigBit = static_cast<UBYTE>(bit);
    port.mp_SigTask = &ProgramTask();
    InitList(port.mp_MsgList);
    return &port;
}

// Messages still queued go back to their senders: whoever deletes a port
// answers for what was left in it, so no sender waits forever.
void DeletePort(struct MsgPort* port)
{
    FreeSignalBit(port->mp_SigBit);
    while (struct Node* node = UnlinkHead(port->mp_MsgList)) {
        // The cast relies on mn_Node being the first member of Message.
        auto* message = reinterpret_cast<struct Message*>(node);
        CurrentHost().Journal("# returned to its sender: " + journal::Handle(message));
        ledger::Reclaim(message);
        auto found = PortTable().replies.find(message);
        if (found == PortTable().replies.end())
            continue;
        // The callback is moved out and its entry erased before it runs, so a callback that puts
        // the same message again makes a fresh entry instead of losing it to the erase.
        auto onReply = std::move(found->second);
        PortTable().replies.erase(found);
        if (onReply)
            onReply();
    }
}

void PutMessage(struct MsgPort& port, struct Message& message, std::function<void()> onReply)
{
    ledger::Enter(ledger::Kind::Msg, &message, "message never replied", ledger::Duty::Release);
    PortTable().replies[&message] = std::move(onReply);
    LinkTail(port.mp_MsgList, message.mn_Node);
    // Signal bit 16 gives mask 0x10000. Signals do not count: two messages put before a Wait raise
    // the bit once, so a reader has to call GetMsg until it gives null.
    Signal(ULONG{1} << port.mp_SigBit);
}

void ResetPorts()
{
    PortTable().ports.clear();
    // Callbacks still waiting are dropped here without being run, unlike in DeletePort.
    PortTable().replies.clear();
}

}  // namespace zp

struct Message* ExecIFace::GetMsg(struct MsgPort* port)
{
    struct Message* message = nullptr;
    if (port != nullptr && zp::ledger::Use(zp::ledger::Kind::Port, port, "GetMsg"))
        message = reinterpret_cast<struct Message*>(zp::UnlinkHead(port->mp_MsgList));
    if (zp::journal::Active())
        zp::journal::Call("GetMsg", zp::journal::Handle(port), zp::journal::Handle(message));
    return message;
}

void ExecIFace::ReplyMsg(struct Message* message)
{
    if (zp::journal::Active())
        zp::journal::Call("ReplyMsg", zp::journal::Handle(message));
    if (message == nullptr || !zp::ledger::Release(zp::ledger::Kind::Msg, message, "ReplyMsg"))
        return;
    auto found = zp::PortTable().replies.find(message);
    if (found == zp::PortTable().replies.end())
        return;
    auto onReply = std::move(found->second);
    zp::PortTable().replies.erase(found);
    if (onReply)
        onReply();
}
