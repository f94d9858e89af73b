// A catalog translation: one language's texts for the identifiers of a
// description.
//
//   ## version $VER: Zarnopicker.catalog 1.0 (27.7.2009)
//   ## language deutsch
//   ## codeset 4
//   MSG_QUIT_ITEM
//   Beenden
//   ; Quit
//
// The line after an identifier is its translation; an empty one leaves the
// built-in text in place. Comments (";") may follow it, usually the
// original text.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "catalog_description.h"

namespace catalog_tool {

struct Translation {
    std::string version;   // "$VER: ..."
    std::string language;  // UTF-8
    std::uint32_t codeset = 0;
    std::map<long, std::string> texts;  // id -> UTF-8 text
};

// Checks every name against the description; throws FormatError.
Translation ParseTranslation(std::string_view source, const Description& description);

}  // namespace catalog_tool
