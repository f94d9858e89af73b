// How an entry's bytes are shown, on every screen: decoded as UTF-8, a
// byte outside a valid sequence as U+FFFD, a control character as its
// visible symbol (U+2400 and on, DEL as U+2421), so that nothing is
// dropped, nothing reaches a screen raw and every line keeps its height.
// The bytes the program prints are never touched: this is for display
// only. Each screen turns the characters into its own kind of text.
#pragma once

#include <cstddef>
#include <string_view>

namespace zp {

// What stands for a byte, or a character, that cannot be shown.
inline constexpr char32_t replacementCharacter = 0xFFFD;

struct ShownCharacter {
    char32_t code = 0;       // what is drawn
    std::size_t length = 0;  // the bytes it stands for
    bool decoded = false;    // false for a byte outside a valid sequence
};

// The character shown for the bytes at bytes[at] (at < bytes.size()).
ShownCharacter ShownCharacterAt(std::string_view bytes, std::size_t at);

}  // namespace zp
