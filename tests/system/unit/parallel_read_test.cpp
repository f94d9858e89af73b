/*
 * Checks ReadInParallel against the contract of one plain read from the current position: the same
 * bytes, the same count, and a position moved on by that count. The parameterised test writes a
 * patterned file, seeks, reads and compares, over lengths that end at, before or beyond the end of
 * the file. Two further tests cover a pipe, which is declined with -2 and left untouched, and a
 * directory, which fails with -1.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "platform/system/parallel_read.h"
#include "stream_writer.h"

namespace zp::test {
namespace {

// Bytes that differ from stretch to stretch, so a stretch read into the
// wrong place shows.
std::string Pattern(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>('a' + (i / 4099 + i) % 26);
    return bytes;
}

struct ReadCase {
    const char* name;
    std::size_t fileSize;
    std::size_t from;    // the position before the read
    std::size_t length;  // asked for
};

void PrintTo(const ReadCase& readCase, std::ostream* out)
{
    *out << readCase.name;
}

class ParallelReadTest : public ::testing::TestWithParam<ReadCase> {};

// Whatever the stretches, the buffer and the position end as one read
// from the position would leave them.
TEST_P(ParallelReadTest, ReadsAsOneReadWould)
{
    const ReadCase& readCase = GetParam();
    ScratchDir dir;
    const std::string path = dir.path + "/file";
    const std::string bytes = Pattern(readCase.fileSize);
    {
        const int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(out, 0);
        ASSERT_EQ(::write(out, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(out);
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::lseek(fd, static_cast<off_t>(readCase.from), SEEK_SET), static_cast<off_t>(readCase.from));
    // The pattern holds only lower-case letters, so a '#' marks a byte that was never written.
    std::vector<char> buffer(readCase.length, '#');

    const long got = ReadInParallel(fd, buffer.data(), buffer.size());

    // The subtraction is unsigned, so a case must not start past the end of its file. With 16 MB
    // asked of a 9 MB file from 0, 9 MB are expected.
    const std::size_t expected = std::min(readCase.length, readCase.fileSize - readCase.from);
    ASSERT_EQ(got, static_cast<long>(expected));
    // Compared as a bool so that a failure prints the message and not megabytes of text.
    EXPECT_TRUE(std::string(buffer.data(), expected) == bytes.substr(readCase.from, expected))
        << "the bytes read differ from the file's";
    EXPECT_EQ(std::string(buffer.data() + expected, buffer.size() - expected),
              std::string(buffer.size() - expected, '#'))
        << "bytes past the end of the file were written";
    // The position must move by what was read, not by what was asked for.
    EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), static_cast<off_t>(readCase.from + expected));
    ::close(fd);
}

constexpr std::size_t MB = std::size_t{1} << 20;

INSTANTIATE_TEST_SUITE_P(Stretches, ParallelReadTest,
                         ::testing::Values(ReadCase{"WholeFileInFourStretches", 16 * MB + 3, 0, 16 * MB + 3},
                                           ReadCase{"FromThePositionOn", 12 * MB, 5 * MB + 1, 7 * MB - 1},
                                           ReadCase{"EndInTheSecondStretch", 9 * MB, 0, 16 * MB},
                                           ReadCase{"EndBeforeTheLastStretch", 13 * MB, 0, 16 * MB},
                                           ReadCase{"SmallerThanOneStretch", 1000, 0, 1000}),
                         [](const ::testing::TestParamInfo<ReadCase>& each) { return each.param.name; });

TEST(ParallelRead, LeavesAStreamToOrdinaryReads)
{
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ASSERT_EQ(::write(ends[1], "abc", 3), 3);
    char buffer[3];
    EXPECT_EQ(ReadInParallel(ends[0], buffer, sizeof buffer), -2);
    // The three bytes must still be in the pipe, so the caller can fall back on an ordinary read
    // after -2.
    EXPECT_EQ(::read(ends[0], buffer, sizeof buffer), 3) << "nothing may be taken from the stream";
    ::close(ends[0]);
    ::close(ends[1]);
}

TEST(ParallelRead, AnErrorBeforeTheEndFails)
{
    ScratchDir dir;
    // A directory can be opened for reading, but reading bytes from it fails, which gives an error
    // without a damaged file.
    const int fd = ::open(dir.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    std::vector<char> buffer(16 * MB);
    EXPECT_EQ(ReadInParallel(fd, buffer.data(), buffer.size()), -1) << "a directory cannot be read";
    ::close(fd);
}

}  // namespace
}  // namespace zp::test
