// The requester class: the modal About requester.
#pragma once

#include <cstdint>

#include "window_object.h"

namespace zp {

std::uintptr_t RequesterMethod(Object* object, ULONG method, const std::uintptr_t* params, ULONG count);

}  // namespace zp
