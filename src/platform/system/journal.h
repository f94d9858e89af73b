// Formatting of the journal's call lines: texts quoted with C escapes,
// handles by name, tag lists in braces with the tags' names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "../exec.h"
#include "host.h"

namespace zp::journal {

std::string Quote(const char* text);
std::string Handle(const void* thing);
std::string Hex(std::uintmax_t value);
std::string Number(long value);
// The tag list as given, "{}" for an empty one, "NULL" for none.
std::string Tags(const struct TagItem* tags);
// The data of one tag, formatted by the tag's type.
std::string TagData(Tag tag, std::uintptr_t data);
std::string MethodName(ULONG method);

// Whether the host keeps the journal: the lines are worth building only
// then, so every call site asks before it formats anything.
inline bool Active()
{
    return FullChecks() && CurrentHost().KeepsJournal();
}

// Writes "name(args)" and, for a call with a result, " -> result".
void Call(std::string_view name, std::string_view args);
void Call(std::string_view name, std::string_view args, std::string_view result);

}  // namespace zp::journal
