// The program's own window, menu and About requester on the desktop, with
// the catalog the user's locale settings choose: what the toolkit shows is
// the translation where the catalog has one and the built-in text where it
// has none. The expected texts are read from the description and the
// translation files, not from the catalogs the host loads.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "about.h"
#include "catalog_description.h"
#include "desktop_fixture.h"
#include "localisation.h"
#include "main_window.h"
#include "platform/desktop/catalog_lookup.h"
#include "platform/desktop/desktop_host.h"
#include "platform/desktop/widgets/main_window_view.h"
#include "platform/desktop/widgets/requester_dialog.h"
#include "platform/system/catalog_search.h"
#include "platform/system/boot.h"
#include "platform/system/holdings.h"
#include "platform/system/window_object.h"
#include "program_state.h"
#include "translation.h"

namespace zp::desktop::test {
namespace {

// Opens the program's window under a chosen locale and compares what the Qt widgets show with
// texts parsed straight from the description and translation sources. SetUp clears the locale
// variables and builds the libraries, classes and list the program expects in its globals; a test
// then sets its locale or catalog roots before OpenAndRead opens the catalog, the window and the
// About requester and copies their texts into a Shown. ExpectShows holds that against an
// ExpectedTexts, which falls back to the built-in text. TearDown releases things in dependency
// order and then looks for leftovers.
const std::filesystem::path CatalogSources = ZP_CATALOG_SOURCE_DIR;
const std::filesystem::path Fixtures = ZP_FIXTURE_DIR;
const std::filesystem::path FixtureCatalogs = ZP_FIXTURE_CATALOGS;

// Reads in binary mode so that the parser gets the bytes as they are on disk. A file that cannot
// be opened records a test failure and yields an empty string; EXPECT is used because a fatal
// ASSERT can only stand in a function returning void.
std::string Contents(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Parsed at the first call and kept for the rest of the process, so the returned reference, and
// the entry pointers that Find gives from it, stay valid across tests.
const catalog_tool::Description& ProgramTexts()
{
    static const catalog_tool::Description description =
        catalog_tool::ParseDescription(Contents(CatalogSources / "Zarnopicker.cd"));
    return description;
}

// Gives the translation's texts keyed by number. The description supplies the link from identifier
// to number, so a translation written for another description must be passed with that one, as the
// test of unused numbers does.
std::map<long, std::string> Translated(const std::filesystem::path& file,
                                       const catalog_tool::Description& description = ProgramTexts())
{
    return catalog_tool::ParseTranslation(Contents(file), description).texts;
}

// What each identifier should show: the translation's text where it has
// one, the built-in text everywhere else.
class ExpectedTexts {
public:
    // With no argument the map is empty, so each lookup falls back and the object stands for the
    // purely built-in texts.
    explicit ExpectedTexts(std::map<long, std::string> translated = {}) : translated_(std::move(translated)) {}

    // Goes from name to number through the description, then from number to text through the
    // translation. If only MSG_CANCEL_GAD's number is in the map, that name gives the translated
    // text and MSG_QUIT_ITEM gives the description's own.
    std::string Of(const char* name) const
    {
        const catalog_tool::TextEntry* entry = ProgramTexts().Find(name);
        EXPECT_NE(entry, nullptr) << name;
        // The failed EXPECT does not leave the function, so this return keeps the null entry from
        // being read below.
        if (entry == nullptr)
            return std::string();
        const auto found = translated_.find(entry->id);
        return found != translated_.end() ? found->second : entry->text;
    }

private:
    std::map<long, std::string> translated_;
};

// The toolkit marks a mnemonic with '&' where the system uses '_'.
std::string Mnemonic(std::string label)
{
    // Only the first underscore is turned: "_Continue" becomes "&Continue", and a label without
    // one comes back unchanged.
    const std::size_t mark = label.find('_');
    if (mark != std::string::npos)
        label[mark] = '&';
    return label;
}

// A command key as the toolkit writes the shortcut it makes of it.
std::string CommandKey(const std::string& key)
{
    // The trip through QKeySequence gives the key the toolkit's own spelling, so a key "q" becomes
    // "Ctrl+Q" and compares equal to what an action's shortcut prints.
    return QKeySequence::fromString(QStringLiteral("Ctrl+") + QString::fromStdString(key)).toString().toStdString();
}

// Splits at line feeds and drops them. "a\nb" gives two lines, "a\n" gives "a" and an empty one,
// and an empty text gives one empty line, so the result always has a last element for callers to
// look at.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The condition sets end before the body or the step reads it; the step moves start past the
    // line feed just found.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

// Everything of the program's texts that the toolkit shows, in UTF-8.
struct Shown {
    std::string menuTitle;
    std::vector<std::string> items;
    std::vector<std::string> keys;
    std::string cancel;
    std::string aboutTitle;
    std::string aboutBody;
    std::string aboutButton;
    // Set inside the timer callback, and so tells an About requester with empty texts from one
    // that never appeared.
    bool aboutSeen = false;

    // The shortcuts are left out: these are the texts searched for stray catalog words, and key
    // names such as "Ctrl+Q" are not among them.
    std::vector<std::string> All() const
    {
        std::vector<std::string> all{menuTitle, cancel, aboutTitle, aboutBody, aboutButton};
        all.insert(all.end(), items.begin(), items.end());
        return all;
    }
};

// The desktop host; with roots given, the catalog is searched there instead
// of where the program's catalogs are installed.
class TranslatingHost : public DesktopHost {
public:
    // Without roots the base class does its normal search. With roots the same kind of lookup runs
    // over those folders, still led by the process environment, so a test must set both its locale
    // variables and roots before OpenCatalog. No match gives nullopt.
    std::optional<std::map<long, std::string>> LoadCatalog(std::string_view name,
                                                           std::string_view builtInLanguage) override
    {
        if (roots.empty())
            return DesktopHost::LoadCatalog(name, builtInLanguage);
        std::optional<CatalogTexts> found = FindAndLoadCatalog(name, builtInLanguage, ProcessEnvironment, roots);
        if (!found)
            return std::nullopt;
        return std::move(found->texts);
    }
    // Collects the reports instead of acting on them; TearDown fails the test if one has arrived.
    void Breach(std::string_view what) override { breaches.emplace_back(what); }

    std::vector<std::filesystem::path> roots;
    std::vector<std::string> breaches;
};

// The variables that gettext-style lookup consults for the message language. They are cleared
// together, because one left over from the developer's shell could outrank the one a test sets.
constexpr const char* LocaleVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

class TranslatedWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* variable : LocaleVariables) {
            if (const char* value = std::getenv(variable))
                savedLocale.emplace_back(variable, value);
            ::unsetenv(variable);
        }
        std::memcpy(savedMenu, MainMenu, sizeof savedMenu);
        std::string missing;
        ASSERT_TRUE(BootSystem(host, &missing)) << missing;
        LocaleBase = IExec->OpenLibrary("locale.library", 52);
        ASSERT_NE(LocaleBase, nullptr);
        ILocale = reinterpret_cast<struct LocaleIFace*>(IExec->GetInterface(LocaleBase, "main", 1, nullptr));
        ASSERT_NE(ILocale, nullptr);
        IntuitionBase = IExec->OpenLibrary("intuition.library", 52);
        ASSERT_NE(IntuitionBase, nullptr);
        IIntuition = reinterpret_cast<IntuitionIFace*>(IExec->GetInterface(IntuitionBase, "main", 1, nullptr));
        ASSERT_NE(IIntuition, nullptr);
        BuildList();
        std::strcpy(MainWinTitle, "Pick a fruit");
        std::strcpy(MyPubScreenName, "Workbench");
        MainWinW = 320;
        MainWinH = 240;
    }

