// The list browser's entries as rows. It reads an exec list of list
// browser nodes in place: the nodes are counted once, every markSpacing-th
// node is marked on the way, and a row is reached by walking from the
// nearest mark, either end of the list or the row asked for last. The
// view asks for neighbouring rows, so most walks are a step or two. No
// text is ever copied.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/exec.h"

namespace zp::desktop {

// Gives the text a node shows, or null when it has none.
using NodeTextFunction = const char* (*)(const struct Node* node);

// Rows between two marked nodes: no row is more than half of it away
// from a node the rows hold.
inline constexpr int markSpacing = 1024;

class EntryRows {
public:
    // A null list has no rows.
    EntryRows(const struct List* list, NodeTextFunction text);

    int Count() const { return count_; }
    // Null for a row outside the list.
    struct Node* NodeAt(int row) const;
    const char* TextAt(int row) const;

    // The bytes held for the rows, whatever the texts.
    std::size_t OwnBytes() const { return marks_.capacity() * sizeof(struct Node*); }

private:
    const struct List* list_;
    NodeTextFunction text_;
    int count_ = 0;
    std::vector<struct Node*> marks_;  // the node of row i * markSpacing
    mutable struct Node* lastNode_ = nullptr;
    mutable int lastRow_ = -1;
};

}  // namespace zp::desktop
