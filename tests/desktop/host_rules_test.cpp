// Decisions the desktop host makes before and around the toolkit: which
// platform to start on, what an odd window size becomes, how a label's
// mnemonic is written.
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/desktop/display_probe.h"
#include "platform/desktop/main_window_view.h"
#include "platform/desktop/raw_keys.h"

namespace zp::desktop::test {
namespace {

// A listening socket standing in for a Wayland compositor.
class FakeCompositor {
public:
    // Binds and listens but accepts nothing: a client's connect still succeeds, since the kernel
    // queues it in the backlog. A failure is only recorded, so a test has to check Listening()
    // before it relies on the socket.
    explicit FakeCompositor(const std::string& path)
    {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The address starts zero-filled and its last byte is left out of the copy, so the path
        // stays null-terminated.
        path.copy(address.sun_path, sizeof(address.sun_path) - 1);
        listening_ = ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
                     ::listen(fd_, 4) == 0;
    }
    // Closing the descriptor leaves the socket's file on disk; it goes with the temporary
    // directory.
    ~FakeCompositor() { ::close(fd_); }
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
    // Declared after the directory, so it is destroyed first and the socket is closed before its
    // folder is removed.
    FakeCompositor compositor(dir + "/wayland-7");
    ASSERT_TRUE(compositor.Listening());

    struct Case {
        const char* name;
        DisplayEnvironment environment;
        std::optional<std::string> chosen;
    };
    // A request is cut at its colon, so "minimal:enable_fonts" gives "minimal". A request for xcb
    // is not swapped for the Wayland socket that does answer. A relative socket name needs the
    // runtime directory, an absolute path does not.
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

TEST(WindowSize, OddSizesBecomeUsableOnes)
{
    const QSize smallest(120, 90);
    const QSize screen(1280, 1024);
    struct Case {
        long width, height;
        QSize outer;
    };
    // Each side is limited by itself: -5 by 300 keeps its height and becomes 120 by 300, while
    // 1280 by 1 keeps its width and becomes 1280 by 90. The last case takes both ends of the
    // 32-bit range; the lowest is written as a subtraction because 2147483648 does not fit a
    // 32-bit long.
    const Case cases[] = {
        {200, 200, {200, 200}},    {0, 0, smallest},          {-5, 300, {120, 300}},
        {10, 10, smallest},        {5000, 5000, screen},      {1280, 1, {1280, 90}},
        {2147483647, -2147483647 - 1, {1280, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        EXPECT_EQ(OuterWindowSize(c.width, c.height, smallest, screen), c.outer);
    }
    // When the two limits conflict the screen wins: a smallest size of 2000 by 2000 still gives
    // 1280 by 1024.
    EXPECT_EQ(OuterWindowSize(0, 0, QSize(2000, 2000), screen), screen) << "never larger than the screen";
}

TEST(Labels, UnderscoreMarksTheMnemonic)
{
    struct Case {
        const char* label;
        const char* shown;
    };
    // Only the first underscore becomes the mark, so "_a_b" keeps its second one. An ampersand in
    // the text is doubled, as Qt would otherwise take it for a mnemonic.
    const Case cases[] = {{"_Cancel", "&Cancel"}, {"Ab_brechen", "Ab&brechen"}, {"Plain", "Plain"},
                          {"Salt & _pepper", "Salt && &pepper"}, {"_a_b", "&a_b"}, {"", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(MnemonicLabel(c.label), QString::fromUtf8(c.shown)) << c.label;
    // QString compares null and empty as equal, so either result passes.
    EXPECT_EQ(MnemonicLabel(nullptr), QString());
}

TEST(RawKeys, KeysHaveTheirPlacesOnTheKeyboard)
{
    // The same code that the main window's input handler compares with to quit on Esc.
    EXPECT_EQ(RawKeyCode(Qt::Key_Escape), 0x45);
    EXPECT_EQ(RawKeyCode(Qt::Key_Return), 0x44);
    EXPECT_EQ(RawKeyCode(Qt::Key_Q), 0x10);
    EXPECT_EQ(RawKeyCode(Qt::Key_Up), 0x4C);
    EXPECT_EQ(RawKeyCode(Qt::Key_F10), 0x59);
    // A key without a code yields no value rather than some number that could be mistaken for a
    // key.
    EXPECT_EQ(RawKeyCode(Qt::Key_MediaPlay), std::nullopt);
}

}  // namespace
}  // namespace zp::desktop::test
