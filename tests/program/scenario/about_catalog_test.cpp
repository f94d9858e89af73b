// The About text, and the catalog's texts in the menu, the button and the
// About requester.
#include "scenario_fixture.h"

#include <sstream>

namespace zptest {
namespace {

// Holds the texts journalled for the About requester, with their quotes taken off. All three are
// empty when no requester was made, and the test has then already been marked as failed.
struct Requester {
    std::string title;
    std::string body;
    std::string button;
};

// The menu keeps the journal's own notation, with its brackets and quotes, so expected menus are
// written with escaped quotes. The button's label is unquoted.
struct WindowTexts {
    std::string menu;    // the menu template as journalled
    std::string button;  // the Cancel button's label
};

// Each helper runs the whole program once and reads the texts back from the journal. The catalog
// argument is placed directly before the first wake line, so it must be empty or end with a
// newline; an empty one leaves the built-in texts in force.
class Texts : public ScenarioTest {
protected:
    // Shows the About requester once and ends with Cancel.
    Requester ShowAbout(const std::string& catalog)
    {
        const SimRun run = Run(catalog + "wake menu 0.0\nwake about-close\nwake gadget 1\n", {"fruit.txt"});
        EXPECT_CLEAN_END(run);
        EXPECT_EQ(run.out, "") << run.Describe();
        const std::string line = NewObjectOf(run.journal, "requester.class");
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded and empty texts go back to the caller, which keeps running.
        if (line.empty()) {
            ADD_FAILURE() << "no requester was made\n" << run.Describe();
            return {};
        }
        return {Unquote(TagValueText(line, "REQ_TitleText")), Unquote(TagValueText(line, "REQ_BodyText")),
                Unquote(TagValueText(line, "REQ_GadgetText"))};
    }

    // Cancels at the first wake-up and never brings up the requester, so a test that needs the
    // About texts as well must also call ShowAbout.
    WindowTexts OpenWindow(const std::string& catalog)
    {
        const SimRun run = Run(catalog + "wake gadget 1\n", {"fruit.txt"});
        EXPECT_CLEAN_END(run);
        const std::string window = NewObjectOf(run.journal, "window.class");
        const std::string button = NewObjectOf(run.journal, "button.gadget");
        if (window.empty() || button.empty()) {
            ADD_FAILURE() << "no window was made\n" << run.Describe();
            return {};
        }
        return {TagValueText(window, "WINDOW_NewMenu"), Unquote(TagValueText(button, "GA_Text"))};
    }
};

// Splits at every newline and keeps empty pieces: "a\n" gives "a" and "", and an empty text gives
// one empty line. The line count is therefore always one more than the number of newlines.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    for (;;) {
        const auto end = text.find('\n', start);
        // On the last piece end is npos, so the length is far too large; substr cuts it to what
        // remains.
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return lines;
        start = end + 1;
    }
}

