/*
 * Splits one read into up to four stretches, reads them with pread in helper threads and the
 * calling thread, then adds up the results in file order. Since pread leaves the shared file
 * position alone, the threads do not disturb one another, and the position is moved once at the
 * end.
 */
#include "parallel_read.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

namespace zp {

namespace {

constexpr std::size_t mostReaders = 4;
constexpr std::size_t leastPerReader = std::size_t{4} << 20;

struct Stretch {
    char* buffer = nullptr;
    off_t offset = 0;
    std::size_t length = 0;
    std::size_t done = 0;
    bool failed = false;
};

// Stops short without setting failed when pread gives 0, the end of the file; an interrupted call
// is repeated.
void ReadStretch(int fd, Stretch& stretch)
{
    while (stretch.done < stretch.length) {
        const ssize_t got = ::pread(fd, stretch.buffer + stretch.done, stretch.length - stretch.done,
                                    stretch.offset + static_cast<off_t>(stretch.done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            stretch.failed = true;
            return;
        }
        if (got == 0)
            return;
        stretch.done += static_cast<std::size_t>(got);
    }
}

}  // namespace

long ReadInParallel(int fd, char* buffer, std::size_t length)
{
    const off_t start = ::lseek(fd, 0, SEEK_CUR);
    if (start < 0)
        return -2;
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    // A length of 10 MiB gives 10 / 4 = 2 readers of 5 MiB each; below 8 MiB, or on one core,
    // there is one reader.
    const std::size_t readers = std::clamp(length / leastPerReader, std::size_t{1}, std::min(mostReaders, cores));
    const std::size_t each = (length + readers - 1) / readers;
    std::vector<Stretch> stretches(readers);
    for (std::size_t i = 0; i < readers; ++i) {
        const std::size_t from = i * each;
        stretches[i] = Stretch{buffer + from, start + static_cast<off_t>(from), std::min(each, length - from)};
    }
    std::vector<std::thread> helpers;
    for (std::size_t i = 1; i < readers; ++i) {
        try {
            helpers.emplace_back(ReadStretch, fd, std::ref(stretches[i]));
        } catch (const std::system_error&) {
            ReadStretch(fd, stretches[i]);  // no thread to be had: read it here
        }
    }
    ReadStretch(fd, stretches[0]);
    for (std::thread& helper : helpers)
        helper.join();
    // As one read would: what lies before the first end of the file, or
    // the first error met before it.
    std::size_t total = 0;
    // If the file ends 7 MiB in, stretches of 5 MiB give 5 + 2 = 7. Stretches after a short one
    // are not looked at, so their errors do not count.
    for (const Stretch& stretch : stretches) {
        if (stretch.failed)
            return -1;
        total += stretch.done;
        if (stretch.done < stretch.length)
            break;
    }
    ::lseek(fd, start + static_cast<off_t>(total), SEEK_SET);
    return static_cast<long>(total);
}

}  // namespace zp
