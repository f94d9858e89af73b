// Which keys are the same letter, for typing, command keys, marked keys
// and requester buttons alike. The table is read with the process in the
// Turkish locale, whose own case mapping takes the small letter of "I" to
// be a dotless "ı": the letters must match there as everywhere else.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <clocale>
#include <cstdlib>
#include <cwctype>
#include <filesystem>
#include <string>

#include "platform/system/letter_case.h"

extern char** environ;

namespace zp::test {
namespace {

constexpr const char* turkish = "tr_TR.UTF-8";

// Builds the locale from the C library's locale sources into `folder`;
// false where they are missing (the locales package brings them).
bool BuildLocale(const std::filesystem::path& folder)
{
    const std::string target = (folder / turkish).string();
    const char* arguments[] = {"localedef", "-i", "tr_TR", "-f", "UTF-8", target.c_str(), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "localedef", nullptr, nullptr, const_cast<char**>(arguments), environ) != 0)
        return false;
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The process runs in the Turkish locale: the system's where it has one
// installed, otherwise one built for the test without being root.
class InTurkish : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (std::setlocale(LC_ALL, turkish) != nullptr)
            return;
        std::string pattern = ::testing::TempDir() + "turkish-locale.XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            return;
        built = pattern;
        // Only the one call looks there: the C library's newlocale does
        // not give back the path it took from the environment.
        if (BuildLocale(built) && ::setenv("LOCPATH", built.c_str(), 1) == 0) {
            std::setlocale(LC_ALL, turkish);
            ::unsetenv("LOCPATH");
        }
    }

    static void TearDownTestSuite()
    {
        std::setlocale(LC_ALL, "C");
        if (!built.empty())
            std::filesystem::remove_all(built);
    }

    void SetUp() override
    {
        ASSERT_STREQ(std::setlocale(LC_CTYPE, nullptr), turkish)
            << "no Turkish locale to be had: scripts/setup.sh installs the locale sources";
        ASSERT_EQ(std::towlower(U'I'), static_cast<wint_t>(U'\u0131')) << "the locale maps case as Turkish does";
    }

    static inline std::filesystem::path built;
};

TEST_F(InTurkish, KeysAreTheSameLetterInEitherCaseInEveryAlphabet)
{
    struct Case {
        char32_t a, b;
        bool same;
    };
    const Case cases[] = {
        {U'i', U'I', true},                                                              // the Iconify command key
        {U'I', U'i', true},           {U'q', U'Q', true},           {U'c', U'C', true},  // the Cancel button's key
        {U'q', U'w', false},          {U'?', U'?', true},                                // the About command key
        {U'7', U'7', true},           {U'\u00C9', U'\u00E9', true},                      // É, é
        {U'\u00C4', U'\u00E4', true},                                                    // Ä, ä
        {U'\u0416', U'\u0436', true},                                                    // Ж, ж
        {U'\u03A9', U'\u03C9', true},                                                    // Ω, ω
        {U'\u0130', U'i', true},       // the capital dotted İ has i as its small letter
        {U'\u0131', U'I', false},      // the dotless ı is a letter of its own
        {U'e', U'\u00E9', false},      // an accent makes another letter
        {U'\uFFFD', U'\uFFFD', true},  // a byte that is no UTF-8, shown and typed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << static_cast<unsigned>(c.a) << " " << static_cast<unsigned>(c.b));
        EXPECT_EQ(SameLetter(c.a, c.b), c.same);
    }
    EXPECT_EQ(FoldCase(U'\u0416'), U'\u0436') << "a search folds what is typed to the small letter";
    EXPECT_EQ(FoldCase(U'I'), U'i');
}

}  // namespace
}  // namespace zp::test
