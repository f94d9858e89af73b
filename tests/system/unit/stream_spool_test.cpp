#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "platform/system/stream_spool.h"
#include "stream_writer.h"

namespace zp::test {
namespace {

// Reads from the descriptor's current offset, so a kept spool compares equal only if it is handed
// back at its start. On a pipe this waits until the writer has closed its end.
std::string ReadToEnd(int fd)
{
    std::string text;
    char chunk[65536];
    for (ssize_t got; (got = ::read(fd, chunk, sizeof chunk)) > 0;)
        text.append(chunk, static_cast<std::size_t>(got));
    return text;
}

struct SpoolCase {
    const char* name;
    std::string bytes;
    // The limit is inclusive: with 5, "abcde" is kept and "abcdef" is too long.
    std::int64_t longest;
    Spool::Outcome outcome;
};

// GoogleTest finds this by argument lookup and prints the name in place of a dump of the struct's
// bytes.
void PrintTo(const SpoolCase& spoolCase, std::ostream* out)
{
    *out << spoolCase.name;
}

class SpoolStreamTest : public ::testing::TestWithParam<SpoolCase> {};

// A kept stream is a regular file with no name, holding every byte from its
// start; one too long is read only to its first byte past the limit, so an
// endless stream ends too.
TEST_P(SpoolStreamTest, KeepsTheStreamUpToTheLimit)
{
    const SpoolCase& spoolCase = GetParam();
    ScratchDir dir;
    StreamWriter stream(StreamWriter::Kind::Pipe, dir, {spoolCase.bytes});
    const int source = ::open(stream.Path().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(source, 0);
    const Spool spool = SpoolStream(source, spoolCase.longest, dir.path);
    ASSERT_EQ(spool.outcome, spoolCase.outcome);
    if (spool.outcome == Spool::Outcome::Kept) {
        struct stat status{};
        ASSERT_EQ(::fstat(spool.fd, &status), 0);
        EXPECT_TRUE(S_ISREG(status.st_mode));
        EXPECT_EQ(status.st_nlink, 0u);
        EXPECT_EQ(ReadToEnd(spool.fd), spoolCase.bytes);
        ::close(spool.fd);
    } else {
        EXPECT_EQ(spool.fd, -1);
        // The first byte past the limit has been consumed as well: of "abcdefgh" with a limit of
        // 5, six bytes are gone and "gh" is left. For "abcdef" nothing is left.
        EXPECT_EQ(ReadToEnd(source), spoolCase.bytes.substr(static_cast<std::size_t>(spoolCase.longest) + 1));
    }
    ::close(source);
}

// The lines come to 3488895 bytes, far more than a pipe holds by default, so the writer and the
// reader have to work in turns.
const std::string kThreeMebibytes = NumberedLines(300000);

INSTANTIATE_TEST_SUITE_P(
    Limits, SpoolStreamTest,
    ::testing::Values(SpoolCase{"Empty", "", 5, Spool::Outcome::Kept},
                      SpoolCase{"BelowTheLimit", "abc", 5, Spool::Outcome::Kept},
                      SpoolCase{"AtTheLimit", "abcde", 5, Spool::Outcome::Kept},
                      SpoolCase{"OneBytePast", "abcdef", 5, Spool::Outcome::TooLong},
                      SpoolCase{"FarPastStopsAtTheFirstBytePast", "abcdefgh", 5, Spool::Outcome::TooLong},
                      SpoolCase{"ManyReadsAtTheLimit", kThreeMebibytes,
                                static_cast<std::int64_t>(kThreeMebibytes.size()), Spool::Outcome::Kept},
                      SpoolCase{"ManyReadsOnePast", kThreeMebibytes,
                                static_cast<std::int64_t>(kThreeMebibytes.size()) - 1, Spool::Outcome::TooLong}),
    [](const ::testing::TestParamInfo<SpoolCase>& param) { return std::string(param.param.name); });

TEST(SpoolStreamPlace, NoTemporaryDirectoryMeansNoSpool)
{
    ScratchDir dir;
    StreamWriter stream(StreamWriter::Kind::Pipe, dir, {"a\n"});
    const int source = ::open(stream.Path().c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(source, 0);
    // Two bytes would fit the limit of 5, so the missing directory alone decides the outcome.
    const Spool spool = SpoolStream(source, 5, dir.path + "/missing");
    EXPECT_EQ(spool.outcome, Spool::Outcome::Failed);
    EXPECT_EQ(spool.fd, -1);
    ::close(source);
}

// Where the folder's file system cannot make a nameless file, the spool is
// made with a name and loses it at once: the folder is left as it was, and
// the file still keeps what is written to it.
TEST(SpoolStreamPlace, FileMadeWithANameLeavesTheFolderEmpty)
{
    ScratchDir dir;
    const int fd = SpoolFileUnlinkedAtOnce(dir.path);
    ASSERT_GE(fd, 0);
    struct stat status{};
    ASSERT_EQ(::fstat(fd, &status), 0);
    EXPECT_TRUE(S_ISREG(status.st_mode));
    EXPECT_EQ(status.st_nlink, 0u);
    EXPECT_TRUE(dir.Empty());
    EXPECT_NE(::fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
    ASSERT_EQ(::write(fd, "abc", 3), 3);
    ASSERT_EQ(::lseek(fd, 0, SEEK_SET), 0);
    EXPECT_EQ(ReadToEnd(fd), "abc");
    ::close(fd);
    EXPECT_EQ(SpoolFileUnlinkedAtOnce(dir.path + "/missing"), -1);
}

}  // namespace
}  // namespace zp::test
