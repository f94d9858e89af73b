// The list browser class: its nodes, and the lists live browsers show.
#pragma once

#include <cstddef>

#include "../intuition.h"

namespace zp {

// A live list browser starts or stops showing a list (its
// LISTBROWSER_Labels); null is no list.
void BrowserShows(const struct List* list);
void BrowserStopsShowing(const struct List* list);
// A node joins or leaves a list that a live browser shows.
void NodeJoinsShownList(const struct Node* node);
void NodeLeavesShownList(const struct Node* node);

// How many lists live browsers show. Every node and text freed asks, and
// at the end of a run, when the list is freed, none is shown.
extern std::size_t listsShown;
bool ListAmongShown(const struct List* list);
bool NodeAmongShown(const struct Node* node);
bool TextAmongShown(const void* block);

// True while a live list browser shows the list, or a list holding the
// node, or a node whose text is the block.
inline bool ListShownByLiveBrowser(const struct List* list)
{
    return listsShown != 0 && ListAmongShown(list);
}
inline bool NodeShownByLiveBrowser(const struct Node* node)
{
    return listsShown != 0 && NodeAmongShown(node);
}
inline bool TextShownByLiveBrowser(const void* block)
{
    return listsShown != 0 && TextAmongShown(block);
}

// A node of the class that carries no text; the model owns it.
struct Node* MakeTextlessNode();
void ForgetTextlessNode(struct Node* node);

void ResetListBrowserNodes();

}  // namespace zp
