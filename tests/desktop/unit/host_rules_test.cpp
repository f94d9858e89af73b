// Decisions the desktop host makes before and around the toolkit: which
// platform to start on, which session bus it may reach, where a window of an odd size goes, how a label's
// mnemonic is written, which language the font library is given.
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/desktop/display_probe.h"
#include "platform/desktop/font_language.h"
#include "platform/desktop/platform_theme.h"
#include "platform/desktop/widgets/main_window_view.h"
#include "platform/desktop/widgets/qt_keys.h"
#include "platform/desktop/session_bus.h"

namespace zp::desktop::test {
namespace {

// A listening socket standing in for a Wayland compositor or a bus.
class ListeningSocket {
public:
    explicit ListeningSocket(const std::string& path)
    {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof(address.sun_path) - 1);
        listening_ = ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
                     ::listen(fd_, 4) == 0;
    }
    ~ListeningSocket() { ::close(fd_); }
    bool Listening() const { return listening_; }

private:
    int fd_ = -1;
    bool listening_ = false;
};

DisplayEnvironment Environment(std::string platform, std::string x11, std::string wayland, std::string runtimeDir,
                               bool waylandPlugin)
{
    DisplayEnvironment environment;
    environment.platform = std::move(platform);
    environment.x11Display = std::move(x11);
    environment.waylandDisplay = std::move(wayland);
    environment.runtimeDir = std::move(runtimeDir);
    environment.waylandPluginInstalled = waylandPlugin;
    return environment;
}

TEST(DisplayProbe, ChoosesAPlatformOnlyWhereADisplayAnswers)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const std::string dir = runtime.path().toStdString();
    ListeningSocket compositor(dir + "/wayland-7");
    ASSERT_TRUE(compositor.Listening());

    struct Case {
        const char* name;
        DisplayEnvironment environment;
        std::optional<std::string> chosen;
    };
    const Case cases[] = {
        {"nothing set", Environment("", "", "", "", false), std::nullopt},
        {"offscreen asked", Environment("offscreen", "", "", "", false), "offscreen"},
        {"minimal with options", Environment("minimal:enable_fonts", "", "", "", false), "minimal"},
        {"x11 display nobody serves", Environment("", ":987", "", "", false), std::nullopt},
        {"wayland socket answers", Environment("", "", "wayland-7", dir, true), "wayland"},
        {"wayland by absolute path", Environment("", "", dir + "/wayland-7", "", true), "wayland"},
        {"wayland without its plugin", Environment("", "", "wayland-7", dir, false), std::nullopt},
        {"wayland socket absent", Environment("", "", "wayland-8", dir, true), std::nullopt},
        {"wayland without runtime dir", Environment("", "", "wayland-7", "", true), std::nullopt},
        {"x11 asked, wayland answers", Environment("xcb", "", "wayland-7", dir, true), std::nullopt},
        {"unknown platform asked", Environment("eglfs", "", "", "", false), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChoosePlatform(c.environment), c.chosen);
    }
}

