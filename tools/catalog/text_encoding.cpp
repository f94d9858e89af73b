#include "text_encoding.h"

#include <cstdio>
#include <vector>

namespace catalog_tool {

namespace {

// Strict decoding: no overlong forms, no surrogates, nothing above U+10FFFF.
std::vector<char32_t> DecodeUtf8(std::string_view text)
{
    std::vector<char32_t> characters;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        char32_t value = 0;
        char32_t lowest = 0;
        if (lead < 0x80) {
            length = 1, value = lead;
        } else if ((lead & 0xe0) == 0xc0) {
            length = 2, value = lead & 0x1fu, lowest = 0x80;
        } else if ((lead & 0xf0) == 0xe0) {
            length = 3, value = lead & 0x0fu, lowest = 0x800;
        } else if ((lead & 0xf8) == 0xf0) {
            length = 4, value = lead & 0x07u, lowest = 0x10000;
        } else {
            throw EncodingError{"malformed UTF-8"};
        }
        if (text.size() - i < length)
            throw EncodingError{"malformed UTF-8: the text ends inside a character"};
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80)
                throw EncodingError{"malformed UTF-8"};
            value = (value << 6) | (next & 0x3fu);
        }
        if (value < lowest || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff))
            throw EncodingError{"malformed UTF-8"};
        characters.push_back(value);
        i += length;
    }
    return characters;
}

}  // namespace

std::string EncodeText(std::string_view utf8, std::uint32_t codeset)
{
    const std::vector<char32_t> characters = DecodeUtf8(utf8);
    if (codeset == CodesetUtf8)
        return std::string(utf8);
    if (codeset != CodesetLatin1)
        throw EncodingError{"codeset " + std::to_string(codeset) + " is not one this tool writes (4 or 106)"};
    std::string encoded;
    for (char32_t c : characters) {
        if (c > 0xff) {
            char name[16];
            std::snprintf(name, sizeof name, "U+%04lX", static_cast<unsigned long>(c));
            throw EncodingError{std::string(name) + " is not in ISO-8859-1"};
        }
        encoded += static_cast<char>(static_cast<unsigned char>(c));
    }
    return encoded;
}

std::size_t CharacterCount(std::string_view utf8)
{
    return DecodeUtf8(utf8).size();
}

}  // namespace catalog_tool
