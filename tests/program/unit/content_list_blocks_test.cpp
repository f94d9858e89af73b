// CreateContentList and FreeContentList in-process: the exact bytes of
// each entry's text block, and that freeing gives back every block and
// node exactly once.
#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "content_list.h"
#include "platform/intuition.h"
#include "sim_system.h"

namespace zptest {
namespace {

// The entries of a list: each text block read over the size it must have.
std::vector<std::string> Blocks(struct List* list, const std::vector<std::string>& expected)
{
    std::vector<std::string> blocks;
    std::size_t index = 0;
    // An Exec list ends in a tail node whose ln_Succ is null, so an empty list stops the loop at
    // once, and the head pointer needs no null test.
    for (struct Node* node = list->lh_Head; node->ln_Succ != nullptr; node = node->ln_Succ, ++index) {
        STRPTR text = nullptr;
        IListBrowser->GetListBrowserNodeAttrs(node, LBNCA_Text, &text, TAG_END);
        if (text == nullptr) {
            // A placeholder keeps later entries at their expected index and makes the comparison
            // fail visibly.
            blocks.push_back("<no text>");
            continue;
        }
        // strlen would stop at a zero inside the line, so the size comes from the expected block.
        // Entries beyond the expected ones have no such size and fall back to their visible text
        // plus terminator.
        const std::size_t size = index < expected.size() ? expected[index].size() : std::strlen(text) + 1;
        blocks.emplace_back(text, size);
    }
    return blocks;
}

std::string Block(const char* bytes, std::size_t size)
{
    // The explicit size keeps zeros inside the text and can take in the literal's own terminator:
    // Block("apple", 6) is five letters and a zero.
    return std::string(bytes, size);
}

struct FileCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> blocks;  // each text block, terminator included
};

void PrintTo(const FileCase& file, std::ostream* out)
{
    *out << file.name;
}

class ContentListBlocks : public SimSystem, public ::testing::WithParamInterface<FileCase> {};

TEST_P(ContentListBlocks, HoldTheLineAndZeros)
{
    const FileCase& file = GetParam();
    const std::string path = dir.Write("list", file.bytes);
    struct List* list = CreateContentList(path.c_str());
    ASSERT_NE(list, nullptr);
    // Blocks uses the expected list for sizes too, so the comparison covers the bytes behind each
    // terminator as well as the number of entries.
    EXPECT_EQ(Blocks(list, file.blocks), file.blocks);
    FreeContentList(list);
    // The header is read after the call, so it must outlive the freeing of its entries. In an
    // empty list the head points at the tail, which has no successor.
    EXPECT_EQ(list->lh_Head->ln_Succ, nullptr) << "the header is left empty";
}

// A line becomes an entry when its newline is read, so "banana" without one is dropped. The block
// is as long as the line with its newline, whose place the terminator takes. After a zero in the
// line the rest is zeros: the 8 bytes of "ba", zero, "nana", newline give "ba" and six zeros.
INSTANTIATE_TEST_SUITE_P(
    ContentList, ContentListBlocks,
    ::testing::Values(FileCase{"ThreeLines", "apple\nbanana\ncherry\n",
                               {Block("apple", 6), Block("banana", 7), Block("cherry", 7)}},
                      FileCase{"UnterminatedLastLine", "apple\nbanana", {Block("apple", 6)}},
                      FileCase{"NoNewlineAtAll", "banana", {}},
                      FileCase{"EmptyLines", "\n\n", {Block("", 1), Block("", 1)}},
                      FileCase{"CarriageReturn", "kiwi\r\n", {Block("kiwi\r", 6)}},
                      FileCase{"NulInLine", std::string("ba\0nana\n", 8), {Block("ba\0\0\0\0\0\0", 8)}},
                      FileCase{"NulFirst", std::string("\0x\n", 3), {Block("\0\0\0", 3)}}),
    [](const ::testing::TestParamInfo<FileCase>& param) { return std::string(param.param.name); });

class ContentList : public SimSystem {};

TEST_F(ContentList, NoNameGivesNoListAndNoMessage)
{
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(CreateContentList(nullptr), nullptr);
    EXPECT_EQ(CreateContentList(""), nullptr);
    fflush(stdout);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    // Null and the empty name must both be turned away before the file system is asked.
    EXPECT_EQ(Journal().find("Open("), std::string::npos) << Journal();
}

TEST_F(ContentList, MissingFileIsReported)
{
    const std::string path = dir.Path() + "/none";
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(CreateContentList(path.c_str()), nullptr);
    fflush(stdout);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Zarnopicker ERROR: Can't open file " + path + "\n");
}

TEST_F(ContentList, EmptyFileGivesNoListAndNoMessage)
{
    const std::string path = dir.Write("empty", "");
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(CreateContentList(path.c_str()), nullptr);
    fflush(stdout);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    // The file did open, so this way out has to close it although there is no list to return.
    EXPECT_NE(Journal().find("Close("), std::string::npos) << "the file is closed\n" << Journal();
}

TEST_F(ContentList, FreeingNothingDoesNothing)
{
    FreeContentList(nullptr);
    EXPECT_EQ(Journal().find("RemHead"), std::string::npos) << Journal();
}

// A list made without entries is freed without releasing anything.
TEST_F(ContentList, EmptyListIsFreedWithoutReleases)
{
    // Unlike the empty file, a file with bytes but no newline gives a list, just one without
    // entries.
    const std::string path = dir.Write("list", "no newline");
    struct List* list = CreateContentList(path.c_str());
    ASSERT_NE(list, nullptr);
    FreeContentList(list);
    const std::string journal = Journal();
    EXPECT_EQ(journal.find("FreeListBrowserNode"), std::string::npos) << journal;
    // The search begins at the first RemHead, where freeing starts, so that a FreeVec made while
    // the list was built does not count.
    EXPECT_EQ(journal.find("FreeVec", journal.find("RemHead")), std::string::npos) << journal;
}

}  // namespace
}  // namespace zptest
