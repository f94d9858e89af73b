// The character sets a catalog can store its texts in, named by their
// IANA numbers as the catalog's CSET chunk records them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace catalog_tool {

inline constexpr std::uint32_t CodesetLatin1 = 4;
inline constexpr std::uint32_t CodesetUtf8 = 106;

struct EncodingError {
    std::string message;
};

// The UTF-8 text in the given character set; throws EncodingError for
// malformed UTF-8, a character the set lacks, or a set this tool cannot write.
std::string EncodeText(std::string_view utf8, std::uint32_t codeset);

// Characters, not bytes, of well-formed UTF-8.
std::size_t CharacterCount(std::string_view utf8);

}  // namespace catalog_tool
