// The catalogs the build made from catalogs/*.ct: one per language, each
// read back exactly as its translation file says, and each translation fit
// to be shown in the menu, the window and the About requester.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "catalog_description.h"
#include "platform/system/catalog_file.h"
#include "translation.h"

namespace catalog_tool {
namespace {

// Parses every .ct translation in the source folder against one shared description and compares
// the result with the catalog found under the build folder, in the subfolder named after the
// translation's language. The description is parsed once and kept, while each test parses the
// translations afresh. The tests on keys, buttons and the menu fetch texts with at(), which throws
// for an id a translation lacks; only the completeness test reports such a gap by name.
const std::filesystem::path SourceFolder = ZP_CATALOG_SOURCE_DIR;
const std::filesystem::path BuildFolder = ZP_CATALOG_BUILD_DIR;

std::string Contents(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Parsed on the first call; the returned reference stays good for the rest of the run, so tests
// may hold references to its entries.
const Description& TheDescription()
{
    static const Description description = ParseDescription(Contents(SourceFolder / "Zarnopicker.cd"));
    return description;
}

struct Source {
    std::filesystem::path file;
    Translation translation;
};

std::vector<Source> Translations()
{
    std::vector<Source> sources;
    for (const auto& entry : std::filesystem::directory_iterator(SourceFolder))
        if (entry.path().extension() == ".ct")
            sources.push_back({entry.path(), ParseTranslation(Contents(entry.path()), TheDescription())});
    // A directory is listed in no particular order; sorting by path makes failures come out in the
    // same order on every run.
    std::sort(sources.begin(), sources.end(), [](const Source& a, const Source& b) { return a.file < b.file; });
    return sources;
}

TEST(BuiltCatalogs, OneForEachLanguage)
{
    std::set<std::string> languages;
    for (const Source& source : Translations())
        languages.insert(source.translation.language);
    // The literal is split after \xa7 because a hex escape swallows every hex digit that follows,
    // and the a of "ais" is one. The o after \xb1 is not, so that name needs no split.
    EXPECT_EQ(languages, (std::set<std::string>{"deutsch", "fran\xc3\xa7" "ais", "italiano", "espa\xc3\xb1ol", "svenska"}));
}

TEST(BuiltCatalogs, ReadBackAsTheirTranslationsSay)
{
    for (const Source& source : Translations()) {
        SCOPED_TRACE(source.file.filename().string());
        const auto catalog =
            zp::ReadCatalogFile(BuildFolder / source.translation.language / "Zarnopicker.catalog");
        ASSERT_TRUE(catalog);
        EXPECT_EQ(catalog->version, source.translation.version);
        EXPECT_EQ(catalog->language, source.translation.language);
        EXPECT_EQ(catalog->codeset, zp::CodesetLatin1);
        // Compares whole maps, so an id missing from the catalog fails as much as an extra one or
        // a changed text.
        EXPECT_EQ(catalog->texts, source.translation.texts);
    }
}

TEST(BuiltCatalogs, TranslateEveryText)
{
    for (const Source& source : Translations()) {
        SCOPED_TRACE(source.file.filename().string());
        for (const TextEntry& entry : TheDescription().entries)
            EXPECT_TRUE(source.translation.texts.contains(entry.id)) << entry.name;
    }
}

TEST(BuiltCatalogs, CommandKeysAreSingleAndDistinct)
{
    const long keys[] = {2, 4, 6};
    for (const Source& source : Translations()) {
        SCOPED_TRACE(source.file.filename().string());
        std::set<int> seen;
        for (long id : keys) {
            const std::string& key = source.translation.texts.at(id);
            // The size is in UTF-8 bytes, so an accented letter, two bytes long, fails here too.
            // This also makes key[0] below the whole character.
            ASSERT_EQ(key.size(), 1u) << "id " << id;
            // A menu's command keys are told apart without regard to case.
            EXPECT_TRUE(seen.insert(std::toupper(static_cast<unsigned char>(key[0]))).second) << "id " << id;
        }
    }
}

TEST(BuiltCatalogs, ButtonsKeepOneMnemonicAndTheMenuItsEllipsis)
{
    for (const Source& source : Translations()) {
        SCOPED_TRACE(source.file.filename().string());
        for (long id : {7L, 9L}) {
            const std::string& label = source.translation.texts.at(id);
            const std::size_t underscore = label.find('_');
            ASSERT_NE(underscore, std::string::npos) << "id " << id;
            EXPECT_EQ(label.find('_', underscore + 1), std::string::npos) << "id " << id;
            // Guards the index below: in "Stop_" the underscore is at 4 and the size is 5, so no
            // letter follows it.
            ASSERT_LT(underscore + 1, label.size()) << "id " << id;
            EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(label[underscore + 1]))) << "id " << id;
        }
        EXPECT_TRUE(source.translation.texts.at(1).ends_with("...")) << source.translation.texts.at(1);
    }
}

}  // namespace
}  // namespace catalog_tool
