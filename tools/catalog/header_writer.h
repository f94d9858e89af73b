// The C header a program builds its identifier table from: an enum of the
// identifiers and, for each, NAME_STR with the built-in text.
#pragma once

#include <string>

#include "catalog_description.h"

namespace catalog_tool {

std::string WriteHeader(const Description& description, const std::string& guard, const std::string& sourceName);

}  // namespace catalog_tool