// Changes only the first match. A text that does not contain the searched string comes back as it
// was.
std::string ReplaceOnce(std::string text, const std::string& from, const std::string& to)
{
    const auto at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

TEST_F(Texts, BuiltInAboutText)
{
    const Requester about = ShowAbout("");
    EXPECT_EQ(about.title, "About Zarnopicker");
    EXPECT_EQ(about.button, "_Continue");
    // The title has 11 characters, the other eight lines have 24 each, and eight newlines join the
    // nine lines: 11 + 192 + 8 = 211.
    EXPECT_EQ(about.body.size(), 211u) << about.body;

    const std::vector<std::string> lines = SplitLines(about.body);
    // Must stop the test on a mismatch, because the checks below index lines up to 8.
    ASSERT_EQ(lines.size(), 9u) << about.body;
    const std::string spacer(24, ' ');
    EXPECT_EQ(lines[0], "Zarnopicker");
    EXPECT_EQ(lines[1], spacer);
    // The notice lines are checked for width and for not being blank; their wording is left open.
    for (int notice : {2, 3, 4}) {
        EXPECT_EQ(lines[notice].size(), 24u) << "notice line " << notice << ": \"" << lines[notice] << "\"";
        EXPECT_NE(lines[notice], spacer) << "notice line " << notice;
    }
    EXPECT_EQ(lines[5], spacer);
    EXPECT_EQ(lines[6].substr(0, 8), "Author: ");
    EXPECT_EQ(lines[6].size(), 24u) << lines[6];
    // The label "Author: " takes the first 8 of the 24 columns, so the search for a visible
    // character starts behind it.
    EXPECT_NE(lines[6].substr(8).find_first_not_of(' '), std::string::npos) << "the name field is blank";
    EXPECT_EQ(lines[7], spacer);
    EXPECT_EQ(lines[8], "Version: 1.0 (27.7.2009)");
}

TEST_F(Texts, TranslatedAuthorAndVersionChangeOnlyThoseWords)
{
    const Requester builtIn = ShowAbout("");
    const Requester translated =
        ShowAbout("catalog 10 \"Verfasserin\"\ncatalog 11 \"Fassung\"\ncatalog 9 \"_Weiter\"\ncatalog 14 \"Info\"\n");
    // The newline in each pattern ties the match to the start of a line. The author's colon stays
    // although the catalog text has none, while the one after Version goes with the replaced word.
    // The padding is not recomputed: the author line grows from 24 to 29 characters.
    const std::string expected =
        ReplaceOnce(ReplaceOnce(builtIn.body, "\nAuthor: ", "\nVerfasserin: "), "\nVersion: 1.0", "\nFassung 1.0");
    EXPECT_EQ(translated.body, expected);
    EXPECT_EQ(translated.title, "Info");
    EXPECT_EQ(translated.button, "_Weiter");
}

// Texts far too long for the About text's buffer are cut; the run stays
// clean (and the sanitizer build would catch a write beyond the buffer).
TEST_F(Texts, OverlongCatalogTextsAreCut)
{
    const std::string huge(1500, 'A');
    const Requester about = ShowAbout("catalog 10 \"" + huge + "\"\ncatalog 11 \"" + huge + "\"\n");
    // Either text alone is longer than this limit. Only the upper bound and the first line are
    // checked, so the exact place of the cut is left open.
    EXPECT_LE(about.body.size(), 1039u);
    EXPECT_EQ(about.body.substr(0, 12), "Zarnopicker\n");
}

// Compared as a whole, so an added, missing or reordered item fails too. Each ITEM shows its label
// and then its command key.
const std::string kBuiltInMenu = "[TITLE \"Project\", ITEM \"About...\" \"?\", ITEM \"Iconify\" \"I\", ITEM \"Quit\" \"Q\", END]";

TEST_F(Texts, BuiltInMenuAndButton)
{
    const WindowTexts texts = OpenWindow("");
    EXPECT_EQ(texts.menu, kBuiltInMenu);
    EXPECT_EQ(texts.button, "_Cancel");
}

TEST_F(Texts, CatalogReplacesMenuAndButtonTexts)
{
    // Identifier 0 is the menu title, 1 to 6 are label and key in turn for the three items, and 7
    // is the button.
    const WindowTexts texts = OpenWindow(
        "catalog 0 \"Projekt\"\ncatalog 1 \"Info...\"\ncatalog 2 \"N\"\ncatalog 3 \"Verkleinern\"\n"
        "catalog 4 \"V\"\ncatalog 5 \"Ende\"\ncatalog 6 \"E\"\ncatalog 7 \"_Abbrechen\"\n");
    EXPECT_EQ(texts.menu,
              "[TITLE \"Projekt\", ITEM \"Info...\" \"N\", ITEM \"Verkleinern\" \"V\", ITEM \"Ende\" \"E\", END]");
    EXPECT_EQ(texts.button, "_Abbrechen");
}

TEST_F(Texts, PartialCatalogKeepsTheOtherBuiltInTexts)
{
    // Only the label of Quit is replaced. Its key stays "Q", which shows that each text falls back
    // on its own and not in pairs.
    const WindowTexts texts = OpenWindow("catalog 5 \"Ende\"\n");
    EXPECT_EQ(texts.menu, "[TITLE \"Project\", ITEM \"About...\" \"?\", ITEM \"Iconify\" \"I\", ITEM \"Ende\" \"Q\", END]");
    EXPECT_EQ(texts.button, "_Cancel");
}

// A translated command key changes the key, not what the item does.
TEST_F(ScenarioTest, TranslatedQuitKeepsItsAction)
{
    // Menu and item count from zero, so 0.2 is the third item, Quit; About is 0.0.
    const SimRun run = Run("catalog 5 \"Ende\"\ncatalog 6 \"E\"\nwake menu 0.2\n", {"fruit.txt"});
    EXPECT_EQ(run.out, "");
    EXPECT_CLEAN_END(run);
}

TEST_F(Texts, UnusedIdentifiersHaveNoEffect)
{
    // These are the numbers from 0 to 14 that no other test here translates. The window and the
    // requester are both compared, since a text could turn up in either.
    const std::string unused = "catalog 8 \"eight\"\ncatalog 12 \"twelve\"\ncatalog 13 \"thirteen\"\n";
    const WindowTexts texts = OpenWindow(unused);
    EXPECT_EQ(texts.menu, kBuiltInMenu);
    EXPECT_EQ(texts.button, "_Cancel");
    const Requester withUnused = ShowAbout(unused);
    const Requester builtIn = ShowAbout("");
    EXPECT_EQ(withUnused.body, builtIn.body);
    EXPECT_EQ(withUnused.title, builtIn.title);
    EXPECT_EQ(withUnused.button, builtIn.button);
}

// The window's texts come from the catalog, so the catalog may close only
// after the window object is gone.
TEST_F(ScenarioTest, CatalogClosesAfterTheWindowObject)
{
    const SimRun run = Run("catalog 7 \"_Abbrechen\"\nwake gadget 1\n", {"fruit.txt"});
    EXPECT_CLEAN_END(run);
    const auto calls = CallsNamed(run.journal, {"DisposeObject", "CloseCatalog"});
    ASSERT_FALSE(calls.empty()) << run.Describe();
    // The last call of the two kinds must be the close. Together with the single CloseCatalog
    // counted below, this puts every DisposeObject before it.
    EXPECT_EQ(CallName(calls.back()), "CloseCatalog") << run.Describe();
    EXPECT_EQ(CountCalls(run.journal, "CloseCatalog"), 1u);
}

}  // namespace
}  // namespace zptest
