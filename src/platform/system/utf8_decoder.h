// Strict UTF-8 decoding, the one decoder of the platform layer: overlong
// forms, surrogates and values beyond U+10FFFF are not valid. The screens
// show what does not decode as a substitute; catalogs refuse it.
#pragma once

#include <cstddef>
#include <string_view>

namespace zp {

// Length of the valid UTF-8 sequence at bytes[at] (at < bytes.size()),
// with its code point in *value; 0 when the byte there does not start one.
std::size_t Utf8SequenceLength(std::string_view bytes, std::size_t at, char32_t* value);

bool IsValidUtf8(std::string_view bytes);

}  // namespace zp
