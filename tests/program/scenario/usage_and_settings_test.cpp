// The command line phase and the keyword scan, seen from outside: what is
// printed, whether anything is opened, and the settings the window gets.
#include "scenario_fixture.h"

#include <ostream>

namespace zptest {
namespace {

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
};

class UsageLine : public ScenarioTest, public ::testing::WithParamInterface<UsageCase> {};

// The scenario would select the first entry if a window came up, so output beyond the usage line
// betrays a run that went past the command line phase. The journal checks cover the quieter case,
// where something was opened but nothing printed.
TEST_P(UsageLine, IsPrintedAloneAndNothingIsOpened)
{
    const SimRun run = Run("wake select 0\n", GetParam().args);
    EXPECT_EQ(run.out, kUsageLine) << run.Describe();
    EXPECT_CLEAN_END(run);
    EXPECT_FALSE(HasCall(run.journal, "OpenLibrary")) << run.Describe();
    EXPECT_FALSE(HasCall(run.journal, "Open")) << run.Describe();
    EXPECT_FALSE(HasCall(run.journal, "NewObject")) << run.Describe();
}

// The first argument needs just to begin with a question mark: "?x" gives the usage line as "?"
// does. Valid words after it, such as TEXT or WIDTH=300, do not bring the run back.
INSTANTIATE_TEST_SUITE_P(CommandLine, UsageLine,
                         ::testing::Values(UsageCase{"NoArguments", {}},
                                           UsageCase{"QuestionMark", {"?"}},
                                           UsageCase{"QuestionMarkPrefixThenKeywords", {"?x", "TEXT"}},
                                           UsageCase{"QuestionMarkThenFile", {"?", "fruit.txt", "WIDTH=300"}}),
                         CaseName());

TEST_F(ScenarioTest, UsageLineNamesTheProgramWhateverItsStartName)
{
    // RunSimWithArgv takes the whole argument vector, so the single element here is the program's
    // own name and no argument follows. The expected text is the same constant as above, which
    // shows that the name is not taken from the vector.
    const SimRun run = RunSimWithArgv(dir, "", {"/some/where/picker"});
    EXPECT_EQ(run.out, kUsageLine) << run.Describe();
    EXPECT_CLEAN_END(run);
}

// A start with no argument vector at all stands for a start from the
// Workbench. Linux since 5.18 hands such a program one empty name instead;
// then it is an ordinary start without arguments.
TEST_F(ScenarioTest, StartWithoutArgumentVector)
{
    // The probe reports how many arguments the kernel hands to a program started with an empty
    // vector. Its answer picks the expected message below, so the test holds on either kind of
    // kernel.
    const ProcessResult probe = RunProcess(ZP_ARGC_PROBE_PATH, {}, {}, dir.Path());
    ASSERT_EQ(probe.exitStatus, 0) << probe.err;
    const SimRun run = RunSimWithArgv(dir, "wake select 0\n", {});
    EXPECT_CLEAN_END(run);
    // Both kinds of start must end before the first library is opened, so this check and the clean
    // end stand outside the choice below.
    EXPECT_FALSE(HasCall(run.journal, "OpenLibrary")) << run.Describe();
    if (probe.out == "0\n")
        EXPECT_EQ(run.out, "Zarnopicker: Start from CLI/Shell only\n") << run.Describe();
    else
        EXPECT_EQ(run.out, kUsageLine) << "the kernel passed " << probe.out << run.Describe();
}

// ---- Settings reaching the window.

struct WindowSettings {
    const char* name;
    std::vector<std::string> args;  // after the file name fruit.txt
    // The members from here on default to what a run without keywords must show, so a case spells
    // out its values just as far as the last one it changes. Sizes are text because they are
    // compared with the journal's text.
    std::string width = "200";
    std::string height = "200";
    std::string title = "Zarnopicker";
    std::string screen = "Workbench";
    bool text = false;  // a selection prints the text, not the number
};

// GoogleTest finds this overload by its name and uses it to show the parameter; without it the
// struct would be printed as raw bytes.
void PrintTo(const WindowSettings& settings, std::ostream* out)
{
    *out << settings.name;
}

class KeywordScan : public ScenarioTest, public ::testing::WithParamInterface<WindowSettings> {};

TEST_P(KeywordScan, SettingsReachTheWindowAndTheSelection)
{
    const WindowSettings& want = GetParam();
    // A screen line replaces the default screen list, so Workbench must be named here to remain
    // beside a second screen. Being first, it also stays in front.
    std::string scenario = "screen Workbench\n";
    if (want.screen != "Workbench")
        scenario += "screen \"" + want.screen + "\"\n";
    // Entries count from 0 here but from 1 in the program's output: entry 1 of fruit.txt prints
    // "2", or "banana" when the text is wanted.
    scenario += "wake select 1\n";
    // The file name has to come first, because the first argument is not examined as a keyword.
    std::vector<std::string> args{"fruit.txt"};
    args.insert(args.end(), want.args.begin(), want.args.end());

    const SimRun run = Run(scenario, args);
    EXPECT_CLEAN_END(run);
    EXPECT_EQ(run.out, want.text ? "banana\n" : "2\n") << run.Describe();

    const std::string window = NewObjectOf(run.journal, "window.class");
    // The checks below pick tags out of this journal line, so the test stops here if no window
    // object was made.
    ASSERT_FALSE(window.empty()) << run.Describe();
    EXPECT_EQ(TagValueText(window, "WA_Width"), want.width) << window;
    EXPECT_EQ(TagValueText(window, "WA_Height"), want.height) << window;
    EXPECT_EQ(Unquote(TagValueText(window, "WA_Title")), want.title) << window;
    EXPECT_EQ(Unquote(TagValueText(window, "WA_PubScreenName")), want.screen) << window;
    // The icon title is compared with a fixed name, so a TITLE setting must change the window's
    // title alone.
    EXPECT_EQ(Unquote(TagValueText(window, "WINDOW_IconTitle")), "Zarnopicker") << window;
}

const std::string kLongTitle(300, 'T');
// Cut to 140, this leaves 100 S and 40 X. The test declares the screen under that cut name, so the
// scenario offers the same name that the window must ask for.
const std::string kLongScreen = std::string(100, 'S') + std::string(100, 'X');

// Keywords match as prefixes, in upper, lower or capitalised form for TEXT, and in upper or lower
// form for WIDTH. The value follows an equals sign directly after the keyword, or else is the next
// argument: {"WIDTHS", "300"} gives 300, but "WIDTHS=300" in last place has no next argument and
// leaves 200. An argument used as a value is still scanned itself, so {"TITLE", "TEXT"} sets the
// title and also turns text output on.
INSTANTIATE_TEST_SUITE_P(
    CommandLine, KeywordScan,
    ::testing::Values(
        WindowSettings{"Defaults", {}},
        WindowSettings{"TextUpper", {"TEXT"}, "200", "200", "Zarnopicker", "Workbench", true},
        WindowSettings{"TextLower", {"text"}, "200", "200", "Zarnopicker", "Workbench", true},
        WindowSettings{"TextCapitalised", {"Text"}, "200", "200", "Zarnopicker", "Workbench", true},
        WindowSettings{"TextMixedCaseIgnored", {"TeXt"}},
        WindowSettings{"TextAsPrefix", {"TEXTUAL"}, "200", "200", "Zarnopicker", "Workbench", true},
        WindowSettings{"TextWithValue", {"TEXT=0"}, "200", "200", "Zarnopicker", "Workbench", true},
        WindowSettings{"UnknownWordIgnored", {"list", "PUB", "WID=3"}},
        WindowSettings{"WidthEquals", {"WIDTH=300"}, "300"},
        WindowSettings{"WidthLower", {"width=300"}, "300"},
        WindowSettings{"WidthCapitalisedIgnored", {"Width=300"}},
        WindowSettings{"WidthNextArgument", {"WIDTH", "300"}, "300"},
        WindowSettings{"WidthWithoutValue", {"WIDTH"}},
        WindowSettings{"WidthPrefixTakesNext", {"WIDTHS", "300"}, "300"},
        WindowSettings{"WidthPrefixEqualsLast", {"WIDTHS=300"}},
        WindowSettings{"WidthLastWins", {"WIDTH=100", "WIDTH=300"}, "300"},
        WindowSettings{"WidthLeadingSpaceAndTrailingJunk", {"WIDTH=  250px"}, "250"},
        WindowSettings{"HeightEquals", {"HEIGHT=150"}, "200", "150"},
        WindowSettings{"HeightLowerNext", {"height", "+120"}, "200", "120"},
        WindowSettings{"ValueExaminedAsKeywordToo", {"TITLE", "TEXT"}, "200", "200", "TEXT", "Workbench", true},
        WindowSettings{"TitleEquals", {"TITLE=Pick a fruit"}, "200", "200", "Pick a fruit"},
        WindowSettings{"TitleLower", {"title=x"}, "200", "200", "x"},
        WindowSettings{"TitleEmpty", {"TITLE="}, "200", "200", ""},
        WindowSettings{"TitleCutTo255", {"TITLE=" + kLongTitle}, "200", "200", kLongTitle.substr(0, 255)},
        WindowSettings{"PubScreenEquals", {"PUBSCREEN=Other"}, "200", "200", "Zarnopicker", "Other"},
        WindowSettings{"PubScreenLowerNext", {"pubscreen", "Other"}, "200", "200", "Zarnopicker", "Other"},
        WindowSettings{"PubScreenCutTo140", {"PUBSCREEN", kLongScreen}, "200", "200", "Zarnopicker",
                       kLongScreen.substr(0, 140)},
        WindowSettings{"AllTogether", {"TEXT", "WIDTH=320", "HEIGHT", "240", "TITLE=Fruit", "PUBSCREEN=Other"},
                       "320", "240", "Fruit", "Other", true}),
    CaseName());

// Sizes that no window can have still reach the window object unchanged
// (clamped to the 32-bit range); what the toolkit makes of them decides
// whether a window opens.
struct OddSize {
    const char* name;
    std::string argument;
    // The tag names the one size that the argument changes; the other is not checked.
    std::string tag;
    std::string value;
};

class OddSizes : public ScenarioTest, public ::testing::WithParamInterface<OddSize> {};

TEST_P(OddSizes, ReachTheWindowObject)
{
    const SimRun run = Run("wake close\n", {"fruit.txt", GetParam().argument});
    EXPECT_CLEAN_END(run);
    // Either outcome is accepted: the window opens and the close event ends the run silently, or
    // opening fails with this message. The window object is looked up afterwards in both cases.
    EXPECT_TRUE(run.out.empty() || run.out == "Zarnopicker ERROR: Can't open main window\n") << run.Describe();
    const std::string window = NewObjectOf(run.journal, "window.class");
    ASSERT_FALSE(window.empty()) << run.Describe();
    EXPECT_EQ(TagValueText(window, GetParam().tag), GetParam().value) << window;
}

// Clamping happens at both ends: 2147483648 is one above the largest 32-bit value and becomes
// 2147483647, while -99999999999 becomes -2147483648. The run of 400 digits checks that the length
// of the number does not matter, and -40 passes as it is, being in range.
INSTANTIATE_TEST_SUITE_P(CommandLine, OddSizes,
                         ::testing::Values(OddSize{"NotANumber", "width=abc", "WA_Width", "0"},
                                           OddSize{"Negative", "HEIGHT=-40", "WA_Height", "-40"},
                                           OddSize{"AboveRange", "WIDTH=99999999999", "WA_Width", "2147483647"},
                                           OddSize{"JustAboveRange", "WIDTH=2147483648", "WA_Width", "2147483647"},
                                           OddSize{"BelowRange", "HEIGHT=-99999999999", "WA_Height", "-2147483648"},
                                           OddSize{"HugeDigitRun", "HEIGHT=" + std::string(400, '9'), "WA_Height",
                                                   "2147483647"}),
                         CaseName());

// The first argument is always the file name, even when it looks like a
// keyword; the word after it is examined as a keyword.
TEST_F(ScenarioTest, FirstArgumentIsAlwaysTheFileName)
{
    dir.Write("TEXT", "one\ntwo\n");
    dir.Write("WIDTH=9", "nine\n");
    // The file called TEXT is read, yet the output is "2" and not "two", so its name did not
    // switch text output on.
    const SimRun textFile = Run("wake select 1\n", {"TEXT", "list"});
    EXPECT_EQ(textFile.out, "2\n") << textFile.Describe();
    EXPECT_CLEAN_END(textFile);

    // Here the second word is a real keyword, so the entry's text is printed, while the 9 in the
    // file name must leave the width at 200.
    const SimRun widthFile = Run("wake select 0\n", {"WIDTH=9", "TEXT"});
    EXPECT_EQ(widthFile.out, "nine\n") << widthFile.Describe();
    EXPECT_CLEAN_END(widthFile);
    EXPECT_EQ(TagValueText(NewObjectOf(widthFile.journal, "window.class"), "WA_Width"), "200");
}

}  // namespace
}  // namespace zptest
