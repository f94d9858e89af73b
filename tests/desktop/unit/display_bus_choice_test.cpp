// What the desktop host settles before the toolkit starts: the platform
// it starts on, where a compositor answers, and the session bus it may
// reach, where a bus answers. The displays and buses here are small
// servers of the test's own on sockets in a scratch directory.
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <wayland-server-core.h>

#include <chrono>
#include <climits>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "platform/desktop/display_probe.h"
#include "platform/desktop/session_bus.h"

namespace zp::desktop::test {
namespace {

using namespace std::chrono_literals;

// How long a server is given to answer: ample where it is one of the
// test's own that answers, however loaded the machine; brief where it is
// one that never will, which is waited for to the end.
constexpr auto answerAwaited = 20s;
constexpr auto silenceAwaited = 200ms;

constexpr std::chrono::milliseconds LimitFor(bool answers)
{
    return answers ? std::chrono::milliseconds(answerAwaited) : silenceAwaited;
}

// A listening unix socket, at a path or, where the name starts with '@',
// at the abstract name after it. Nobody accepts on it: a connection
// waits in its queue, unanswered, as with a stopped server.
class ListeningSocket {
public:
    explicit ListeningSocket(const std::string& name)
    {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::string raw = name;
        if (!raw.empty() && raw.front() == '@')
            raw.front() = '\0';
        raw.copy(address.sun_path, sizeof(address.sun_path) - 1);
        const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + raw.size());
        listening_ = ::bind(fd_, reinterpret_cast<const sockaddr*>(&address), length) == 0 && ::listen(fd_, 4) == 0;
    }
    ~ListeningSocket() { ::close(fd_); }
    ListeningSocket(const ListeningSocket&) = delete;
    ListeningSocket& operator=(const ListeningSocket&) = delete;

    bool Listening() const { return listening_; }
    int Fd() const { return fd_; }
    // Hands the socket over to a server that closes it.
    int Release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_ = -1;
    bool listening_ = false;
};

// A server that, for each connection, runs `serve` on it and closes it,
// until it is destroyed.
class SocketServer {
public:
    template <typename Serve>
    SocketServer(const std::string& name, Serve serve) : socket_(name)
    {
        if (::pipe2(stop_, O_CLOEXEC) != 0)
            return;
        thread_ = std::thread([this, serve] {
            pollfd watched[2] = {{socket_.Fd(), POLLIN, 0}, {stop_[0], POLLIN, 0}};
            while (::poll(watched, 2, -1) > 0 && watched[1].revents == 0) {
                const int connection = ::accept4(socket_.Fd(), nullptr, nullptr, SOCK_CLOEXEC);
                if (connection < 0)
                    continue;
                serve(connection);
                ::close(connection);
            }
        });
    }
    ~SocketServer()
    {
        if (thread_.joinable()) {
            ::close(stop_[1]);
            thread_.join();
            ::close(stop_[0]);
        }
    }
    SocketServer(const SocketServer&) = delete;
    SocketServer& operator=(const SocketServer&) = delete;

    bool Serving() const { return socket_.Listening() && thread_.joinable(); }

private:
    ListeningSocket socket_;
    int stop_[2] = {-1, -1};
    std::thread thread_;
};

// Reads until the text has come; false when the connection ends first.
bool ReadUntil(int fd, std::string& received, std::string_view text)
{
    char chunk[256];
    while (received.find(text) == std::string::npos) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got <= 0)
            return false;
        received.append(chunk, static_cast<std::size_t>(got));
    }
    return true;
}

// A session bus as far as a client's first call: it takes the user's
// credentials and answers Hello with a reply of that serial.
void AnswerAsABus(int connection)
{
    std::string received;
    if (!ReadUntil(connection, received, "\r\n") || received.find("AUTH EXTERNAL ") != 1)
        return;
    const std::string ok = "OK 0123456789abcdef0123456789abcdef\r\n";
    if (::write(connection, ok.data(), ok.size()) != static_cast<ssize_t>(ok.size()))
        return;
    received.clear();
    if (!ReadUntil(connection, received, "Hello"))
        return;
    // A method return with no body, in reply to serial 1.
    const char reply[] = {'l', 2, 1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    static_cast<void>(::write(connection, reply, sizeof reply));
}

void CloseAtOnce(int)
{
}

// A compositor's core: the display, which answers round trips, on a
// socket of the test's own.
class Compositor {
public:
    explicit Compositor(const std::string& path) : display_(wl_display_create())
    {
        ListeningSocket socket(path);
        if (display_ == nullptr || !socket.Listening() || wl_display_add_socket_fd(display_, socket.Fd()) != 0)
            return;
        socket.Release();
        thread_ = std::thread([display = display_] { wl_display_run(display); });
    }
    ~Compositor()
    {
        if (thread_.joinable()) {
            wl_display_terminate(display_);
            thread_.join();
        }
        if (display_ != nullptr)
            wl_display_destroy(display_);
    }
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

    bool Running() const { return thread_.joinable(); }

private:
    wl_display* display_;
    std::thread thread_;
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

std::optional<std::string> ChosenPlatform(const DisplayEnvironment& environment)
{
    std::optional<PlatformChoice> choice = ChoosePlatform(environment);
    return choice ? std::optional<std::string>(choice->platform) : std::nullopt;
}

// A runtime directory with a compositor that answers, and a socket that
// closes every connection.
class DisplayProbe : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtime.isValid());
        ASSERT_TRUE(compositor.Running());
        ASSERT_TRUE(closing.Serving());
    }

    QTemporaryDir runtime;
    const std::string dir = runtime.path().toStdString();
    Compositor compositor{dir + "/wayland-7"};
    SocketServer closing{dir + "/wayland-closes", CloseAtOnce};
};

