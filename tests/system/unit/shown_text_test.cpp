// An entry's bytes as every screen shows them: decoded, a byte that does
// not decode shown as one replacement character, a control character as
// its picture, so that nothing is dropped.
#include <gtest/gtest.h>

#include <string>

#include "platform/system/shown_text.h"

namespace zp::test {
namespace {

struct Shown {
    std::u32string characters;
    std::string decoded;  // a '+' for each character decoded, a '-' for each byte that was not
};

Shown ShownAll(std::string_view bytes)
{
    Shown shown;
    for (std::size_t at = 0; at < bytes.size();) {
        const ShownCharacter character = ShownCharacterAt(bytes, at);
        if (character.length == 0) {
            ADD_FAILURE() << "no bytes taken at " << at;
            break;
        }
        shown.characters += character.code;
        shown.decoded += character.decoded ? '+' : '-';
        at += character.length;
    }
    return shown;
}

TEST(ShownText, BytesAreDecodedAndOddOnesShown)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string shown;
        const char* decoded;
    };
    const Case cases[] = {
        {"ascii", "plain", U"plain", "+++++"},
        {"two-byte", "caf\xC3\xA9", U"caf\u00E9", "++++"},
        {"three-byte", "\xE6\x97\xA5", U"\u65E5", "+"},
        {"four-byte", "\xF0\x9F\x8D\x8E", U"\U0001F34E", "+"},
        {"lone continuation", "a\x80z", U"a\uFFFDz", "+-+"},
        {"latin-1 byte", "caf\xE9!", U"caf\uFFFD!", "+++-+"},
        {"cut sequence", "\xE2\x82", U"\uFFFD\uFFFD", "--"},
        {"overlong", "\xC0\xAF", U"\uFFFD\uFFFD", "--"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD", "---"},
        {"beyond unicode", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD", "----"},
        {"carriage return", "line\r", U"line\u240D", "+++++"},
        {"tab and delete", "a\tb\x7F", U"a\u2409b\u2421", "++++"},
        {"the first and last control characters", std::string("\0\x1F", 2), U"\u2400\u241F", "++"},
        {"a C1 control is a character like any other", "\xC2\x9B", U"\u009B", "+"},
        {"the replacement character itself", "\xEF\xBF\xBD", U"\uFFFD", "+"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Shown shown = ShownAll(c.bytes);
        EXPECT_EQ(shown.characters, c.shown);
        EXPECT_EQ(shown.decoded, c.decoded);
    }
}

}  // namespace
}  // namespace zp::test
