#include "raw_keys.h"

#include <string_view>

namespace zp {

namespace {

struct KeyRow {
    UWORD first;  // the code of the row's leftmost key
    std::u32string_view keys;
};

// The rows of the main block, left to right, as they type without Shift.
constexpr KeyRow blockRows[] = {
    {0x00, U"`1234567890-=\\"},
    {0x10, U"qwertyuiop[]"},
    {0x20, U"asdfghjkl;'"},
    {0x31, U"zxcvbnm,./"},
};

}  // namespace

std::optional<UWORD> RawKeyOfCharacter(char32_t character)
{
    if (character == U' ')
        return rawKeySpace;
    if (character >= U'A' && character <= U'Z')
        character = character - U'A' + U'a';
    for (const KeyRow& row : blockRows)
        if (const std::size_t at = row.keys.find(character); at != std::u32string_view::npos)
            return static_cast<UWORD>(row.first + at);
    return std::nullopt;
}

std::optional<UWORD> RawKeyOfFunctionKey(int number)
{
    if (number < 1 || number > rawKeyFunctionKeys)
        return std::nullopt;
    return static_cast<UWORD>(rawKeyF1 + number - 1);
}

}  // namespace zp
