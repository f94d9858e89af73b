// Which languages the locale settings ask for, and which catalog file the
// search then settles on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "catalog_bytes.h"
#include "platform/system/catalog_search.h"

namespace catalog_test {
namespace {

using Environment = std::map<std::string, std::string>;

// Follows the choice of a catalog from locale settings to loaded file, without touching the real
// environment. Settings are given as a map, which this function wraps in the getter that the
// search code asks for variables. The early tests check the steps one by one: locale name to
// language name, variables to an ordered list of languages, variables to data folders. The fixture
// then lays out catalog files under two roots and checks which one the whole search returns, each
// file carrying its own origin as text 0.
zp::EnvironmentGetter Getter(const Environment& environment)
{
    // The map is captured by value, so the getter stays valid after the caller's map is gone. A
    // variable that is set but empty comes back as an empty string, not as nothing, which lets the
    // tests tell the two apart.
    return [environment](std::string_view name) -> std::optional<std::string> {
        auto found = environment.find(std::string(name));
        if (found == environment.end())
            return std::nullopt;
        return found->second;
    };
}

TEST(CatalogSearch, LocaleNamesMapToTheSystemsLanguageNames)
{
    // The two-letter code decides, in either case of letters; territory, character set and
    // modifier are ignored. It must be the whole language part: "deu" and "d" match nothing.
    // English has a name of its own, while C and POSIX mean no language at all.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"de", "deutsch"},
        {"de_DE.UTF-8", "deutsch"},
        {"de_AT@euro", "deutsch"},
        {"fr_CA.ISO-8859-1", "fran\xc3\xa7" "ais"},
        {"FR", "fran\xc3\xa7" "ais"},
        {"it_IT", "italiano"},
        {"es_MX.UTF-8", "espa\xc3\xb1ol"},
        {"sv_FI", "svenska"},
        {"en_US.UTF-8", "english"},
        {"C", std::nullopt},
        {"C.UTF-8", std::nullopt},
        {"POSIX", std::nullopt},
        {"", std::nullopt},
        {"pt_BR.UTF-8", std::nullopt},
        {"deu", std::nullopt},
        {"d", std::nullopt},
    };
    for (const auto& [locale, name] : cases) {
        SCOPED_TRACE(locale);
        EXPECT_EQ(zp::SystemLanguageName(locale), name);
    }
}

TEST(CatalogSearch, TheLocaleDecidesAndLanguageListsWithinIt)
{
    struct Case {
        Environment environment;
        std::vector<std::string> languages;
    };
    // The first non-empty one of LC_ALL, LC_MESSAGES and LANG is the locale. If it is set and not
    // C or POSIX, the entries of LANGUAGE come first and the locale's language last. With LANGUAGE
    // "pt_BR:de::fr" and LANG "sv_SE", the unknown and the empty entry drop out and leave deutsch,
    // français, svenska. Repeats are dropped as well: "de:de_AT" with "de_CH" gives deutsch once.
    const Case cases[] = {
        {{}, {}},
        {{{"LANG", "de_DE.UTF-8"}}, {"deutsch"}},
        {{{"LC_MESSAGES", "fr_FR.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, {"fran\xc3\xa7" "ais"}},
        {{{"LC_ALL", "it_IT"}, {"LC_MESSAGES", "fr_FR"}, {"LANG", "de_DE"}}, {"italiano"}},
        {{{"LANGUAGE", "sv:es"}, {"LC_ALL", "it_IT.UTF-8"}}, {"svenska", "espa\xc3\xb1ol", "italiano"}},
        {{{"LANGUAGE", ""}, {"LANG", "de_DE.UTF-8"}}, {"deutsch"}},
        {{{"LANGUAGE", "pt_BR:de::fr"}, {"LANG", "sv_SE"}}, {"deutsch", "fran\xc3\xa7" "ais", "svenska"}},
        {{{"LANGUAGE", "de:de_AT"}, {"LANG", "de_CH.UTF-8"}}, {"deutsch"}},
        {{{"LANGUAGE", "en:de"}, {"LANG", "en_GB.UTF-8"}}, {"english", "deutsch"}},
        // The C locale means untranslated, and LANGUAGE is then not asked.
        {{{"LC_ALL", "C"}, {"LANG", "fr_FR.UTF-8"}}, {}},
        {{{"LC_MESSAGES", "C"}, {"LANG", "de_DE.UTF-8"}}, {}},
        {{{"LC_MESSAGES", "POSIX"}, {"LANG", "sv_SE.UTF-8"}}, {}},
        {{{"LC_ALL", "C.UTF-8"}, {"LANGUAGE", "de"}}, {}},
        {{{"LANG", "POSIX"}, {"LANGUAGE", "fr:de"}}, {}},
        {{{"LANGUAGE", "de:fr"}}, {}},
        // An empty variable is as good as unset.
        {{{"LC_ALL", ""}, {"LC_MESSAGES", ""}, {"LANG", "sv_SE.UTF-8"}}, {"svenska"}},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", "C"}, {"LANG", "sv_SE.UTF-8"}}, {}},
        // A locale of no known language keeps LANGUAGE's choice.
        {{{"LANGUAGE", "it"}, {"LANG", "pt_BR.UTF-8"}}, {"italiano"}},
    };
    for (const Case& c : cases) {
        std::string trace;
        // The settings are spelled out for the failure message, since these cases have no names.
        for (const auto& [name, value] : c.environment)
            trace += name + "=" + value + " ";
        SCOPED_TRACE(trace);
        EXPECT_EQ(zp::PreferredLanguages(Getter(c.environment)), c.languages);
    }
}

TEST(CatalogSearch, DataFoldersFollowTheXdgRules)
{
    struct Case {
        const char* name;
        Environment environment;
        std::filesystem::path home;
        std::vector<std::filesystem::path> dirs;
    };
    // An empty home path means there is no folder for the user's own catalogs. In the list
    // ".::share:/srv/share:" the entries are ".", "", "share", "/srv/share" and "", and the one
    // absolute path survives. The two default folders stand in when the variable is unset or
    // empty.
    const Case cases[] = {
        {"nothing set", {}, {}, {"/usr/local/share/zarnopicker/catalogs", "/usr/share/zarnopicker/catalogs"}},
        {"only HOME",
         {{"HOME", "/home/ann"}},
         "/home/ann/.local/share/zarnopicker/catalogs",
         {"/usr/local/share/zarnopicker/catalogs", "/usr/share/zarnopicker/catalogs"}},
        {"both set",
         {{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "/data/ann"}, {"XDG_DATA_DIRS", "/opt/share:/usr/share"}},
         "/data/ann/zarnopicker/catalogs",
         {"/opt/share/zarnopicker/catalogs", "/usr/share/zarnopicker/catalogs"}},
        {"empty values take the defaults",
         {{"HOME", "/home/ann"}, {"XDG_DATA_HOME", ""}, {"XDG_DATA_DIRS", ""}},
         "/home/ann/.local/share/zarnopicker/catalogs",
         {"/usr/local/share/zarnopicker/catalogs", "/usr/share/zarnopicker/catalogs"}},
        {"relative and empty entries are passed over",
         {{"HOME", "home"}, {"XDG_DATA_HOME", "data"}, {"XDG_DATA_DIRS", ".::share:/srv/share:"}},
         {},
         {"/srv/share/zarnopicker/catalogs"}},
        {"a relative XDG_DATA_HOME falls back to HOME",
         {{"HOME", "/home/ann"}, {"XDG_DATA_HOME", "./data"}},
         "/home/ann/.local/share/zarnopicker/catalogs",
         {"/usr/local/share/zarnopicker/catalogs", "/usr/share/zarnopicker/catalogs"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(zp::DataHomeCatalogRoot(Getter(c.environment)), c.home);
        EXPECT_EQ(zp::DataDirsCatalogRoots(Getter(c.environment)), c.dirs);
    }
}

// Gives each test two catalog roots, of which the first takes precedence, and helpers to put files
// there and to run the search. Put creates the folders it needs, so a root that a test puts
// nothing into does not exist, and the search has to cope with that.
class CatalogFind : public ::testing::Test {
protected:
    void SetUp() override
    {
        base_ = std::filesystem::temp_directory_path() /
                ("catalog_search_test." + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                 "." + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
        std::filesystem::remove_all(base_);
        roots_ = {base_ / "beside", base_ / "installed"};
    }
    void TearDown() override { std::filesystem::remove_all(base_); }

    // A catalog whose text 0 tells where it was found.
    void Put(std::size_t root, const std::string& language, const std::string& name, bool sound = true)
    {
        const std::filesystem::path folder = roots_[root] / language;
        std::filesystem::create_directories(folder);
        // For root 1 and svenska the text is "1 svenska", so one comparison checks both root and
        // language.
        const std::string origin = std::to_string(root) + " " + language;
        // Codeset 106 keeps the UTF-8 bytes of a name such as français unchanged on their way
        // through the reader. The unsound variant is a bare form header of size 0, which is
        // present as a file but gives no catalog.
        const Bytes bytes = sound ? Form("CTLG", Join({Chunk("LANG", Text(language)), Chunk("CSET", Codeset(106)),
                                                       Chunk("STRS", String(0, origin + '\0'))}))
                                  : Bytes{'F', 'O', 'R', 'M', 0, 0, 0, 0};
        std::ofstream(folder / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::optional<std::string> Found(const Environment& environment, const std::string& name = "Zarnopicker.catalog",
                                     const std::string& builtIn = "english")
    {
        auto catalog = zp::FindAndLoadCatalog(name, builtIn, Getter(environment), roots_);
        if (!catalog)
            return std::nullopt;
        // Throws if there is no text 0; every sound file from Put has one.
        return catalog->texts.at(0);
    }

    std::filesystem::path base_;
    std::vector<std::filesystem::path> roots_;
};

TEST_F(CatalogFind, TakesTheFirstSoundCatalogOfTheMostPreferredLanguage)
{
    // The layout sets the rules against each other: deutsch is in both roots, svenska just in the
    // second, français is damaged in the first, and italiano has a file of another name.
    Put(0, "deutsch", "Zarnopicker.catalog");
    Put(1, "deutsch", "Zarnopicker.catalog");
    Put(1, "svenska", "Zarnopicker.catalog");
    Put(0, "fran\xc3\xa7" "ais", "Zarnopicker.catalog", false);
    Put(1, "fran\xc3\xa7" "ais", "Zarnopicker.catalog");
    Put(0, "italiano", "Other.catalog");

    struct Case {
        Environment environment;
        std::optional<std::string> found;
    };
    // Language outranks root: with "it:sv" before de_DE, italiano has no file of the right name,
    // and svenska in the second root beats deutsch in the first. A damaged file is passed over for
    // the next root, giving "1 français". Where english leads, the search ends with nothing
    // although deutsch could be loaded.
    const Case cases[] = {
        {{{"LANG", "de_DE.UTF-8"}}, "0 deutsch"},
        {{{"LANGUAGE", "it:sv"}, {"LANG", "de_DE.UTF-8"}}, "1 svenska"},
        {{{"LANG", "fr_FR.UTF-8"}}, "1 fran\xc3\xa7" "ais"},
        {{{"LANGUAGE", "en:de"}, {"LANG", "de_DE.UTF-8"}}, std::nullopt},
        {{{"LC_ALL", "en_US.UTF-8"}, {"LANG", "de_DE.UTF-8"}}, std::nullopt},
        {{{"LANG", "it_IT.UTF-8"}}, std::nullopt},
        {{{"LANG", "es_ES.UTF-8"}}, std::nullopt},
        {{{"LANG", "pt_BR.UTF-8"}}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        // The empty map has no first element to dereference, hence the test. Otherwise the value
        // of the variable first in name order is shown.
        SCOPED_TRACE(c.environment.begin() == c.environment.end() ? "no settings" : c.environment.begin()->second);
        EXPECT_EQ(Found(c.environment), c.found);
    }
}

TEST_F(CatalogFind, AUsersOwnCatalogComesBeforeTheInstalledOne)
{
    const std::filesystem::path dataHome = base_ / "home";
    const std::filesystem::path dataDir = base_ / "system";
    // Put now writes to the very folders that the two data folder functions derive from the
    // variables set below, with the user's folder as root 0.
    roots_ = {dataHome / "zarnopicker/catalogs", dataDir / "zarnopicker/catalogs"};
    Put(1, "deutsch", "Zarnopicker.catalog");
    Put(1, "svenska", "Zarnopicker.catalog");
    Put(0, "svenska", "Zarnopicker.catalog");
    const Environment environment = {{"XDG_DATA_HOME", dataHome.string()}, {"XDG_DATA_DIRS", dataDir.string()}};

    const auto found = [&](const std::string& language) -> std::optional<std::string> {
        Environment settings = environment;
        settings["LANG"] = language;
        std::vector<std::filesystem::path> roots = zp::DataDirsCatalogRoots(Getter(settings));
        // The user's folder goes in front, since the search tries the roots in the order given.
        roots.insert(roots.begin(), zp::DataHomeCatalogRoot(Getter(settings)));
        auto catalog = zp::FindAndLoadCatalog("Zarnopicker.catalog", "english", Getter(settings), roots);
        if (!catalog)
            return std::nullopt;
        return catalog->texts.at(0);
    };
    // Svenska exists in both places and comes from the user's folder; deutsch is missing there and
    // falls through to the installed one.
    EXPECT_EQ(found("sv_SE.UTF-8"), "0 svenska");
    EXPECT_EQ(found("de_DE.UTF-8"), "1 deutsch");
}

TEST_F(CatalogFind, StopsAtTheBuiltInLanguage)
{
    Put(0, "deutsch", "Zarnopicker.catalog");
    Put(0, "svenska", "Zarnopicker.catalog");
    // The built-in language needs no catalog, so reaching it ends the search even though a deutsch
    // file exists and svenska is next. In the second call svenska comes before it and is loaded.
    EXPECT_EQ(Found({{"LANGUAGE", "de:sv"}, {"LANG", "it_IT.UTF-8"}}, "Zarnopicker.catalog", "deutsch"), std::nullopt);
    EXPECT_EQ(Found({{"LANGUAGE", "sv:de"}, {"LANG", "it_IT.UTF-8"}}, "Zarnopicker.catalog", "deutsch"), "0 svenska");
}

TEST_F(CatalogFind, NameNeverLeadsOutOfTheLanguageFolder)
{
    Put(0, "deutsch", "Zarnopicker.catalog");
    Put(0, "svenska", "Zarnopicker.catalog");
    // The first name would reach an existing svenska file, so it has to be refused for its form
    // and not for want of a file. A name with a leading slash would replace the whole path when
    // joined to the folder, and the last three name folders.
    for (const char* name : {"../svenska/Zarnopicker.catalog", "/Zarnopicker.catalog", "..", ".", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Found({{"LANG", "de_DE.UTF-8"}}, name), std::nullopt);
    }
}

}  // namespace
}  // namespace catalog_test
