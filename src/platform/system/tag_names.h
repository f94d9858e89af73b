// What the model knows about each tag: its name for the journal and the
// type of its data, which also fixes the width GetAttr stores.
#pragma once

#include "../exec.h"

namespace zp {

enum class TagType {
    Number,    // signed 32-bit
    Unsigned,  // unsigned 32-bit
    Mask,      // unsigned 32-bit, shown in hexadecimal
    Text,      // CONST_STRPTR
    Pointer,   // any handle
    MenuTemplate,
};

struct TagInfo {
    Tag tag;
    const char* name;
    TagType type;
};

const TagInfo* FindTag(Tag tag);

// True when the type is stored as a pointer rather than as 32 bits.
bool IsPointerType(TagType type);

}  // namespace zp
