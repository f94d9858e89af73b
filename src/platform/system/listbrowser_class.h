// The list browser class: its nodes, and the lists live browsers show.
#pragma once

#include "../intuition.h"

namespace zp {

// A live list browser starts or stops showing a list (its
// LISTBROWSER_Labels); null is no list.
void BrowserShows(const struct List* list);
void BrowserStopsShowing(const struct List* list);
// A node joins or leaves a list that a live browser shows.
void NodeJoinsShownList(const struct Node* node);
void NodeLeavesShownList(const struct Node* node);

// True while a live list browser shows the list, or a list holding the
// node, or a node whose text is the block.
bool ListShownByLiveBrowser(const struct List* list);
bool NodeShownByLiveBrowser(const struct Node* node);
bool TextShownByLiveBrowser(const void* block);

// A node of the class that carries no text; the model owns it.
struct Node* MakeTextlessNode();
void ForgetTextlessNode(struct Node* node);

void ResetListBrowserNodes();

}  // namespace zp
