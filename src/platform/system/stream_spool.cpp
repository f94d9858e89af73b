#include "stream_spool.h"

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "write_fully.h"

namespace zp {

int SpoolFileUnlinkedAtOnce(const std::string& directory)
{
    std::string pattern = directory + "/zarnopicker-spool.XXXXXX";
    const int named = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (named >= 0)
        ::unlink(pattern.c_str());
    return named;
}

namespace {

// A pipe hands over at most its buffer per read; a larger chunk serves the
// character devices, which fill whatever they are given.
constexpr std::size_t kChunk = std::size_t{1} << 20;

class OwnedFd {
public:
    explicit OwnedFd(int fd) : fd_(fd) {}
    ~OwnedFd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    OwnedFd(const OwnedFd&) = delete;
    OwnedFd& operator=(const OwnedFd&) = delete;

    int Get() const { return fd_; }
    int Release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

// A file with no name from the start where the file system allows it;
// elsewhere one that loses its name as soon as it is made.
int UnlinkedTemporaryFile(const std::string& dir)
{
    const int fd = ::open(dir.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    return fd >= 0 ? fd : SpoolFileUnlinkedAtOnce(dir);
}

}  // namespace

Spool SpoolStream(int source, std::int64_t longest, const std::string& directory)
{
    OwnedFd spool(UnlinkedTemporaryFile(directory));
    if (spool.Get() < 0)
        return {};
    std::vector<char> chunk(kChunk);
    std::int64_t kept = 0;
    for (;;) {
        // Asking for one byte more than may be kept tells a stream that
        // ends exactly at the limit from one that goes on.
        const auto room = static_cast<std::size_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(chunk.size()), longest + 1 - kept));
        const ssize_t got = ::read(source, chunk.data(), room);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return {};
        }
        if (got == 0)
            break;
        kept += got;
        if (kept > longest)
            return {Spool::Outcome::TooLong, -1};
        if (!WriteFully(spool.Get(), chunk.data(), static_cast<std::size_t>(got)))
            return {};
    }
    if (::lseek(spool.Get(), 0, SEEK_SET) != 0)
        return {};
    return {Spool::Outcome::Kept, spool.Release()};
}

}  // namespace zp
