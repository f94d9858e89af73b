// The list browser class: its nodes, and the lists live browsers show.
#pragma once

#include "../intuition.h"

namespace zp {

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
