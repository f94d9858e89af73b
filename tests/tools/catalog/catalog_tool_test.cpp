// The catalog tool's formats: what a description and a translation may
// hold, what the header says, and that what the tool writes the reader
// reads back as it was written.
#include <gtest/gtest.h>

#include <string>

#include "catalog_description.h"
#include "catalog_writer.h"
#include "header_writer.h"
#include "platform/system/catalog_file.h"
#include "translation.h"

namespace catalog_tool {
namespace {

// Feeds small in-memory descriptions and translations to the parsers, the catalog compiler and the
// header writer, and checks either the exact result or the exact failure. Most tests share one
// three-entry description, whose limits matter later: id 2 must be exactly one character and id 40
// at least two. The parser tests expect FormatError with a certain line number, the compiler tests
// CompileError. The round trip passes compiled bytes straight to the program's own reader, so
// writer and reader are held to the same layout.
const char* const SmallDescription =
    "; texts\n"
    "MSG_ONE (1//)\n"
    "One\n"
    "\n"
    "MSG_KEY (2/1/1)\r\n"
    "K\r\n"
    "MSG_LONG (40/2/)\n"
    "Tab\\there\\\\and\\nthere\n";

TEST(CatalogDescription, ReadsNamesNumbersLimitsAndTexts)
{
    const Description description = ParseDescription(SmallDescription);
    ASSERT_EQ(description.entries.size(), 3u);
    const TextEntry& one = description.entries[0];
    EXPECT_EQ(one.name, "MSG_ONE");
    EXPECT_EQ(one.id, 1);
    // An empty limit field leaves the optional unset, which is not the same as a limit of 0.
    EXPECT_FALSE(one.minLength);
    EXPECT_FALSE(one.maxLength);
    EXPECT_EQ(one.text, "One");
    const TextEntry& key = description.entries[1];
    EXPECT_EQ(key.id, 2);
    EXPECT_EQ(key.minLength, 1u);
    EXPECT_EQ(key.maxLength, 1u);
    // The lines of this entry end in \r\n, so an exact "K" shows that the carriage return is
    // dropped before the text is taken.
    EXPECT_EQ(key.text, "K");
    const TextEntry& longer = description.entries[2];
    EXPECT_EQ(longer.id, 40);
    EXPECT_EQ(longer.minLength, 2u);
    EXPECT_FALSE(longer.maxLength);
    // The description holds a backslash and a letter at these places; the parsed text holds the
    // real tab, backslash and newline.
    EXPECT_EQ(longer.text, "Tab\there\\and\nthere");
}

TEST(CatalogDescription, RefusesMalformedLinesWithTheirLineNumber)
{
    const std::pair<const char*, std::size_t> cases[] = {
        {"", 0},
        {"; only a comment\n", 1},
        {"MSG_A (1//)\n", 1},
        {"MSG_A 1\nA\n", 1},
        {"MSG_A (1/)\nA\n", 1},
        {"MSG_A (1///)\nA\n", 1},
        {"MSG_A (x//)\nA\n", 1},
        {"MSG_A (-1//)\nA\n", 1},
        {"MSG_A (2147483648//)\nA\n", 1},
        {"MSG_A (1/3/2)\nA\n", 1},
        {"MSG_A (1/a/)\nA\n", 1},
        {"MSG_A (1//) x\nA\n", 1},
        {"9MSG (1//)\nA\n", 1},
        {"MSG A (1//)\nA\n", 1},
        {"MSG_A (1//)\nA\nMSG_A (2//)\nB\n", 3},
        {"MSG_A (1//)\nA\nMSG_B (1//)\nB\n", 3},
        {"MSG_A (1//)\nA\\q\n", 2},
        {"MSG_A (1//)\nA\\\n", 2},
    };
    for (const auto& [source, line] : cases) {
        SCOPED_TRACE(source);
        try {
            ParseDescription(source);
            // Reached only when the parser returned normally. It records the failure without
            // leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const FormatError& error) {
            EXPECT_EQ(error.line, line) << error.message;
        }
    }
}

const char* const TranslationHead = "## version $VER: Test.catalog 1.0 (1.1.2026)\n## language deutsch\n## codeset 4\n";

TEST(CatalogTranslation, ReadsCommandsAndTexts)
{
    const Description description = ParseDescription(SmallDescription);
    // The line after an identifier is its text even when it is empty: the blank line after MSG_KEY
    // is taken as an empty translation, not skipped as a separator. The comment lines between
    // entries are passed over.
    const Translation translation = ParseTranslation(std::string(TranslationHead) +
                                                         "; a comment\n"
                                                         "MSG_ONE\n"
                                                         "Eins\n"
                                                         "; One\n"
                                                         "MSG_KEY\n"
                                                         "\n"
                                                         "; K\n"
                                                         "MSG_LONG\n"
                                                         "Zeile\\nzwei\n",
                                                     description);
    EXPECT_EQ(translation.version, "$VER: Test.catalog 1.0 (1.1.2026)");
    EXPECT_EQ(translation.language, "deutsch");
    EXPECT_EQ(translation.codeset, 4u);
    // The empty translation of MSG_KEY leaves its built-in text in place.
    EXPECT_EQ(translation.texts, (std::map<long, std::string>{{1, "Eins"}, {40, "Zeile\nzwei"}}));
}

TEST(CatalogTranslation, RefusesWhatItCannotTrust)
{
    const Description description = ParseDescription(SmallDescription);
    const std::string head = TranslationHead;
    const std::pair<std::string, std::size_t> cases[] = {
        {head + "MSG_NONE\nNichts\n", 4},
        {head + "MSG_ONE\nEins\nMSG_ONE\nNochmal\n", 6},
        {head + "MSG_ONE\n", 4},
        {head + "## chunk AUTH x\n", 4},
        {head + "## language svenska\n", 4},
        {"## version Test 1.0\n## language deutsch\n## codeset 4\n", 1},
        {"## version $VER: Test 1.0\n## language\n## codeset 4\n", 2},
        {"## version $VER: Test 1.0\n## language deutsch\n## codeset latin1\n", 3},
        {"## language deutsch\n## codeset 4\n", 2},
        {"## version $VER: Test 1.0\n## codeset 4\n", 2},
        {"## version $VER: Test 1.0\n## language deutsch\n", 2},
    };
    for (const auto& [source, line] : cases) {
        SCOPED_TRACE(source);
        try {
            ParseTranslation(source, description);
            ADD_FAILURE() << "accepted";
        } catch (const FormatError& error) {
            EXPECT_EQ(error.line, line) << error.message;
        }
    }
}

TEST(CatalogCompiler, WhatItWritesTheReaderReadsBack)
{
    const Description description = ParseDescription(SmallDescription);
    struct Case {
        std::uint32_t codeset;
        std::string language;
        std::map<long, std::string> texts;
    };
    // The first case holds characters that take two bytes in UTF-8 and one in ISO-8859-1; the
    // second is stored as UTF-8, with characters of up to four bytes. Its text for id 2 is three
    // bytes but one character, so it keeps that entry's limit of one. The last case has no texts
    // and must still give a readable catalog.
    const Case cases[] = {
        {4, "fran\xc3\xa7" "ais", {{1, "\xc3\x80 propos"}, {2, "\xc3\xa9"}, {40, "Version\xc2\xa0:\tfin\n"}}},
        {106, "polski", {{1, "Zako\xc5\x84" "cz"}, {2, "\xe2\x82\xac"}, {40, "\xf0\x9f\x98\x80 emoji"}}},
        {4, "deutsch", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        Translation translation;
        translation.version = "$VER: Test.catalog 1.0 (1.1.2026)";
        translation.language = c.language;
        translation.codeset = c.codeset;
        translation.texts = c.texts;
        const std::vector<std::uint8_t> bytes = CompileCatalog(translation, description);
        // IFF chunks are padded to an even length, so a file made of one chunk has an even size.
        EXPECT_EQ(bytes.size() % 2, 0u);
        const auto catalog = zp::ParseCatalog(bytes);
        ASSERT_TRUE(catalog);
        EXPECT_EQ(catalog->version, translation.version);
        EXPECT_EQ(catalog->language, c.language);
        EXPECT_EQ(catalog->codeset, c.codeset);
        // The reader hands texts back in UTF-8, so they can be compared with the input whichever
        // character set the bytes were stored in.
        EXPECT_EQ(catalog->texts, c.texts);
    }
}

TEST(CatalogCompiler, StoresTextsInTheDeclaredCharacterSet)
{
    const Description description = ParseDescription(SmallDescription);
    Translation translation;
    translation.version = "$VER: T 1.0";
    translation.language = "deutsch";
    translation.codeset = 4;
    translation.texts = {{1, "\xc3\x9c"}};
    // Twelve bytes are one whole entry: four for the id, four for the length, then the text, its
    // NUL and two bytes of padding. STRS is the last chunk and its body is already even, so no
    // chunk padding follows.
    const std::vector<std::uint8_t> bytes = CompileCatalog(translation, description);
    // The STRS chunk ends with the entry: id 1, length 2, 0xdc, NUL, padding.
    const std::vector<std::uint8_t> tail(bytes.end() - 12, bytes.end());
    // The two UTF-8 bytes c3 9c have become the single byte dc. The stored length 2 counts that
    // byte and the NUL, but not the padding.
    EXPECT_EQ(tail, (std::vector<std::uint8_t>{0, 0, 0, 1, 0, 0, 0, 2, 0xdc, 0, 0, 0}));
}

TEST(CatalogCompiler, RefusesTextsItCannotStoreOrThatBreakTheirLimits)
{
    const Description description = ParseDescription(SmallDescription);
    struct Case {
        const char* what;
        std::uint32_t codeset;
        std::map<long, std::string> texts;
    };
    // Each case breaks one rule. Ids left out of a map are not checked, so nothing but the listed
    // text can cause the throw. The fifth case has four bytes but two characters, against a
    // maximum of one.
    const Case cases[] = {
        {"a character outside ISO-8859-1", 4, {{1, "Zako\xc5\x84" "cz"}}},
        {"malformed UTF-8", 106, {{1, "\xc3"}}},
        {"a character set the tool does not write", 2252, {{1, "One"}}},
        {"a key of two characters", 4, {{2, "KK"}}},
        {"a key of two characters, counted as characters", 106, {{2, "\xc3\xa9\xc3\xa9"}}},
        {"a text below its minimum", 4, {{40, "x"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Translation translation;
        translation.version = "$VER: T 1.0";
        translation.language = "deutsch";
        translation.codeset = c.codeset;
        translation.texts = c.texts;
        EXPECT_THROW(CompileCatalog(translation, description), CompileError);
    }
    Translation oneCharacter;
    oneCharacter.version = "$VER: T 1.0";
    oneCharacter.language = "deutsch";
    oneCharacter.codeset = 4;
    oneCharacter.texts = {{2, "\xc3\xa9"}};  // two bytes of UTF-8, one character
    // A check that counted bytes would see 2 against the maximum of 1 and throw here.
    EXPECT_NO_THROW(CompileCatalog(oneCharacter, description));
}

TEST(CatalogHeader, WritesEachTextAsALiteralOfItsExactBytes)
{
    const Description description = ParseDescription(
        "A (0//)\nplain\nB (7//)\nsay \"hi\" \\\\ back\nC (9//)\nwhat?\?!\nD (14//)\n\xc3\x9c\\tber\\n\n");
    const std::string header = WriteHeader(description, "TEST_TEXTS_H", "Test.cd");
    // The whole header is compared, so the order of entries, the spacing and the missing comma
    // after the last enumerator all count. The bytes c3 and 9c appear as octal 303 and 234. An
    // octal escape ends after three digits, so the letters that follow cannot be drawn into it.
    EXPECT_EQ(header,
              "/* Generated from Test.cd by catalog_tool; edit that file, not this one. */\n"
              "#ifndef TEST_TEXTS_H\n#define TEST_TEXTS_H\n\n"
              "enum\n{\n    A = 0,\n    B = 7,\n    C = 9,\n    D = 14\n};\n\n"
              "#define A_STR \"plain\"\n"
              "#define B_STR \"say \\\"hi\\\" \\\\ back\"\n"
              "#define C_STR \"what?\\?!\"\n"
              "#define D_STR \"\\303\\234\\011ber\\012\"\n"
              "\n#endif\n");
}

}  // namespace
}  // namespace catalog_tool