TEST_F(DisplayProbe, ChoosesAPlatformOnlyWhereADisplayAnswers)
{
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
        {"wayland socket that closes", Environment("", "", "wayland-closes", dir, true), std::nullopt},
        {"wayland without runtime dir", Environment("", "", "wayland-7", "", true), std::nullopt},
        {"x11 asked, wayland answers", Environment("xcb", "", "wayland-7", dir, true), std::nullopt},
        {"unknown platform asked", Environment("eglfs", "", "", "", false), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChosenPlatform(c.environment), c.chosen);
    }
}

// A socket is a compositor only where a round trip on it comes back.
TEST_F(DisplayProbe, ACompositorIsWhatAnswersARoundTrip)
{
    ListeningSocket silent(dir + "/silent");
    ASSERT_TRUE(silent.Listening());
    {
        ListeningSocket stale(dir + "/stale");
        ASSERT_TRUE(stale.Listening());
    }
    std::ofstream(dir + "/file") << "not a socket\n";

    struct Case {
        const char* name;
        bool answers;
    };
    const Case cases[] = {
        {"wayland-7", true}, {"wayland-closes", false}, {"silent", false},
        {"stale", false},    {"file", false},           {"absent", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CompositorAnswers(c.name, dir, LimitFor(c.answers)), c.answers);
    }
    EXPECT_TRUE(CompositorAnswers(dir + "/wayland-7", "", answerAwaited)) << "an absolute path needs no runtime dir";
    EXPECT_FALSE(CompositorAnswers("", dir, silenceAwaited));
    EXPECT_FALSE(CompositorAnswers(std::string(200, 'x'), dir, silenceAwaited)) << "a path too long for a socket";
}

// The current directory, changed for the test's scope.
class InDirectory {
public:
    explicit InDirectory(const std::string& dir)
    {
        char buffer[PATH_MAX];
        if (::getcwd(buffer, sizeof buffer) != nullptr)
            previous_ = buffer;
        entered_ = ::chdir(dir.c_str()) == 0;
    }
    ~InDirectory()
    {
        if (!previous_.empty())
            static_cast<void>(::chdir(previous_.c_str()));
    }
    InDirectory(const InDirectory&) = delete;
    InDirectory& operator=(const InDirectory&) = delete;

    bool Entered() const { return entered_; }

private:
    std::string previous_;
    bool entered_ = false;
};

