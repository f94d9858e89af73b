// The window class: what the object tree asks of a window object.
#pragma once

#include <cstdint>

#include "window_object.h"

namespace zp {

// Takes a signal bit and builds the menu strip; false when no bit is free.
bool SetUpWindowObject(WindowObject& window);
// Closes the window or removes the icon, and gives back what it holds.
void TearDownWindowObject(WindowObject& window);
// The attributes the window class computes; false for any other tag.
bool WindowAttribute(const WindowObject& window, Tag tag, std::uintptr_t& value);
std::uintptr_t WindowMethod(Object* object, ULONG method, const std::uintptr_t* params, ULONG count);

void ResetWindows();

}  // namespace zp
