// Decoding one UTF-8 sequence, for both screens: what is not valid UTF-8
// is shown as a substitute, never dropped.
#pragma once

#include <cstddef>
#include <string_view>

namespace zp::desktop {

// Length of the valid UTF-8 sequence at bytes[at], with its code point in
// *value; 0 when the byte there does not start one (overlong forms,
// surrogates and values beyond U+10FFFF are invalid).
std::size_t Utf8SequenceLength(std::string_view bytes, std::size_t at, char32_t* value);

}  // namespace zp::desktop
