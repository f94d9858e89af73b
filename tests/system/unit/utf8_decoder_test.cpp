// The one UTF-8 decoder: what the screens show and what catalogs accept.
#include <gtest/gtest.h>

#include <string>

#include "platform/system/utf8_decoder.h"

namespace zp::test {
namespace {

TEST(Utf8Decoder, DecodesValidSequencesAndRefusesEveryInvalidForm)
{
    struct Case {
        const char* what;
        std::string bytes;
        std::size_t length;  // of the sequence at the start; 0 for invalid
        char32_t value;
    };
    // Valid and invalid forms stand on both sides of the limits: F4 8F BF BF is the last code
    // point, F4 90 80 80 is one past it, and E0 A0 80 gives 0x800, the first value that needs
    // three bytes.
    const Case cases[] = {
        {"ascii", "A", 1, U'A'},
        {"nul", std::string(1, '\0'), 1, 0},
        {"two bytes", "\xC3\xA9", 2, U'\u00E9'},
        {"three bytes", "\xE2\x82\xAC", 3, U'\u20AC'},
        {"four bytes", "\xF0\x9F\x8D\x8E", 4, U'\U0001F34E'},
        {"highest code point", "\xF4\x8F\xBF\xBF", 4, 0x10FFFF},
        {"lowest three-byte", "\xE0\xA0\x80", 3, 0x800},
        {"lone continuation", "\x80", 0, 0},
        {"overlong two bytes", "\xC0\xAF", 0, 0},
        {"overlong three bytes", "\xE0\x80\xAF", 0, 0},
        {"overlong four bytes", "\xF0\x80\x80\xAF", 0, 0},
        {"surrogate", "\xED\xA0\x80", 0, 0},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", 0, 0},
        {"five-byte lead", "\xF8\x88\x80\x80\x80", 0, 0},
        {"latin-1 byte", "\xE9t\xE9", 0, 0},
        {"cut at the end", "\xE2\x82", 0, 0},
        {"continuation replaced by ascii", "\xC3z", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 0xDEAD lies in the surrogate range, so no valid sequence decodes to it and a value left
        // unwritten shows up.
        char32_t value = 0xDEAD;
        EXPECT_EQ(Utf8SequenceLength(c.bytes, 0, &value), c.length);
        if (c.length != 0) {
            EXPECT_EQ(value, c.value);
        }
        // Each case is either one whole sequence or starts with an invalid one. No case is empty,
        // so a length of 0 never equals the size.
        EXPECT_EQ(IsValidUtf8(c.bytes), c.length == c.bytes.size());
    }
}

TEST(Utf8Decoder, ASequenceCutByTheEndOfTheViewIsInvalid)
{
    // The bytes go on in memory, but not in the view handed over.
    const std::string bytes = "a\xC3\xA9";
    char32_t value = 0;
    // The view ends after C3, so the A9 that follows in the string must not be read.
    EXPECT_EQ(Utf8SequenceLength(std::string_view(bytes).substr(0, 2), 1, &value), 0u);
    EXPECT_EQ(Utf8SequenceLength(bytes, 1, &value), 2u);
    EXPECT_FALSE(IsValidUtf8(std::string_view(bytes).substr(0, 2)));
    EXPECT_TRUE(IsValidUtf8(bytes));
    EXPECT_TRUE(IsValidUtf8(""));
}

}  // namespace
}  // namespace zp::test
