// An entry's bytes as the list's text: each shown character (see
// shown_text_test.cpp) in UTF-16, and no more of a long line than can be
// seen.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/desktop/widgets/entry_text.h"

namespace zp::desktop::test {
namespace {

TEST(EntryText, ShownCharactersBecomeTheToolkitsText)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::u16string shown;
    };
    const Case cases[] = {
        {"ascii", "plain", u"plain"},
        {"two-byte", "caf\xC3\xA9", u"caf\u00E9"},
        {"four-byte, a surrogate pair", "\xF0\x9F\x8D\x8E", u"\U0001F34E"},
        {"the last before a pair", "\xEF\xBF\xBF", u"\uFFFF"},
        {"the first of a pair", "\xF0\x90\x80\x80", u"\U00010000"},
        {"a bad byte and a control character", "a\x80\tz", u"a\uFFFD\u2409z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString expected = QString::fromStdU16String(c.shown);
        EXPECT_EQ(DisplayText(QByteArrayView(c.bytes.data(), static_cast<qsizetype>(c.bytes.size()))), expected);
        EXPECT_EQ(ShownText(c.bytes.c_str()), expected) << "a short text is shown whole";
    }
}

// The limit counts characters, whatever their bytes or their UTF-16
// length, and an invalid byte is one character as it is one symbol.
TEST(EntryText, ShownTextStopsAfterItsLimit)
{
    struct Case {
        const char* name;
        std::string bytes;
        qsizetype limit;
        std::u16string shown;
    };
    const Case cases[] = {
        {"ascii", "abcdef", 4, u"abcd"},
        {"two-byte", "\xC3\xA9\xC3\xA9\xC3\xA9", 2, u"\u00E9\u00E9"},
        {"four-byte", "\xF0\x9F\x8D\x8E\xF0\x9F\x8D\x8E\xF0\x9F\x8D\x8E", 2, u"\U0001F34E\U0001F34E"},
        {"invalid bytes", "\x80\x80\x80\x80", 3, u"\uFFFD\uFFFD\uFFFD"},
        {"exactly the limit", "abc", 3, u"abc"},
        {"nothing", "", 3, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShownText(c.bytes.c_str(), c.limit), QString::fromStdU16String(c.shown));
    }
    EXPECT_TRUE(ShownText(nullptr).isEmpty());
}

// A line of a hundred megabytes must cost no more than the few thousand
// characters a column can show: no byte past those is read. The buffer
// has no terminating null, so a read past its end is one an address
// sanitizer reports.
TEST(EntryText, ShownTextReadsNoFurtherThanItsLimitReaches)
{
    constexpr qsizetype limit = 3;
    const std::vector<char> unterminated(4 * limit, 'x');
    EXPECT_EQ(ShownText(unterminated.data(), limit), QStringLiteral("xxx"));
    const std::string huge(8 * 1024 * 1024, 'y');
    EXPECT_EQ(ShownText(huge.c_str()).size(), shownCharacters);
}

}  // namespace
}  // namespace zp::desktop::test
