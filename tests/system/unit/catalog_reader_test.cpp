// The catalog reader on sound and damaged catalogs: what it keeps, what it
// skips, and that it never reads past the bytes it was given (the sanitizer
// build turns any such read into a failure).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

#include "catalog_bytes.h"
#include "platform/system/catalog_file.h"

namespace catalog_test {
namespace {

using Texts = std::map<long, std::string>;

// Feeds the catalog reader files put together from the builders in catalog_bytes.h and compares
// what it returns with the expected texts. Most cases start from the pieces of one sound catalog
// and change a single thing, so a failure points at that thing. Two outcomes are kept apart
// throughout: no catalog at all, and a catalog that has lost some or all of its strings. The
// parser is tested on bytes in memory first; a fixture with a scratch folder then tests the
// reading of files.
Bytes Strings(std::initializer_list<Bytes> entries)
{
    return Chunk("STRS", Join(entries));
}

// The three chunks that stand before the strings. Codeset 4 is read as ISO-8859-1 and 106 as
// UTF-8; the tests pass another number to change how the same bytes are decoded.
Bytes Head(std::uint32_t codeset = 4)
{
    return Join({Chunk("FVER", Text("$VER: Zarnopicker.catalog 1.0 (20.12.2026)")), Chunk("LANG", Text("deutsch")),
                 Chunk("CSET", Codeset(codeset))});
}

// The explicit lengths count the NUL, which a string built from the bare literal would lose:
// "Projekt" is 7 characters and 8 stored bytes. Sound below is built from this constant, so it
// must stay defined first.
const Bytes SoundStrings = Strings({String(0, std::string("Projekt\0", 8)), String(5, std::string("Beenden\0", 8)),
                                    String(7, std::string("_Abbrechen\0", 11))});
// Comes to 180 bytes: 12 of form header and type, 108 of Head and 60 of strings. The size field
// leaves out its own 8-byte header and so holds 172.
const Bytes Sound = Form("CTLG", Join({Head(), SoundStrings}));
const Texts SoundTexts = {{0, "Projekt"}, {5, "Beenden"}, {7, "_Abbrechen"}};

// Returns nothing when the reader refuses the file, and an empty map when it accepts the file but
// keeps no string. The tests rely on that difference.
std::optional<Texts> TextsOf(const Bytes& bytes)
{
    auto catalog = zp::ParseCatalog(bytes);
    if (!catalog)
        return std::nullopt;
    return catalog->texts;
}

TEST(CatalogReader, ReadsASoundCatalogWhole)
{
    const auto catalog = zp::ParseCatalog(Sound);
    ASSERT_TRUE(catalog);
    EXPECT_EQ(catalog->version, "$VER: Zarnopicker.catalog 1.0 (20.12.2026)");
    EXPECT_EQ(catalog->language, "deutsch");
    EXPECT_EQ(catalog->codeset, 4u);
    EXPECT_EQ(catalog->texts, SoundTexts);
}

TEST(CatalogReader, EachDamageGivesNoCatalogOrLosesOnlyTheBadPart)
{
    const std::string terminated("Beenden\0", 8);
    struct Case {
        const char* what;
        Bytes bytes;
        std::optional<Texts> texts;  // nothing: no catalog at all
    };
    // Damage to the form, an unsupported character set or a missing or overlong STRS costs the
    // whole catalog; damage to one entry costs that entry, and a bad chunk after STRS costs
    // nothing. The form size one too large is Sound.size() - 7 = 173 where 172 is right. The
    // length 9 is one too many because the last entry stores 8 bytes and needs no padding. The odd
    // last chunk is spelled out in bytes since Chunk would add the pad.
    const Case cases[] = {
        {"nothing at all", {}, std::nullopt},
        {"a FORM header alone", Bytes{'F', 'O', 'R', 'M', 0, 0, 0, 4}, std::nullopt},
        {"not a FORM", [] { Bytes b = Sound; b[3] = 'X'; return b; }(), std::nullopt},
        {"a FORM of another type", Form("ILBM", Join({Head(), SoundStrings})), std::nullopt},
        {"the form size one beyond the data", Form("CTLG", Join({Head(), SoundStrings}), static_cast<std::int64_t>(Sound.size() - 7)), std::nullopt},
        {"the form size at its maximum", Form("CTLG", Join({Head(), SoundStrings}), 0xffffffff), std::nullopt},
        {"a form size too small for its type", Form("CTLG", Join({Head(), SoundStrings}), 3), std::nullopt},
        {"no STRS chunk", Form("CTLG", Head()), std::nullopt},
        {"a character set this host cannot show", Form("CTLG", Join({Head(2252), SoundStrings})), std::nullopt},
        {"the STRS size beyond the form", Form("CTLG", Join({Head(), Chunk("STRS", Bytes(16, 0), 17)})), std::nullopt},
        {"a chunk after STRS whose size runs past the form",
         Form("CTLG", Join({Head(), SoundStrings, Chunk("JUNK", Bytes(4, 0), 0x7fffffff)})), SoundTexts},
        {"a string whose length runs past its chunk",
         Form("CTLG", Join({Head(), Strings({String(0, std::string("Projekt\0", 8)), String(5, terminated, 0x7fffffff)})})),
         Texts{{0, "Projekt"}}},
        {"a string whose length runs one byte past its chunk",
         Form("CTLG", Join({Head(), Strings({String(0, std::string("Projekt\0", 8)), String(5, terminated, 9)})})),
         Texts{{0, "Projekt"}}},
        {"a string without its terminator",
         Form("CTLG", Join({Head(), Strings({String(0, std::string("Projekt\0", 8)), String(5, "Beenden!"),
                                             String(7, std::string("_Abbrechen\0", 11))})})),
         Texts{{0, "Projekt"}, {7, "_Abbrechen"}}},
        {"a string of length zero",
         Form("CTLG", Join({Head(), Strings({String(5, ""), String(7, std::string("_Abbrechen\0", 11))})})),
         Texts{{7, "_Abbrechen"}}},
        {"an id given twice keeps its first text",
         Form("CTLG", Join({Head(), Strings({String(5, terminated), String(5, std::string("Ende\0", 5))})})),
         Texts{{5, "Beenden"}}},
        {"an id given again in a second STRS keeps its first text",
         Form("CTLG", Join({Head(), Strings({String(5, terminated)}), Strings({String(5, std::string("Ende\0", 5)),
                                                                                String(6, std::string("E\0", 2))})})),
         Texts{{5, "Beenden"}, {6, "E"}}},
        {"a NUL inside a string ends it",
         Form("CTLG", Join({Head(), Strings({String(0, std::string("Pro\0jekt\0", 9))})})), Texts{{0, "Pro"}}},
        {"an id with the top bit set is a negative number",
         Form("CTLG", Join({Head(), Strings({String(0xffffffff, std::string("minus\0", 6))})})), Texts{{-1, "minus"}}},
        {"bytes after the form are not the catalog's", Join({Sound, Bytes{'J', 'U', 'N', 'K', 0xff, 0xff}}), SoundTexts},
        {"the pad byte of an odd last chunk missing",
         Form("CTLG", Join({Head(), Strings({String(0, std::string("Projekt\0", 8))}),
                            Bytes{'O', 'D', 'D', ' ', 0, 0, 0, 1, 0x2a}})),
         Texts{{0, "Projekt"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two empty optionals are equal, but an empty optional differs from an empty map, so a
        // refused file cannot pass for one without texts.
        EXPECT_EQ(TextsOf(c.bytes), c.texts);
    }
}

TEST(CatalogReader, EveryTruncationGivesNoCatalog)
{
    // Stops short of the full size, which is valid. Every shorter prefix either lacks part of the
    // header or has a form size that promises more bytes than are there.
    for (std::size_t size = 0; size < Sound.size(); ++size) {
        SCOPED_TRACE(size);
        // A copy of exactly this size, not a view into Sound: a read past the cut then leaves the
        // allocation, where the sanitizer can see it.
        const Bytes cut(Sound.begin(), Sound.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_FALSE(zp::ParseCatalog(cut));
    }
}

TEST(CatalogReader, SizeCapHoldsAtItsBoundary)
{
    // Padding chunks bring a sound catalog to exactly the cap, then one past.
    const Bytes core = Join({Head(), SoundStrings});
    // The 12 bytes are the form's id, size and type, and the 8 are the header of the filling
    // chunk.
    const std::size_t fill = zp::MaxCatalogFileSize - 12 - core.size() - 8;
    const Bytes atCap = Form("CTLG", Join({core, Chunk("JUNK", Bytes(fill, 0))}));
    // Guards the arithmetic above: an odd fill would gain a pad byte from Chunk and miss the
    // boundary.
    ASSERT_EQ(atCap.size(), zp::MaxCatalogFileSize);
    EXPECT_EQ(TextsOf(atCap), SoundTexts);

    // Grows by two because Chunk pads to an even size; one byte more would give a file of the same
    // length as two.
    const Bytes pastCap = Form("CTLG", Join({core, Chunk("JUNK", Bytes(fill + 2, 0))}));
    EXPECT_FALSE(zp::ParseCatalog(pastCap));
}

TEST(CatalogReader, TextsArriveInUtf8FromTheirCharacterSet)
{
    struct Case {
        const char* what;
        Bytes head;
        std::string stored;
        std::optional<std::string> text;  // nothing: the string is skipped
    };
    // In ISO-8859-1 each byte is one character, so 0xdc becomes the two bytes c3 9c, and the pair
    // c3 a4 becomes four bytes when no CSET chunk says it is UTF-8. The literals are split where
    // the next letter is a hex digit, which the escape would otherwise swallow.
    const Case cases[] = {
        {"ISO-8859-1", Head(4), "\xdc" "ber", "\xc3\x9c" "ber"},
        {"ISO-8859-1, a no-break space", Head(4), "Version\xa0:", "Version\xc2\xa0:"},
        {"no CSET chunk is ISO-8859-1", Chunk("LANG", Text("deutsch")), "Forts\xc3\xa4tt", "Forts\xc3\x83\xc2\xa4tt"},
        {"UTF-8 kept as it is", Head(106), "Forts\xc3\xa4tt", "Forts\xc3\xa4tt"},
        {"UTF-8, a byte that is never UTF-8", Head(106), "\xff", std::nullopt},
        {"UTF-8, an overlong slash", Head(106), "\xc0\xaf", std::nullopt},
        {"UTF-8, a surrogate", Head(106), "\xed\xa0\x80", std::nullopt},
        {"UTF-8, a character cut short", Head(106), "\xe2\x82", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string stored = c.stored + '\0';
        const auto texts = TextsOf(Form("CTLG", Join({c.head, Strings({String(3, stored)})})));
        // Even when its one string is skipped, the file still counts as a catalog.
        ASSERT_TRUE(texts);
        if (c.text)
            EXPECT_EQ(*texts, (Texts{{3, *c.text}}));
        else
            EXPECT_TRUE(texts->empty());
    }
}

TEST(CatalogReader, CharacterSetGovernsWhereverItsChunkStands)
{
    // The codeset comes last here, so nothing may be converted before all chunks have been seen.
    // Decoded too early as ISO-8859-1, the c3 a7 in the language name would turn into c3 83 c2 a7.
    const Bytes bytes = Form("CTLG", Join({Chunk("LANG", Text("fran\xc3\xa7" "ais")),
                                           Strings({String(1, std::string("\xc3\x80 propos...\0", 14))}),
                                           Chunk("CSET", Codeset(106))}));
    const auto catalog = zp::ParseCatalog(bytes);
    ASSERT_TRUE(catalog);
    EXPECT_EQ(catalog->language, "fran\xc3\xa7" "ais");
    EXPECT_EQ(catalog->texts, (Texts{{1, "\xc3\x80 propos..."}}));
}

TEST(CatalogReader, LanguageNameIsConvertedToo)
{
    const auto catalog = zp::ParseCatalog(Form("CTLG", Join({Chunk("LANG", Text("fran\xe7" "ais")),
                                                             Chunk("CSET", Codeset(4)), SoundStrings})));
    ASSERT_TRUE(catalog);
    EXPECT_EQ(catalog->language, "fran\xc3\xa7" "ais");
}

class CatalogFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name in the path keeps tests of this fixture apart when they run side by
        // side.
        folder_ = std::filesystem::temp_directory_path() /
                  ("catalog_file_test." + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "." +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left; an old pipe of the same name would make
        // mkfifo fail.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path Write(const std::string& name, const Bytes& bytes)
    {
        const std::filesystem::path path = folder_ / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before a caller reads the file.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    std::filesystem::path folder_;
};

TEST_F(CatalogFile, ReadsASoundFile)
{
    const auto catalog = zp::ReadCatalogFile(Write("Zarnopicker.catalog", Sound));
    ASSERT_TRUE(catalog);
    EXPECT_EQ(catalog->texts, SoundTexts);
}

TEST_F(CatalogFile, RefusesWhatIsNoCatalogFile)
{
    const std::filesystem::path big = Write("big.catalog", Sound);
    // The file still begins with a sound catalog, and bytes after the form are otherwise ignored,
    // so its size is the one reason to refuse it.
    std::filesystem::resize_file(big, zp::MaxCatalogFileSize + 1);
    const std::filesystem::path pipe = folder_ / "pipe.catalog";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

    // A pipe would block the reader forever if it were opened.
    for (const std::filesystem::path& path : {folder_ / "missing.catalog", folder_, big, pipe}) {
        SCOPED_TRACE(path.string());
        EXPECT_FALSE(zp::ReadCatalogFile(path));
    }
}

}  // namespace
}  // namespace catalog_test
