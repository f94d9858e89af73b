// Decisions the desktop host makes around the toolkit: where a window of
// an odd size goes, how a label's mnemonic is written, which language the
// font library is given. What it settles before the toolkit starts is in
// display_bus_choice_test.cpp.
#include <gtest/gtest.h>

#include "platform/desktop/font_language.h"
#include "platform/desktop/platform_theme.h"
#include "platform/desktop/widgets/main_window_view.h"
#include "platform/desktop/widgets/qt_keys.h"

namespace zp::desktop::test {
namespace {

TEST(WindowSize, OddSizesBecomeUsableOnesCentredOnTheArea)
{
    const QSize smallest(120, 90);
    // An available area that does not start at the screen's corner.
    const QRect area(0, 24, 1280, 1000);
    struct Case {
        long width, height;
        QRect outer;
    };
    const Case cases[] = {
        {200, 200, {540, 424, 200, 200}},
        {0, 0, {580, 479, 120, 90}},
        {-5, 300, {580, 374, 120, 300}},
        {10, 10, {580, 479, 120, 90}},
        {5000, 5000, area},
        {1280, 1, {0, 479, 1280, 90}},
        {2147483647, -2147483647 - 1, {0, 479, 1280, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(OuterWindowFrame(c.width, c.height, smallest, area), c.outer);
    }
    EXPECT_EQ(OuterWindowFrame(0, 0, QSize(2000, 2000), area), area) << "never larger than the area";
}

TEST(Labels, UnderscoreMarksTheMnemonic)
{
    struct Case {
        const char* label;
        const char* shown;
    };
    const Case cases[] = {{"_Cancel", "&Cancel"}, {"Ab_brechen", "Ab&brechen"},
                          {"Plain", "Plain"},     {"Salt & _pepper", "Salt && &pepper"},
                          {"_a_b", "&a_b"},       {"", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(MnemonicLabel(c.label), QString::fromUtf8(c.shown)) << c.label;
    EXPECT_EQ(MnemonicLabel(nullptr), QString());
}

// The numbers stand for places on the keyboard, not for characters, and a key without such a place
// gives no value at all.
TEST(RawKeys, KeysHaveTheirPlacesOnTheKeyboard)
{
    EXPECT_EQ(RawKeyOfQtKey(Qt::Key_Escape), 0x45);
    EXPECT_EQ(RawKeyOfQtKey(Qt::Key_Return), 0x44);
    EXPECT_EQ(RawKeyOfQtKey(Qt::Key_Q), 0x10);
    EXPECT_EQ(RawKeyOfQtKey(Qt::Key_Up), 0x4C);
    EXPECT_EQ(RawKeyOfQtKey(Qt::Key_F10), 0x59);
    EXPECT_EQ(RawKeyOfQtKey(Qt::Key_A), 0x20) << "a letter is its key, shifted or not";
    EXPECT_EQ(RawKeyOfQtKey(Qt::Key_Slash), 0x3A);
    EXPECT_EQ(RawKeyOfQtKey(Qt::Key_Space), 0x40);
    EXPECT_EQ(RawKeyOfQtKey(Qt::Key_Meta), 0x66);
    EXPECT_EQ(RawKeyOfQtKey(Qt::Key_F11), std::nullopt);
    EXPECT_EQ(RawKeyOfQtKey(Qt::Key_Exclam), std::nullopt) << "a shifted symbol has no key of its own";
    EXPECT_EQ(RawKeyOfQtKey(Qt::Key_MediaPlay), std::nullopt);
}

TEST(FontLanguage, OnlyMalformedLocalesAreReplaced)
{
    struct Case {
        const char* value;
        bool localeName;
    };
    const Case cases[] = {
        {"C", true},
        {"POSIX", true},
        {"C.UTF-8", true},
        {"de_DE.UTF-8", true},
        {"fr", true},
        {"es_419", true},
        {"sr_RS@latin", true},
        {"ast_ES.UTF-8@euro", true},
        {"de_DE!x", false},
        {"\xff\xfe\xfd", false},
        {"de_\xc3\xa4\xc3", false},
        {"de_DE.\xff", false},
        {"deutsch", false},
        {"d", false},
        {"de_D", false},
        {"de_DE.", false},
        {"de_DE@", false},
        {"", false},
        {"12_DE", false},
        {"de DE", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsLocaleName(c.value), c.localeName) << c.value;
}

TEST(FontLanguage, TheVariableTheLibraryReadsDecides)
{
    // No value means that the locale can stay as it is; "en" is given only in place of a malformed
    // one.
    const std::optional<std::string> none;
    const std::optional<std::string> fallback = std::string("en");
    // FC_LANG, LC_ALL, LC_CTYPE, LANG
    EXPECT_EQ(FontLanguageFor(nullptr, nullptr, nullptr, "de_DE!x"), fallback);
    EXPECT_EQ(FontLanguageFor(nullptr, nullptr, nullptr, "de_DE.UTF-8"), none);
    EXPECT_EQ(FontLanguageFor(nullptr, nullptr, nullptr, nullptr), none);
    EXPECT_EQ(FontLanguageFor("", "", "", "de_DE!x"), fallback) << "an empty variable counts as unset";
    EXPECT_EQ(FontLanguageFor("ja", nullptr, nullptr, "de_DE!x"), none) << "the user's own choice stays";
    EXPECT_EQ(FontLanguageFor(nullptr, "C", nullptr, "de_DE!x"), none) << "LC_ALL comes before LANG";
    // The first variable that is set decides even when it is malformed: the good LANG behind it is
    // not used, and the fallback is given instead.
    EXPECT_EQ(FontLanguageFor(nullptr, "x!", nullptr, "de_DE"), fallback);
    EXPECT_EQ(FontLanguageFor(nullptr, nullptr, "fr_FR", "de_DE!x"), none) << "LC_CTYPE comes before LANG";
    EXPECT_EQ(FontLanguageFor(nullptr, nullptr, "fr_FR!", "de_DE"), fallback);
}

TEST(PlatformTheme, TheGtkThemeOnlyWhereNoDesktopIsNamed)
{
    const std::optional<std::string> none;
    const std::optional<std::string> gtk = std::string("gtk3");
    // QT_QPA_PLATFORMTHEME, XDG_CURRENT_DESKTOP
    EXPECT_EQ(PlatformThemeFor(nullptr, nullptr), gtk);
    EXPECT_EQ(PlatformThemeFor(nullptr, ""), gtk) << "an empty desktop names none";
    EXPECT_EQ(PlatformThemeFor(nullptr, "GNOME"), none);
    EXPECT_EQ(PlatformThemeFor(nullptr, "KDE"), none);
    EXPECT_EQ(PlatformThemeFor("kde", nullptr), none) << "the user's own choice stays";
    EXPECT_EQ(PlatformThemeFor("", nullptr), none) << "even an empty one";
}

TEST(PlatformTheme, GtkSettingsAreLookedForWhereGtkReadsThem)
{
    using Files = std::vector<std::string>;
    const std::string system = "/usr/share/gtk-3.0/settings.ini", etc = "/etc/gtk-3.0/settings.ini",
                      xdg = "/etc/xdg/gtk-3.0/settings.ini";
    struct Case {
        const char *dataPrefix, *configDirs, *configHome, *home;
        Files files;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, {system, etc, xdg}},
        {nullptr,
         nullptr,
         nullptr,
         "/home/u",
         {system, etc, xdg, "/home/u/.config/gtk-3.0/settings.ini", "/home/u/.config/gtk-3.0/gtk.css"}},
        {nullptr, nullptr, "/c", "/home/u", {system, etc, xdg, "/c/gtk-3.0/settings.ini", "/c/gtk-3.0/gtk.css"}},
        {nullptr,
         nullptr,
         "",
         "/h",
         {system, etc, xdg, "/h/.config/gtk-3.0/settings.ini", "/h/.config/gtk-3.0/gtk.css"}},
        {nullptr, "/a::/b:", nullptr, nullptr, {system, etc, "/a/gtk-3.0/settings.ini", "/b/gtk-3.0/settings.ini"}},
        {nullptr, "", nullptr, nullptr, {system, etc, xdg}},
        {"/opt/gtk", nullptr, nullptr, nullptr, {"/opt/gtk/share/gtk-3.0/settings.ini", etc, xdg}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.configDirs ? c.configDirs : "-") + " " + (c.configHome ? c.configHome : "-"));
        EXPECT_EQ(GtkSettingsFiles(c.dataPrefix, c.configDirs, c.configHome, c.home), c.files);
    }
}

}  // namespace
}  // namespace zp::desktop::test
