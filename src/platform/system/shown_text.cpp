/*
 * Picks the character to draw for the bytes at a position and how many bytes it covers, so a
 * caller can step through by length.
 */
#include "shown_text.h"

#include "utf8_decoder.h"

namespace zp {

namespace {

constexpr char32_t controlPictures = 0x2400;
constexpr char32_t deletePicture = 0x2421;

}  // namespace

ShownCharacter ShownCharacterAt(std::string_view bytes, std::size_t at)
{
    char32_t code = 0;
    const std::size_t length = Utf8SequenceLength(bytes, at, &code);
    if (length == 0)
        return ShownCharacter{replacementCharacter, 1, false};
    // A line feed, 0x0A, becomes 0x240A.
    if (code < 0x20)
        code += controlPictures;
    else if (code == 0x7F)
        code = deletePicture;
    return ShownCharacter{code, length, true};
}

}  // namespace zp
