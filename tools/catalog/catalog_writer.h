// The binary catalog: an IFF FORM of type CTLG holding the version (FVER),
// the language (LANG), the character set (CSET) and the strings (STRS), all
// numbers big-endian, so that the locale library of the program's own
// system reads it as it reads any other catalog.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "catalog_description.h"
#include "translation.h"

namespace catalog_tool {

struct CompileError {
    std::string message;
};

// Checks the translation against the description's length limits and
// converts every text to the declared character set; throws CompileError.
std::vector<std::uint8_t> CompileCatalog(const Translation& translation, const Description& description);

}  // namespace catalog_tool
