// Streams for the file tests: a pipe, a FIFO or a socket whose writer, a
// thread of the test, writes its pieces with a pause after each and then
// closes its end. The pipe and the socket are the test's own descriptors,
// named as /dev/fd/N names them.
#pragma once

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace zp::test {

// A directory of the test's own, removed with what is in it.
class ScratchDir {
public:
    ScratchDir()
    {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/zp_stream_XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a scratch directory");
        path = pattern;
    }
    ~ScratchDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    bool Empty() const { return std::filesystem::is_empty(path); }

    std::string path;
};

class StreamWriter {
public:
    enum class Kind { Pipe, Fifo, Socket };

    StreamWriter(Kind kind, const ScratchDir& dir, std::vector<std::string> pieces,
                 std::chrono::milliseconds pause = std::chrono::milliseconds(0))
    {
        if (kind == Kind::Pipe || kind == Kind::Socket) {
            int ends[2];
            const int made = kind == Kind::Pipe ? ::pipe2(ends, O_CLOEXEC)
                                                : ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends);
            if (made != 0)
                throw std::runtime_error("cannot make a pipe or a socket pair");
            readEnd_ = ends[0];
            path_ = "/dev/fd/" + std::to_string(readEnd_);
            writer_ = std::thread([fd = ends[1], pause, pieces = std::move(pieces)] { Write(fd, pieces, pause); });
        } else {
            path_ = dir.path + "/fifo";
            if (::mkfifo(path_.c_str(), 0600) != 0)
                throw std::runtime_error("cannot make a FIFO");
            writer_ = std::thread([path = path_, pause, pieces = std::move(pieces)] {
                Write(::open(path.c_str(), O_WRONLY | O_CLOEXEC), pieces, pause);
            });
        }
    }

    // Whatever the test left unread is taken here, so that the writer always
    // gets to its end: a FIFO nobody opened gets its reader now.
    ~StreamWriter()
    {
        int reader = readEnd_;
        if (reader < 0) {
            reader = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            ::fcntl(reader, F_SETFL, 0);
        }
        char sink[4096];
        while (::read(reader, sink, sizeof sink) > 0) {
        }
        writer_.join();
        ::close(reader);
    }

    StreamWriter(const StreamWriter&) = delete;
    StreamWriter& operator=(const StreamWriter&) = delete;

    const std::string& Path() const { return path_; }

private:
    static void Write(int fd, const std::vector<std::string>& pieces, std::chrono::milliseconds pause)
    {
        for (const std::string& piece : pieces) {
            for (std::size_t done = 0; done < piece.size();) {
                const ssize_t put = ::write(fd, piece.data() + done, piece.size() - done);
                if (put <= 0)
                    break;
                done += static_cast<std::size_t>(put);
            }
            std::this_thread::sleep_for(pause);
        }
        ::close(fd);
    }

    int readEnd_ = -1;
    std::string path_;
    std::thread writer_;
};

// Lines "line 1" to "line N", each ended by a newline.
inline std::string NumberedLines(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "line " + std::to_string(i) + "\n";
    return text;
}

}  // namespace zp::test