    void TearDown() override
    {
        CloseMainWindow();
        PrevScr = nullptr;
        Quit = 0;
        if (MyCatalog != nullptr)
            ILocale->CloseCatalog(MyCatalog);
        MyCatalog = nullptr;
        std::memcpy(MainMenu, savedMenu, sizeof savedMenu);
        FreeList();
        if (IIntuition != nullptr)
            IExec->DropInterface(IIntuition);
        IIntuition = nullptr;
        if (IntuitionBase != nullptr)
            IExec->CloseLibrary(IntuitionBase);
        IntuitionBase = nullptr;
        if (ILocale != nullptr)
            IExec->DropInterface(ILocale);
        ILocale = nullptr;
        if (LocaleBase != nullptr)
            IExec->CloseLibrary(LocaleBase);
        LocaleBase = nullptr;
        EXPECT_TRUE(host.breaches.empty()) << host.breaches.front();
        const std::vector<std::string> held = ProgramHoldings();
        EXPECT_TRUE(held.empty()) << held.front();
        HaltSystem();
        for (const char* variable : LocaleVariables)
            ::unsetenv(variable);
        for (const auto& [variable, value] : savedLocale)
            ::setenv(variable.c_str(), value.c_str(), 1);
    }

    void BuildList()
    {
        list = static_cast<struct List*>(IExec->AllocSysObjectTags(ASOT_LIST, ASO_NoTrack, FALSE, TAG_END));
        ASSERT_NE(list, nullptr);
        for (const char* text : {"apple", "banana", "cherry"}) {
            // One byte more than the length, for the terminating null: "apple" takes 6. The text
            // gets its own block because FreeList hands each node's text to FreeVec.
            const std::size_t size = std::strlen(text) + 1;
            auto* block = static_cast<char*>(IExec->AllocVecTags(static_cast<ULONG>(size), TAG_END));
            std::memcpy(block, text, size);
            IExec->AddTail(list, IListBrowser->AllocListBrowserNode(1, LBNA_Column, 0, LBNCA_Text, block, TAG_END));
        }
    }

