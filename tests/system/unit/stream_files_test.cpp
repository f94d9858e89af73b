// Streams through the file operations: once opened, a pipe, a FIFO, a
// socket or a character device is sized and read exactly as a regular file
// of its bytes.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "stream_writer.h"
#include "test_host.h"

namespace zp::test {
namespace {

using namespace std::chrono_literals;

constexpr int64 kLongestReadable = INT32_MAX;

// Spools go to a directory of the test's own, where they must never show.
class StreamFilesTest : public SystemTest {
protected:
    void SetUp() override
    {
        SystemTest::SetUp();
        host.spoolDirectory = spoolDir.path;
    }

    ScratchDir fifoDir;
    ScratchDir spoolDir;
};

struct StreamCase {
    const char* name;
    std::vector<std::string> pieces;
    std::chrono::milliseconds pause;
};

void PrintTo(const StreamCase& stream, std::ostream* out)
{
    *out << stream.name;
}

class StreamFiles : public StreamFilesTest, public ::testing::WithParamInterface<StreamCase> {};

TEST_P(StreamFiles, ReadAsTheFileOfTheirBytes)
{
    std::string whole;
    for (const std::string& piece : GetParam().pieces)
        whole += piece;
    const auto length = static_cast<LONG>(whole.size());
    const std::pair<StreamWriter::Kind, const char*> kinds[] = {
        {StreamWriter::Kind::Pipe, "pipe"}, {StreamWriter::Kind::Fifo, "FIFO"}, {StreamWriter::Kind::Socket, "socket"}};
    for (const auto& [kind, kindName] : kinds) {
        SCOPED_TRACE(kindName);
        StreamWriter stream(kind, fifoDir, GetParam().pieces, GetParam().pause);
        BPTR handle = IDOS->Open(stream.Path().c_str(), MODE_OLDFILE);
        ASSERT_NE(handle, 0);
        EXPECT_EQ(IDOS->GetFileSize(handle), length);
        std::string buffer(whole.size() + 1, '\0');
        EXPECT_EQ(IDOS->Read(handle, buffer.data(), length), length);
        buffer.resize(whole.size());
        EXPECT_TRUE(buffer == whole) << "the bytes read differ from the bytes written";
        EXPECT_EQ(IDOS->Read(handle, buffer.data(), 1), 0);
        EXPECT_EQ(IDOS->Close(handle), TRUE);
        EXPECT_TRUE(spoolDir.Empty());
    }
    EXPECT_TRUE(ProgramHoldings().empty());
    EXPECT_TRUE(host.breaches.empty());
}

INSTANTIATE_TEST_SUITE_P(Streams, StreamFiles,
                         ::testing::Values(StreamCase{"TwoLines", {"a\nb\n"}, 0ms}, StreamCase{"Empty", {}, 0ms},
                                           StreamCase{"TwoHundredThousandLines", {NumberedLines(200000)}, 0ms},
                                           StreamCase{"WriterThatPauses", {"apple\n", "banana\n", "cherry\n"}, 100ms}),
                         [](const ::testing::TestParamInfo<StreamCase>& param) {
                             return std::string(param.param.name);
                         });

struct DeviceCase {
    const char* name;
    const char* path;
    int64 size;
};

void PrintTo(const DeviceCase& device, std::ostream* out)
{
    *out << device.name;
}

class Devices : public StreamFilesTest, public ::testing::WithParamInterface<DeviceCase> {};

// /dev/null is an empty file. /dev/zero never ends: it is read only to the
// first byte that no Read could deliver, and is then a file too long to read.
TEST_P(Devices, EndAsFilesOfTheirSize)
{
    BPTR handle = IDOS->Open(GetParam().path, MODE_OLDFILE);
    ASSERT_NE(handle, 0);
    EXPECT_EQ(IDOS->GetFileSize(handle), GetParam().size);
    EXPECT_TRUE(spoolDir.Empty());
    char buffer[16] = {};
    EXPECT_EQ(IDOS->Read(handle, buffer, sizeof buffer), GetParam().size > kLongestReadable ? -1 : 0);
    EXPECT_EQ(IDOS->Close(handle), TRUE);
    EXPECT_TRUE(ProgramHoldings().empty());
    EXPECT_TRUE(host.breaches.empty());
}

INSTANTIATE_TEST_SUITE_P(Characters, Devices,
                         ::testing::Values(DeviceCase{"Null", "/dev/null", 0},
                                           DeviceCase{"Zero", "/dev/zero", kLongestReadable + 1}),
                         [](const ::testing::TestParamInfo<DeviceCase>& param) {
                             return std::string(param.param.name);
                         });

// Where no spool can be made the stream cannot be read, so it does not open.
TEST_F(StreamFilesTest, StreamWithoutASpoolDoesNotOpen)
{
    StreamWriter stream(StreamWriter::Kind::Pipe, fifoDir, {"a\n"});
    host.spoolDirectory = spoolDir.path + "/missing";
    EXPECT_EQ(IDOS->Open(stream.Path().c_str(), MODE_OLDFILE), 0);
    EXPECT_TRUE(ProgramHoldings().empty());
}

// A regular file is read where it lies: what is added after it was opened
// shows in its size.
TEST_F(StreamFilesTest, RegularFileIsNotSpooled)
{
    const std::string path = fifoDir.path + "/list";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "a\n", 2), 2);
    BPTR handle = IDOS->Open(path.c_str(), MODE_OLDFILE);
    ASSERT_NE(handle, 0);
    EXPECT_EQ(IDOS->GetFileSize(handle), 2);
    ASSERT_EQ(::write(fd, "b\n", 2), 2);
    EXPECT_EQ(IDOS->GetFileSize(handle), 4);
    ::close(fd);
    IDOS->Close(handle);
}

}  // namespace
}  // namespace zp::test
