// Raw key codes: the places of keys on the system's keyboard.
#include <gtest/gtest.h>

#include <optional>

#include "platform/system/raw_keys.h"

namespace zp::test {
namespace {

TEST(RawKeys, CharactersFindTheKeyThatTypesThem)
{
    struct Case {
        char32_t character;
        std::optional<UWORD> code;
    };
    const Case cases[] = {
        {U'`', 0x00}, {U'1', 0x01}, {U'0', 0x0A}, {U'\\', 0x0D},  // the top row, both ends
        {U'q', 0x10}, {U']', 0x1B},                                // the second row
        {U'a', 0x20}, {U'\'', 0x2A},                               // the third
        {U'z', 0x31}, {U'/', 0x3A},                                // the bottom row starts one key in
        {U'Q', 0x10}, {U'M', 0x37},                                // a capital is its letter's key
        {U' ', rawKeySpace},
        {U'!', std::nullopt}, {U'~', std::nullopt}, {U'\u00E9', std::nullopt}, {U'\t', std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RawKeyOfCharacter(c.character), c.code) << static_cast<unsigned>(c.character);
}

TEST(RawKeys, FunctionKeysRunFromF1ToF10)
{
    EXPECT_EQ(RawKeyOfFunctionKey(1), 0x50);
    EXPECT_EQ(RawKeyOfFunctionKey(10), 0x59);
    EXPECT_EQ(RawKeyOfFunctionKey(0), std::nullopt);
    EXPECT_EQ(RawKeyOfFunctionKey(11), std::nullopt);
}

}  // namespace
}  // namespace zp::test