    void FreeList()
    {
        // Takes nodes off the head until none is left. The text pointer has to be fetched before
        // the node that holds it is freed. A null list skips the loop and the release, so a second
        // call does nothing.
        for (struct Node* node; list != nullptr && (node = IExec->RemHead(list)) != nullptr;) {
            STRPTR text = nullptr;
            IListBrowser->GetListBrowserNodeAttrs(node, LBNCA_Text, &text, TAG_END);
            IExec->FreeVec(text);
            IListBrowser->FreeListBrowserNode(node);
        }
        if (list != nullptr)
            IExec->FreeSysObject(ASOT_LIST, list);
        list = nullptr;
    }

    // The start-up's steps for the catalog and the window, then the window's
    // texts and those of the About requester as the toolkit shows them.
    // shot names the screenshots; empty takes none.
    Shown OpenAndRead(const std::string& shot)
    {
        Shown shown;
        MyCatalog = ILocale->OpenCatalog(nullptr, "Zarnopicker.catalog", OC_BuiltInLanguage, "english", TAG_END);
        if (MyCatalog != nullptr)
            LocalizeMenus();
        EXPECT_EQ(OpenMainWindow(list), 1);
        if (MainWin_obj == nullptr)
            return shown;
        MainWindowView* view = ViewOf(host, static_cast<WindowObject&>(*MainWin_obj));
        EXPECT_NE(view, nullptr);
        if (view == nullptr)
            return shown;
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view));
        ReadWindow(*view, shown);
        if (!shot.empty())
            SaveWindowAndMenu(*view, shot);

        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<RequesterDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            shown.aboutSeen = true;
            shown.aboutTitle = dialog->windowTitle().toStdString();
            shown.aboutBody = dialog->Body()->text().toStdString();
            shown.aboutButton = dialog->Button()->text().toStdString();
            if (!shot.empty())
                Save(dialog->grab(), shot + "-about");
            dialog->Button()->click();
        });
        OpenInfoWindow();
        EXPECT_TRUE(shown.aboutSeen) << "the About requester was shown";
        return shown;
    }

    // Takes the menu's actions in order, so items and keys run in parallel. It returns early if
    // the menu is missing, leaving the remaining fields empty for the comparisons to catch.
    static void ReadWindow(MainWindowView& view, Shown& shown)
    {
        const QList<QAction*> menus = view.menuBar()->actions();
        EXPECT_EQ(menus.size(), 1);
        if (menus.isEmpty() || menus.front()->menu() == nullptr)
            return;
        QMenu* project = menus.front()->menu();
        shown.menuTitle = project->title().toStdString();
        for (QAction* item : project->actions()) {
            shown.items.push_back(item->text().toStdString());
            shown.keys.push_back(item->shortcut().toString().toStdString());
        }
        shown.cancel = view.CancelButton()->text().toStdString();
    }

    // The window, then its menu opened under the menu bar.
    static void SaveWindowAndMenu(MainWindowView& view, const std::string& shot)
    {
        Save(view.grab(), shot + "-window");
        const QList<QAction*> menus = view.menuBar()->actions();
        if (menus.isEmpty() || menus.front()->menu() == nullptr)
            return;
        QMenu* project = menus.front()->menu();
        // popup returns at once, unlike exec, so the picture has to wait until the menu is really
        // exposed.
        project->popup(view.mapToGlobal(view.menuBar()->actionGeometry(menus.front()).bottomLeft()));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(project));
        Save(project->grab(), shot + "-menu");
        // An open popup holds the input, so it is closed before the caller goes on to the
        // requester.
        project->hide();
    }

    // The name is only the middle part: "deutsch-menu" is stored as "translated-deutsch-menu.png"
    // in the shots folder. mkpath also succeeds when the folder already exists.
    static void Save(const QPixmap& picture, const std::string& name)
    {
        const QString folder = QStringLiteral(ZP_SHOTS_DIR);
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/translated-") + QString::fromStdString(name) +
                             QStringLiteral(".png");
        EXPECT_FALSE(picture.isNull()) << name;
        EXPECT_TRUE(picture.save(file)) << file.toStdString();
    }

    static void ExpectShows(const Shown& shown, const ExpectedTexts& expected)
    {
        EXPECT_EQ(shown.menuTitle, expected.Of("MSG_PROJECT_MENU"));
        // Whole vectors are compared, so a missing, extra or reordered item fails as well as a
        // wrong text.
        EXPECT_EQ(shown.items, (std::vector<std::string>{expected.Of("MSG_ABOUT_ITEM"), expected.Of("MSG_ICONIFY_ITEM"),
                                                     expected.Of("MSG_QUIT_ITEM")}));
        EXPECT_EQ(shown.keys, (std::vector<std::string>{CommandKey(expected.Of("MSG_ABOUT_KEY")),
                                                        CommandKey(expected.Of("MSG_ICONIFY_KEY")),
                                                        CommandKey(expected.Of("MSG_QUIT_KEY"))}));
        EXPECT_EQ(shown.cancel, Mnemonic(expected.Of("MSG_CANCEL_GAD")));
        EXPECT_EQ(shown.aboutTitle, expected.Of("MSG_ABOUT_TITLE"));
        EXPECT_EQ(shown.aboutButton, Mnemonic(expected.Of("MSG_CONTINUE_GAD")));

        const std::vector<std::string> lines = Lines(shown.aboutBody);
        // The author line must match in full, while the version line is matched only by its start,
        // so that a new version number does not break the test. It must also be the last line of
        // the body.
        EXPECT_NE(std::find(lines.begin(), lines.end(), expected.Of("MSG_AUTHOR") + ": Zarnopicker team"), lines.end())
            << shown.aboutBody;
        EXPECT_TRUE(lines.back().starts_with(expected.Of("MSG_VERSION") + " ")) << shown.aboutBody;
    }

    TranslatingHost host;
    struct List* list = nullptr;
    struct NewMenu savedMenu[MAINMENU_RECORDS];
    std::vector<std::pair<std::string, std::string>> savedLocale;
};

