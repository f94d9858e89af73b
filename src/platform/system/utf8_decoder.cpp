/*
 * Decodes one sequence at a time: the lead byte fixes the length, the first payload bits and the
 * smallest code point that length may carry, and checking a whole string is repeated decoding.
 */
#include "utf8_decoder.h"

#include <cstdint>

namespace zp {

std::size_t Utf8SequenceLength(std::string_view bytes, std::size_t at, char32_t* value)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    const std::uint8_t lead = byte(at);
    std::size_t length = 0;
    char32_t code = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        *value = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
        smallest = 0x10000;
    } else {
        return 0;
    }
    // The subtraction cannot wrap, as at lies inside bytes. A sequence cut off by the end is
    // refused.
    if (length > bytes.size() - at)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    // The bytes C0 80 pass the bit tests but give 0, below the 0x80 a two-byte form must reach, so
    // they are refused here.
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    *value = code;
    return length;
}

bool IsValidUtf8(std::string_view bytes)
{
    char32_t code = 0;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t length = Utf8SequenceLength(bytes, at, &code);
        if (length == 0)
            return false;
        at += length;
    }
    return true;
}

}  // namespace zp
