/*
 * Checks UTF-8 text and converts it to the bytes of the character set a catalog stores. Both
 * public functions decode the whole text first, so malformed input throws EncodingError whether
 * the caller wants bytes or a count.
 */
#include "text_encoding.h"

#include <cstdio>
#include <vector>

#include "platform/system/utf8_decoder.h"

namespace catalog_tool {

namespace {

// What the catalog reader will accept: the system's strict decoding.
std::vector<char32_t> DecodeUtf8(std::string_view text)
{
    std::vector<char32_t> characters;
    for (std::size_t at = 0; at < text.size();) {
        char32_t value = 0;
        const std::size_t length = zp::Utf8SequenceLength(text, at, &value);
        // Zero marks a malformed sequence; it must throw, since the loop would otherwise never
        // advance.
        if (length == 0)
            throw EncodingError{"malformed UTF-8 at byte " + std::to_string(at)};
        characters.push_back(value);
        at += length;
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
        // ISO-8859-1 matches the first 256 Unicode code points, so U+00E4 becomes the byte E4,
        // while U+20AC is rejected by that name.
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