// The name serves both as test suffix, where gtest accepts only letters, digits and underscores,
// and as the stem of the screenshot files.
struct LanguageCase {
    const char* name;
    std::vector<std::pair<const char*, const char*>> locale;
    const char* translation;  // under catalogs/; nullptr: the built-in texts
    const char* cancel;       // the button as the toolkit shows it
};

class TranslatedLanguage : public TranslatedWindowTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(TranslatedLanguage, WindowMenuAndAboutShowTheLanguage)
{
    const LanguageCase& language = GetParam();
    for (const auto& [variable, value] : language.locale)
        ::setenv(variable, value, 1);
    // No translation gives an empty map, so the English case expects the built-in texts
    // throughout.
    const ExpectedTexts expected(language.translation != nullptr ? Translated(CatalogSources / language.translation)
                                                                 : std::map<long, std::string>{});

    const Shown shown = OpenAndRead(language.name);

    // Checked both ways: a catalog must open when a translation is named, and must not open when
    // none is.
    EXPECT_EQ(MyCatalog != nullptr, language.translation != nullptr);
    // The literal from the table is independent of the parser, so a mistake shared by the parser
    // and the catalogs would still show here.
    EXPECT_EQ(shown.cancel, language.cancel);
    ExpectShows(shown, expected);
}

