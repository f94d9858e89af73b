#include "files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <string>
#include <utility>

#include "../dos.h"
#include "host.h"
#include "journal.h"
#include "ledger.h"
#include "parallel_read.h"
#include "stream_spool.h"

namespace zp {

namespace {

// Read reports a signed 32-bit count, so no file longer than this can be
// read whole.
constexpr int64 kLongestReadable = INT32_MAX;

struct FileRecord {
    int fd = -1;  // the file, or the spool of a stream
    std::string path;
    // A stream longer than kLongestReadable: nothing of it is kept, and fd
    // is the stream itself, open until Close as a file would be.
    bool pastLongest = false;
};

struct State {
    std::deque<FileRecord> files;  // never shrinks: a stale handle stays readable
};

State& FileTable()
{
    static State state;
    return state;
}

FileRecord* RecordOf(BPTR file)
{
    return reinterpret_cast<FileRecord*>(file);
}

BPTR HandleOf(FileRecord& record)
{
    return reinterpret_cast<BPTR>(&record);
}

std::string FileName(BPTR file)
{
    return file == 0 ? "0" : journal::Handle(RecordOf(file));
}

// The open file of a handle, or null after reporting a use of a bad one.
FileRecord* Usable(BPTR file, std::string_view call)
{
    if (file == 0 || !ledger::Use(ledger::Kind::File, RecordOf(file), call))
        return nullptr;
    return RecordOf(file);
}

// Streams have no size until they end, so they are read whole here and
// are then sized and read like any regular file.
bool IsStream(mode_t mode)
{
    return S_ISFIFO(mode) || S_ISSOCK(mode) || S_ISCHR(mode);
}

// A new descriptor of a socket this process holds that the path names,
// as /dev/stdin or /dev/fd/0 name standard input; -1 for any other path.
// A socket cannot be opened by its name in /proc as a pipe can, so it is
// found among the process's own descriptors.
int OwnSocketNamed(const char* path)
{
    struct stat named = {};
    if (::stat(path, &named) != 0 || !S_ISSOCK(named.st_mode))
        return -1;
    DIR* descriptors = ::opendir("/proc/self/fd");
    if (descriptors == nullptr)
        return -1;
    int found = -1;
    while (const dirent* entry = ::readdir(descriptors)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        struct stat held = {};
        if (end == entry->d_name || *end != '\0' || fd == ::dirfd(descriptors) ||
            ::fstat(static_cast<int>(fd), &held) != 0 || held.st_dev != named.st_dev || held.st_ino != named.st_ino)
            continue;
        found = ::fcntl(static_cast<int>(fd), F_DUPFD_CLOEXEC, 0);
        break;
    }
    ::closedir(descriptors);
    return found;
}

int OpenPath(const char* path)
{
    int fd;
    do
        fd = ::open(path, O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0 && errno == ENXIO)
        return OwnSocketNamed(path);
    return fd;
}

// A record for the path, with no file (fd -1) when it cannot be read.
FileRecord OpenForReading(const char* path)
{
    const int fd = OpenPath(path);
    if (fd < 0)
        return {};
    struct stat status = {};
    if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
        ::close(fd);
        return {};
    }
    if (!IsStream(status.st_mode))
        return {fd, path};
    const Spool spool = SpoolStream(fd, kLongestReadable, CurrentHost().SpoolDirectory());
    if (spool.outcome == Spool::Outcome::TooLong)
        return {fd, path, true};
    ::close(fd);
    return {spool.fd, path};
}

LONG ReadFully(int fd, char* buffer, LONG length)
{
    if (static_cast<std::size_t>(length) >= parallelReadFrom) {
        const long got = ReadInParallel(fd, buffer, static_cast<std::size_t>(length));
        if (got != -2)
            return static_cast<LONG>(got);
    }
    LONG done = 0;
    while (done < length) {
        const ssize_t got = ::read(fd, buffer + done, static_cast<size_t>(length - done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (got == 0)
            break;
        done += static_cast<LONG>(got);
    }
    return done;
}

}  // namespace

void ResetFiles()
{
    for (FileRecord& record : FileTable().files)
        if (record.fd >= 0)
            ::close(record.fd);
    FileTable().files.clear();
}

}  // namespace zp

BPTR DOSIFace::Open(CONST_STRPTR name, LONG accessMode)
{
    using namespace zp;
    BPTR file = 0;
    if (name != nullptr && accessMode == MODE_OLDFILE && !CurrentHost().Fails(Acquisition::File, name)) {
        FileRecord opened = OpenForReading(name);
        if (opened.fd >= 0) {
            FileRecord& record = FileTable().files.emplace_back(std::move(opened));
            ledger::Enter(ledger::Kind::File, &record, std::string("file ") + journal::Quote(name),
                          ledger::Duty::Release);
            file = HandleOf(record);
        }
    }
    if (journal::Active()) {
        const std::string mode = accessMode == MODE_OLDFILE ? "MODE_OLDFILE" : std::to_string(accessMode);
        journal::Call("Open", journal::Quote(name) + ", " + mode, FileName(file));
    }
    return file;
}

LONG DOSIFace::Close(BPTR file)
{
    using namespace zp;
    LONG result = file == 0 ? TRUE : FALSE;
    if (file != 0 && ledger::Release(ledger::Kind::File, RecordOf(file), "Close")) {
        FileRecord* record = RecordOf(file);
        result = ::close(record->fd) == 0 ? TRUE : FALSE;
        record->fd = -1;
    }
    if (journal::Active())
        journal::Call("Close", FileName(file), std::to_string(result));
    return result;
}

int64 DOSIFace::GetFileSize(BPTR file)
{
    using namespace zp;
    int64 size = -1;
    if (FileRecord* record = Usable(file, "GetFileSize")) {
        struct stat status = {};
        if (record->pastLongest)
            size = kLongestReadable + 1;
        else if (::fstat(record->fd, &status) == 0)
            size = static_cast<int64>(status.st_size);
    }
    if (journal::Active())
        journal::Call("GetFileSize", FileName(file), std::to_string(size));
    return size;
}

LONG DOSIFace::Read(BPTR file, APTR buffer, LONG length)
{
    using namespace zp;
    LONG count = -1;
    if (FileRecord* record = Usable(file, "Read");
        record != nullptr && !record->pastLongest && buffer != nullptr && length >= 0) {
        LONG wanted = length;
        if (length > 0 && CurrentHost().Fails(Acquisition::Read, ""))
            wanted = length - 1;
        count = ReadFully(record->fd, static_cast<char*>(buffer), wanted);
    }
    if (journal::Active())
        journal::Call("Read", FileName(file) + ", " + journal::Handle(buffer) + ", " + std::to_string(length),
                      std::to_string(count));
    return count;
}
