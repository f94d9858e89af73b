// The About text builder in-process: the version part cut from the version
// string, and catalog texts that do not fit.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "about.h"
#include "platform/locale.h"
#include "program_state.h"
#include "sim_system.h"

namespace zptest {
namespace {

// Puts the locale library, its interface and the catalog into the program's own globals, on top of
// the simulated system, so that the builder runs as it would inside the program.
class AboutText : public SimSystem {
protected:
    void SetUp() override
    {
        SimSystem::SetUp();
        LocaleBase = IExec->OpenLibrary("locale.library", 52);
        ASSERT_NE(LocaleBase, nullptr);
        ILocale = reinterpret_cast<struct LocaleIFace*>(IExec->GetInterface(LocaleBase, "main", 1, nullptr));
        ASSERT_NE(ILocale, nullptr);
        // The result is not asserted, since a scenario need not provide a catalog. TearDown
        // therefore tests for null, and a test that depends on the catalog asserts it itself.
        MyCatalog = ILocale->OpenCatalog(nullptr, "Zarnopicker.catalog", OC_BuiltInLanguage, "english", TAG_END);
        // SetVersion overwrites this global record, which all tests of the process share, so it is
        // saved here and put back in TearDown.
        std::memcpy(savedVersion, versiontag, sizeof savedVersion);
    }

    void TearDown() override
    {
        std::memcpy(versiontag, savedVersion, sizeof savedVersion);
        // Release runs backwards: closing the catalog needs ILocale, and the interface goes before
        // its library. The base class comes last because it checks that nothing is still held.
        if (MyCatalog != nullptr)
            ILocale->CloseCatalog(MyCatalog);
        MyCatalog = nullptr;
        IExec->DropInterface(ILocale);
        ILocale = nullptr;
        IExec->CloseLibrary(LocaleBase);
        LocaleBase = nullptr;
        SimSystem::TearDown();
    }

    // Builds the text in a buffer with a guard zone after its 1040 bytes.
    std::string Build()
    {
        std::memset(buffer, 0x55, sizeof buffer);
        BuildAboutText(buffer);
        for (std::size_t i = ABOUT_TEXT_SIZE; i < sizeof buffer; ++i)
            EXPECT_EQ(static_cast<unsigned char>(buffer[i]), 0x55u) << "written beyond the buffer at " << i;
        // The length is bounded, so a missing terminator gives a text of full buffer size instead
        // of a read past the end.
        return std::string(buffer, strnlen(buffer, ABOUT_TEXT_SIZE));
    }

    void SetVersion(const char* text)
    {
        // Byte 0 stays zero, and copying at most VERSIONTAG_SIZE - 3 characters from byte 1 on
        // leaves the last two bytes zero as well, which is the layout tested below.
        std::memset(versiontag, 0, VERSIONTAG_SIZE);
        std::strncpy(&versiontag[1], text, VERSIONTAG_SIZE - 3);
    }

    char buffer[ABOUT_TEXT_SIZE + 64];
    char savedVersion[VERSIONTAG_SIZE];
};

TEST_F(AboutText, VersionRecordHasItsLayout)
{
    EXPECT_EQ(versiontag[0], '\0');
    // The 33 characters fill bytes 1 to 33, so the two closing zeros are at 34 and 35.
    EXPECT_EQ(std::string(&versiontag[1], 33), "$VER: Zarnopicker 1.0 (27.7.2009)");
    EXPECT_EQ(versiontag[34], '\0');
    EXPECT_EQ(versiontag[35], '\0');
}

TEST_F(AboutText, EndsWithTheVersionPart)
{
    const std::string text = Build();
    EXPECT_EQ(text.size(), 211u);
    EXPECT_TRUE(text.ends_with("\n                        \nVersion: 1.0 (27.7.2009)")) << text;
}

struct VersionCase {
    const char* name;
    const char* version;
    const char* lastLine;
};

class VersionPart : public AboutText, public ::testing::WithParamInterface<VersionCase> {};

// The second space belongs to the part that is kept. In "a  b c" it is at index 2, so " b c" is
// put after "Version:". With fewer than two spaces nothing is added.
TEST_P(VersionPart, IsEverythingFromTheSecondSpace)
{
    SetVersion(GetParam().version);
    const std::string text = Build();
    const std::string lastLine = text.substr(text.rfind('\n') + 1);
    EXPECT_EQ(lastLine, GetParam().lastLine);
    EXPECT_TRUE(text.starts_with("Zarnopicker\n")) << text;
}

INSTANTIATE_TEST_SUITE_P(
    AboutText, VersionPart,
    ::testing::Values(VersionCase{"NoSpace", "$VER:Zarnopicker", "Version:"},
                      VersionCase{"OneSpace", "$VER: Zarnopicker", "Version:"},
                      VersionCase{"OneSpaceAtTheEnd", "$VER:Zarnopicker ", "Version:"},
                      VersionCase{"TwoSpaces", "$VER: Zarnopicker 2.5", "Version: 2.5"},
                      VersionCase{"SecondSpaceLast", "$VER: Zarnopicker ", "Version: "},
                      VersionCase{"AdjacentSpaces", "a  b c", "Version: b c"},
                      VersionCase{"Empty", "", "Version:"}),
    [](const ::testing::TestParamInfo<VersionCase>& param) { return std::string(param.param.name); });

class AboutTextOverlongCatalog : public AboutText {
protected:
    std::string Scenario() const override
    {
        // The two texts are 1200 bytes together, more than the 1040 of the buffer, though each
        // would fit alone.
        return "catalog 10 \"" + std::string(600, 'A') + "\"\ncatalog 11 \"" + std::string(600, 'V') + "\"\n";
    }
};

TEST_F(AboutTextOverlongCatalog, IsCutToTheBuffer)
{
    ASSERT_NE(MyCatalog, nullptr);
    const std::string text = Build();
    EXPECT_EQ(text.size(), static_cast<std::size_t>(ABOUT_TEXT_SIZE - 1));
    EXPECT_TRUE(text.starts_with("Zarnopicker\n                        \n")) << text;
    // The first long text survives whole and the last character is a V, so the cut falls inside
    // the second one and one byte is left for the terminator.
    EXPECT_NE(text.find(std::string(600, 'A') + ": "), std::string::npos);
    EXPECT_EQ(text.back(), 'V');
}

}  // namespace
}  // namespace zptest