TEST(SessionBus, OnlyABusGivenIsReached)
{
    QTemporaryDir parent;
    ASSERT_TRUE(parent.isValid());
    // Bytes a bus address must escape, in the runtime directory's name.
    const std::string withBus = parent.path().toStdString() + "/run 100%";
    const std::string withFile = parent.path().toStdString() + "/file";
    const std::string withDirectory = parent.path().toStdString() + "/directory";
    ASSERT_EQ(::mkdir(withBus.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(withFile.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(withDirectory.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((withDirectory + "/bus").c_str(), 0700), 0);
    ListeningSocket bus(withBus + "/bus");
    ASSERT_TRUE(bus.Listening());
    QFile file(QString::fromStdString(withFile + "/bus"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const std::string escaped = "unix:path=" + parent.path().toStdString() + "/run%20100%25/bus";

    struct Case {
        const char* name;
        std::string address, runtimeDir;
        std::optional<std::string> chosen;
    };
    const Case cases[] = {
        {"address given", "unix:path=/given", withBus, "unix:path=/given"},
        {"address given, no runtime dir", "tcp:host=localhost,port=1", "", "tcp:host=localhost,port=1"},
        {"the runtime dir's socket", "", withBus, escaped},
        {"a regular file named bus", "", withFile, std::nullopt},
        {"a directory named bus", "", withDirectory, std::nullopt},
        {"no bus in the runtime dir", "", parent.path().toStdString(), std::nullopt},
        {"a relative runtime dir", "", "run", std::nullopt},
        {"nothing at all", "", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChooseSessionBusAddress(c.address, c.runtimeDir), c.chosen);
    }
}

TEST(SessionBus, ABusIsReachableWhereASocketAccepts)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string root = dir.path().toStdString();
    ASSERT_EQ(::mkdir((root + "/a b").c_str(), 0700), 0);
    ListeningSocket bus(root + "/a b/bus");
    ASSERT_TRUE(bus.Listening());
    const std::string listening = "unix:path=" + root + "/a%20b/bus";
    const std::string silent = "unix:path=" + root + "/nothing";

    struct Case {
        const char* name;
        std::string address;
        bool reachable;
    };
    const Case cases[] = {
        {"a listening socket, escaped", listening, true},
        {"no socket at the path", silent, false},
        {"the second of two entries", silent + ";" + listening, true},
        {"with other keys before the path", "unix:guid=0123," + listening.substr(5), true},
        {"a malformed escape", "unix:path=" + root + "/a%2", false},
        {"the address that names no transport", "disabled:", false},
        {"no transport at all", "nonsense", false},
        {"a transport that is not tried", "tcp:host=localhost,port=1", true},
        {"an empty list", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BusReachable(c.address), c.reachable);
    }
}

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
        {200, 200, {540, 424, 200, 200}},   {0, 0, {580, 479, 120, 90}},      {-5, 300, {580, 374, 120, 300}},
        {10, 10, {580, 479, 120, 90}},      {5000, 5000, area},               {1280, 1, {0, 479, 1280, 90}},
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
    const Case cases[] = {{"_Cancel", "&Cancel"}, {"Ab_brechen", "Ab&brechen"}, {"Plain", "Plain"},
                          {"Salt & _pepper", "Salt && &pepper"}, {"_a_b", "&a_b"}, {"", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(MnemonicLabel(c.label), QString::fromUtf8(c.shown)) << c.label;
    EXPECT_EQ(MnemonicLabel(nullptr), QString());
}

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
        {"C", true},           {"POSIX", true},        {"C.UTF-8", true},         {"de_DE.UTF-8", true},
        {"fr", true},          {"es_419", true},       {"sr_RS@latin", true},     {"ast_ES.UTF-8@euro", true},
        {"de_DE!x", false},    {"\xff\xfe\xfd", false}, {"de_\xc3\xa4\xc3", false}, {"de_DE.\xff", false},
        {"deutsch", false},    {"d", false},           {"de_D", false},           {"de_DE.", false},
        {"de_DE@", false},     {"", false},            {"12_DE", false},          {"de DE", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsLocaleName(c.value), c.localeName) << c.value;
}

TEST(FontLanguage, TheVariableTheLibraryReadsDecides)
{
    const std::optional<std::string> none;
    const std::optional<std::string> fallback = std::string("en");
    // FC_LANG, LC_ALL, LC_CTYPE, LANG
    EXPECT_EQ(FontLanguageFor(nullptr, nullptr, nullptr, "de_DE!x"), fallback);
    EXPECT_EQ(FontLanguageFor(nullptr, nullptr, nullptr, "de_DE.UTF-8"), none);
    EXPECT_EQ(FontLanguageFor(nullptr, nullptr, nullptr, nullptr), none);
    EXPECT_EQ(FontLanguageFor("", "", "", "de_DE!x"), fallback) << "an empty variable counts as unset";
    EXPECT_EQ(FontLanguageFor("ja", nullptr, nullptr, "de_DE!x"), none) << "the user's own choice stays";
    EXPECT_EQ(FontLanguageFor(nullptr, "C", nullptr, "de_DE!x"), none) << "LC_ALL comes before LANG";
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

}  // namespace
}  // namespace zp::desktop::test