// The cases also test precedence: French wins through LANGUAGE over a German LANG, and Swedish
// through LC_MESSAGES over an English one. English must find no catalog at all.
INSTANTIATE_TEST_SUITE_P(
    Locales, TranslatedLanguage,
    ::testing::Values(
        LanguageCase{"deutsch", {{"LANG", "de_DE.UTF-8"}}, "deutsch.ct", "&Abbrechen"},
        LanguageCase{"francais", {{"LANGUAGE", "fr:de"}, {"LANG", "de_DE.UTF-8"}}, "francais.ct", "&Annuler"},
        LanguageCase{"svenska", {{"LC_MESSAGES", "sv_SE.UTF-8"}, {"LANG", "en_GB.UTF-8"}}, "svenska.ct", "&Avbryt"},
        LanguageCase{"english", {{"LANG", "en_US.UTF-8"}}, nullptr, "&Cancel"}),
    [](const ::testing::TestParamInfo<LanguageCase>& test) { return std::string(test.param.name); });

TEST_F(TranslatedWindowTest, CatalogWithoutSomeTextsKeepsTheBuiltInOnes)
{
    ::setenv("LANG", "de_DE.UTF-8", 1);
    // Must be set before OpenAndRead, which is where the catalog is looked up.
    host.roots = {FixtureCatalogs / "partial"};
    const std::map<long, std::string> translated = Translated(Fixtures / "partial.ct");
    // Guards the fixture itself: with more texts translated, the fallback would be tested less
    // than the name promises.
    ASSERT_EQ(translated.size(), 2u) << "the fixture translates the menu's title and the button only";

    const Shown shown = OpenAndRead("partial");

    ASSERT_NE(MyCatalog, nullptr);
    EXPECT_EQ(shown.menuTitle, "Projekt");
    EXPECT_EQ(shown.cancel, "&Abbrechen");
    ExpectShows(shown, ExpectedTexts(translated));
}

TEST_F(TranslatedWindowTest, TextsUnderUnusedNumbersChangeNothing)
{
    ::setenv("LANG", "de_DE.UTF-8", 1);
    host.roots = {FixtureCatalogs / "unused_ids"};
    const catalog_tool::Description unused =
        catalog_tool::ParseDescription(Contents(Fixtures / "unused_ids.cd"));
    // Parsed with the fixture's own description, because that is where these numbers are tied to
    // identifiers.
    const std::map<long, std::string> translated = Translated(Fixtures / "unused_ids.ct", unused);
    std::vector<long> ids;
    for (const auto& [id, text] : translated)
        ids.push_back(id);
    ASSERT_EQ(ids, (std::vector<long>{8, 12, 13}));

    const Shown shown = OpenAndRead("");

    // Without this the test could pass simply because no catalog was loaded and the built-in texts
    // were shown for that reason.
    ASSERT_NE(MyCatalog, nullptr) << "the fixture catalog was found and opened";
    ExpectShows(shown, ExpectedTexts());
    for (const auto& [id, fixtureText] : translated) {
        // Both mnemonic marks are removed, '_' here and '&' from the shown text, so a mark in the
        // middle of a word cannot hide a match. The search is for a substring, which also finds
        // the word inside the About body.
        std::string word = fixtureText;
        std::erase(word, '_');
        for (std::string text : shown.All()) {
            std::erase(text, '&');
            EXPECT_EQ(text.find(word), std::string::npos) << "text " << id << " shown in \"" << text << "\"";
        }
    }
}

}  // namespace
}  // namespace zp::desktop::test
