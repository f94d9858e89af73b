// The toolkit object tree: classes, creation from tag lists, ownership,
// attributes and disposal.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "window_object.h"

struct Class {
    std::string name;
    zp::ObjectClass kind;
};

namespace zp {

// A text that a live object points at, and who points at it.
struct TextUse {
    const char* text;
    std::string user;
};
std::vector<TextUse> TextsOfLiveObjects();

std::vector<Object*> LiveObjectsOf(ObjectClass kind);

// The object if it is a live one of the class; else null, after a report
// when it was released or never made.
Object* UsableObject(Object* object, std::string_view call);

void ResetObjects();

}  // namespace zp
