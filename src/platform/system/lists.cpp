/*
 * Does the pointer work of Exec lists and, on top of it, the AddTail and RemHead calls. The
 * functions in zp only relink or walk nodes; the two calls add null checks, journal entries and
 * word to the list browser class about lists it shows. A list must be set up as InitList does
 * before anything else here touches it.
 */
#include "lists.h"

#include "journal.h"
#include "ledger.h"
#include "listbrowser_class.h"

namespace zp {

namespace {

// The header doubles as two overlapping nodes. Seen from lh_Head, ln_Succ is lh_Head itself and
// ln_Pred is lh_Tail, which stays null.
struct Node* HeadSentinel(struct List& list)
{
    return reinterpret_cast<struct Node*>(&list.lh_Head);
}

// Seen from lh_Tail, ln_Succ is that same null, which ends forward walks, and ln_Pred is
// lh_TailPred.
struct Node* TailSentinel(struct List& list)
{
    return reinterpret_cast<struct Node*>(&list.lh_Tail);
}

// Out of line, so that taking a node off a list that is neither shown
// nor journaled costs no more than the unlinking.
[[gnu::cold, gnu::noinline]] void ReportShownListRemoval(const struct List* list)
{
    ledger::Breach("a list browser still shows a freed list: RemHead of " + journal::Handle(list));
}

[[gnu::noinline]] void JournalRemHead(const struct List* list, const struct Node* node)
{
    journal::Call("RemHead", journal::Handle(list), journal::Handle(node));
}

}  // namespace

void InitList(struct List& list)
{
    list.lh_Head = TailSentinel(list);
    list.lh_Tail = nullptr;
    list.lh_TailPred = HeadSentinel(list);
    list.lh_Type = 0;
    list.l_pad = 0;
}

void LinkTail(struct List& list, struct Node& node)
{
    struct Node* last = list.lh_TailPred;
    node.ln_Succ = TailSentinel(list);
    node.ln_Pred = last;
    // In an empty list last is the head sentinel, so this writes lh_Head.
    last->ln_Succ = &node;
    list.lh_TailPred = &node;
}

// The node must be in a list: its neighbours are followed unchecked, and with the links cleared
// here a second Unlink would go through null.
void Unlink(struct Node& node)
{
    node.ln_Pred->ln_Succ = node.ln_Succ;
    node.ln_Succ->ln_Pred = node.ln_Pred;
    node.ln_Succ = nullptr;
    node.ln_Pred = nullptr;
}

struct Node* UnlinkHead(struct List& list)
{
    if (IsListEmpty(list))
        return nullptr;
    struct Node* first = list.lh_Head;
    Unlink(*first);
    return first;
}

bool IsListEmpty(const struct List& list)
{
    return list.lh_TailPred == reinterpret_cast<const struct Node*>(&list.lh_Head);
}

struct Node* NodeAt(const struct List& list, long index)
{
    if (index < 0)
        return nullptr;
    // Index 2 counts 2, 1, 0 and gives the third node; an index past the end stops at the tail
    // sentinel and gives null.
    for (struct Node* node = list.lh_Head; node->ln_Succ != nullptr; node = node->ln_Succ)
        if (index-- == 0)
            return node;
    return nullptr;
}

struct Node* StepFrom(struct Node* from, long steps)
{
    for (; steps > 0; --steps)
        from = from->ln_Succ;
    for (; steps < 0; ++steps)
        from = from->ln_Pred;
    return from;
}

}  // namespace zp

void ExecIFace::AddTail(struct List* list, struct Node* node)
{
    if (zp::journal::Active())
        zp::journal::Call("AddTail", zp::journal::Handle(list) + ", " + zp::journal::Handle(node));
    if (list == nullptr || node == nullptr)
        return;
    zp::LinkTail(*list, *node);
    if (zp::ListShownByLiveBrowser(list))
        zp::NodeJoinsShownList(node);
}

struct Node* ExecIFace::RemHead(struct List* list)
{
    struct Node* node = nullptr;
    if (list != nullptr) {
        // Taking nodes off a shown list is how a list gets freed under
        // the browser; the nodes themselves stay valid memory.
        const bool shown = zp::ListShownByLiveBrowser(list);
        if (shown)
            zp::ReportShownListRemoval(list);
        node = zp::UnlinkHead(*list);
        if (shown && node != nullptr)
            zp::NodeLeavesShownList(node);
    }
    // Journaled last, since the node taken is known only now; a null list is journaled too.
    if (zp::journal::Active())
        zp::JournalRemHead(list, node);
    return node;
}