TEST(SessionBus, OnlyABusGivenIsReached)
{
    QTemporaryDir parent;
    ASSERT_TRUE(parent.isValid());
    // Bytes a bus address must escape, in the runtime directory's name.
    const std::string withBus = parent.path().toStdString() + "/run 100%";
    const std::string withFile = parent.path().toStdString() + "/file";
    const std::string withDirectory = parent.path().toStdString() + "/directory";
    const std::string relative = "relative";
    ASSERT_EQ(::mkdir(withBus.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(withFile.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir(withDirectory.c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((withDirectory + "/bus").c_str(), 0700), 0);
    ASSERT_EQ(::mkdir((parent.path().toStdString() + "/" + relative).c_str(), 0700), 0);
    ListeningSocket bus(withBus + "/bus");
    ASSERT_TRUE(bus.Listening());
    ListeningSocket relativeBus(parent.path().toStdString() + "/" + relative + "/bus");
    ASSERT_TRUE(relativeBus.Listening());
    std::ofstream(withFile + "/bus") << "";
    const std::string escaped = "unix:path=" + parent.path().toStdString() + "/run%20100%25/bus";
    // A relative runtime directory would be found from wherever the
    // picker was started: here, one holding a bus of the user's.
    InDirectory inParent(parent.path().toStdString());
    ASSERT_TRUE(inParent.Entered());
    const uid_t user = ::getuid();
    const uid_t someoneElse = user + 1;

    struct Case {
        const char* name;
        std::string address, runtimeDir;
        uid_t user;
        std::optional<std::string> chosen;
    };
    const Case cases[] = {
        {"address given", "unix:path=/given", withBus, user, "unix:path=/given"},
        {"address given, no runtime dir", "tcp:host=localhost,port=1", "", user, "tcp:host=localhost,port=1"},
        {"the runtime dir's socket", "", withBus, user, escaped},
        {"another user's socket", "", withBus, someoneElse, std::nullopt},
        {"a regular file named bus", "", withFile, user, std::nullopt},
        {"a directory named bus", "", withDirectory, user, std::nullopt},
        {"no bus in the runtime dir", "", parent.path().toStdString(), user, std::nullopt},
        {"a relative runtime dir", "", relative, user, std::nullopt},
        {"nothing at all", "", "", user, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChooseSessionBusAddress(c.address, c.runtimeDir, c.user), c.chosen);
    }
}

// Buses of the test's own in a scratch directory: one that answers, in a
// directory whose name a bus address must escape, one at an abstract
// name, one that takes connections and never answers (as a stopped
// daemon does) and one that closes them.
class SessionBuses : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(bus.Serving());
        ASSERT_TRUE(abstractBus.Serving());
        ASSERT_TRUE(stopped.Listening());
        ASSERT_TRUE(closing.Serving());
    }

    static std::string WithRuntimeDir(const std::string& root)
    {
        ::mkdir((root + "/a b").c_str(), 0700);
        return root + "/a b";
    }

    QTemporaryDir dir;
    const std::string root = dir.path().toStdString();
    const std::string runtimeDir = WithRuntimeDir(root);
    SocketServer bus{runtimeDir + "/bus", AnswerAsABus};
    // The abstract name is the scratch directory's, so that it is the test's own.
    SocketServer abstractBus{"@" + root + "/abstract", AnswerAsABus};
    ListeningSocket stopped{root + "/stopped"};
    SocketServer closing{root + "/closing", CloseAtOnce};
    const std::string answering = "unix:path=" + root + "/a%20b/bus";
    const std::string silent = "unix:path=" + root + "/stopped";
    const std::string absent = "unix:path=" + root + "/nothing";
};

TEST_F(SessionBuses, ABusIsWhatAnswersTheFirstCall)
{
    struct Case {
        const char* name;
        std::string address;
        bool answers;
    };
    const Case cases[] = {
        {"a bus that answers, escaped", answering, true},
        {"a bus at an abstract name", "unix:abstract=" + root + "/abstract", true},
        {"a bus that takes the connection and never answers", silent, false},
        {"a bus that closes the connection", "unix:path=" + root + "/closing", false},
        {"no socket at the path", absent, false},
        {"the second of two entries", absent + ";" + answering, true},
        {"a silent first entry is the bus", silent + ";" + answering, false},
        {"with other keys before the path", "unix:guid=0123," + answering.substr(5), true},
        {"a malformed escape", "unix:path=" + root + "/a%2", false},
        {"a unix entry with no socket named", "unix:tmpdir=" + root, false},
        {"the address that names no transport", "disabled:", false},
        {"no transport at all", "nonsense", false},
        {"a transport that is not tried", "tcp:host=localhost,port=1", true},
        {"an empty list", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BusAnswers(c.address, LimitFor(c.answers)), c.answers);
    }
}

// A bus that is not there or does not answer is no bus at all: the bus
// library and the portal are kept from waiting on it.
TEST_F(SessionBuses, ABusThatDoesNotAnswerIsNone)
{
    const uid_t user = ::getuid();

    struct Case {
        const char* name;
        std::string address, runtimeDir;
        std::string libraryAddress;
        bool portalOff, given;
    };
    const Case cases[] = {
        {"the user's bus in the runtime dir", "", runtimeDir, answering, false, true},
        {"an address that answers", answering, "", answering, false, true},
        {"an address that never answers", silent, runtimeDir, "disabled:", true, false},
        {"an address that closes", "unix:path=" + root + "/closing", "", "disabled:", true, false},
        {"an address with nothing there", absent, "", "disabled:", true, false},
        {"no bus anywhere", "", root, "disabled:", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SessionBusChoice choice = ChooseSessionBus(c.address, c.runtimeDir, user, LimitFor(c.given));
        EXPECT_EQ(choice.libraryAddress, c.libraryAddress);
        EXPECT_EQ(choice.portalOff, c.portalOff);
        EXPECT_EQ(choice.given, c.given);
    }
}

}  // namespace
}  // namespace zp::desktop::test
