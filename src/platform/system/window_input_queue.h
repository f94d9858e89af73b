// What a host posts to a window object's input queue: each post queues
// one event, as WM_HANDLEINPUT will hand it out, and sets the window's
// signal bit that wakes the program's Wait.
#pragma once

#include <vector>

#include "window_object.h"

namespace zp {

void PostListRelease(WindowObject& window, const ListRelease& release);  // WMHI_GADGETUP, ID 0
void PostGadgetUp(WindowObject& window, UWORD gadgetID);
void PostRawKey(WindowObject& window, UWORD code);
void PostCloseWindow(WindowObject& window);
void PostIconify(WindowObject& window);
void PostUniconify(WindowObject& window);
// A menu operation: the items picked, in order, as menu numbers; they are
// chained through NextSelect and delivered as one WMHI_MENUPICK. An empty
// list is an operation that picked nothing (MENUNULL).
void PostMenuPick(WindowObject& window, const std::vector<UWORD>& codes);

// A node of the list browser class that carries no text, for a release of
// a row without one; lives until the window object is disposed of.
struct Node* TextlessNode(WindowObject& window);

}  // namespace zp
