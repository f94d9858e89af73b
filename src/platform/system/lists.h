// Exec lists: a header with a head and a tail sentinel, so that adding
// and removing never need a special case for either end.
#pragma once

#include "../exec.h"

namespace zp {

void InitList(struct List& list);
void LinkTail(struct List& list, struct Node& node);
struct Node* UnlinkHead(struct List& list);
void Unlink(struct Node& node);
bool IsListEmpty(const struct List& list);
// The node at a 0-based position, or null.
struct Node* NodeAt(const struct List& list, long index);
// The node so many steps on from a node, back for a negative count; the
// caller knows that the list reaches that far.
struct Node* StepFrom(struct Node* from, long steps);

}  // namespace zp
