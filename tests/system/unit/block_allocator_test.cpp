// The block allocator on its own: sizes, alignment, telling its blocks
// from other addresses, the delay before released memory is reused, and
// reuse without it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/system/block_allocator.h"

namespace {

using zp::BlockAllocator;

TEST(BlockAllocator, EveryBlockHoldsItsSizeAlignedAndApartFromTheOthers)
{
    BlockAllocator allocator;
    std::vector<std::pair<std::uintptr_t, std::size_t>> held;
    // Sizes come in neighbours around powers of two, such as 7, 8, 9 and 4095, 4096, 4097, so that
    // a rounding that is off by one there shows.
    for (std::size_t size : {0u, 1u, 7u, 8u, 9u, 28u, 32u, 33u, 129u, 256u, 257u, 1000u, 4095u, 4096u, 4097u, 100000u,
                             (2u << 20) - 1, 2u << 20, (3u << 20) + 5}) {
        for (int copy = 0; copy < 3; ++copy) {
            void* block = allocator.Allocate(size);
            ASSERT_NE(block, nullptr) << size;
            const std::size_t room = allocator.SizeOf(block);
            EXPECT_GE(room, std::max<std::size_t>(size, 1)) << size;
            EXPECT_EQ(room, BlockAllocator::Rounded(size)) << size;
            // For 1000 the limit is 1000 + 125 + 8 = 1133. The fixed 8 is what leaves room for
            // sizes below 8, whose eighth rounds down to 0.
            EXPECT_LE(room, size + size / 8 + 8) << "no class wastes more than an eighth: " << size;
            if (size <= 128) {
                EXPECT_LE(room, std::max<std::size_t>(size, 1) + 1) << "a short block costs at most a byte more";
            }
            // Aligned for any object of its size, whose alignment divides it.
            const std::size_t alignment = size == 0 ? 1 : std::min<std::size_t>(size & (~size + 1), 16);
            // An object's size is a multiple of its alignment, so the lowest set bit of the size
            // is the strictest alignment it can need: 28 gives 4, 33 gives 1, and 4096 is capped
            // at 16. Size 0 has no set bit and takes 1, which also keeps the remainder here
            // defined.
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignment, 0u) << size;
            std::memset(block, 0xA5, std::max<std::size_t>(size, 1));
            held.emplace_back(reinterpret_cast<std::uintptr_t>(block), room);
        }
    }
    // Once sorted by address, comparing each block with the next is enough to show that no two
    // overlap. The end is taken from the room, so the unused tail of a block counts too.
    std::sort(held.begin(), held.end());
    for (std::size_t i = 1; i < held.size(); ++i)
        EXPECT_LE(held[i - 1].first + held[i - 1].second, held[i].first) << "blocks overlap";
}

TEST(BlockAllocator, OnlyBlocksHandedOutHaveAMark)
{
    BlockAllocator allocator;
    auto* small = static_cast<char*>(allocator.Allocate(40));
    auto* large = static_cast<char*>(allocator.Allocate(10000));
    int local = 0;
    ASSERT_NE(allocator.Mark(small), nullptr);
    ASSERT_NE(allocator.Mark(large), nullptr);
    EXPECT_EQ(*allocator.Mark(small), 0);
    *allocator.Mark(small) = 3;
    EXPECT_EQ(*allocator.Mark(small), 3);
    EXPECT_EQ(*allocator.Mark(large), 0) << "each block has a mark of its own";
    // None of these is the start of a block: two lie inside one, one is just past the 40 requested
    // bytes, one is on the stack and one is null. An address within a held block does not stand
    // for that block.
    for (const void* other :
         {static_cast<const void*>(small + 8), static_cast<const void*>(small + 40),
          static_cast<const void*>(large + 1), static_cast<const void*>(&local), static_cast<const void*>(nullptr)}) {
        EXPECT_EQ(allocator.Mark(other), nullptr);
        EXPECT_EQ(allocator.SizeOf(other), 0u);
    }
    // The walk passes over blocks whose mark is 0, so large is not visited although it is still
    // held.
    std::vector<const void*> marked;
    allocator.ForEachMarked([&marked](const void* block, std::uint8_t mark) {
        EXPECT_EQ(mark, 3);
        marked.push_back(block);
    });
    EXPECT_EQ(marked, std::vector<const void*>{small});
}

// A lookup remembers the slabs it looked at last; blocks of more slabs
// than that, asked for in turn, still each find their own mark and size.
TEST(BlockAllocator, BlocksOfManySlabsAskedForInTurnFindTheirOwnMarks)
{
    BlockAllocator allocator;
    // Without this a released block would keep its mark while it waits, and the null checks below
    // would fail.
    allocator.HoldBackReleases(false);
    constexpr std::size_t sizes[] = {24, 40, 200, 1000};
    std::vector<void*> blocks;
    for (int round = 0; round < 3; ++round)
        for (std::size_t size : sizes)
            blocks.push_back(allocator.Allocate(size));
    for (std::size_t i = 0; i < blocks.size(); ++i)
        *allocator.Mark(blocks[i]) = static_cast<std::uint8_t>(i + 1);
    // Block i has size sizes[i % 4], so the even indexes are those of 24 and 200 bytes: all blocks
    // of these two sizes go, while those of 40 and 1000 stay.
    for (std::size_t i = 0; i < blocks.size(); i += 2)
        allocator.Release(blocks[i]);
    // Neighbouring indexes differ in size, so each lookup asks for another size than the one
    // before. The second pass starts from what the first one left remembered.
    for (int pass = 0; pass < 2; ++pass)
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            const std::uint8_t* mark = allocator.Mark(blocks[i]);
            if (i % 2 == 0) {
                EXPECT_EQ(mark, nullptr) << "block " << i << " was released";
                EXPECT_EQ(allocator.SizeOf(blocks[i]), 0u) << i;
                continue;
            }
            ASSERT_NE(mark, nullptr) << i;
            EXPECT_EQ(*mark, i + 1) << "block " << i << " read another's mark";
            EXPECT_EQ(allocator.SizeOf(blocks[i]), BlockAllocator::Rounded(sizes[i % 4])) << i;
            EXPECT_EQ(allocator.Mark(static_cast<char*>(blocks[i]) + 2), nullptr) << "inside block " << i;
        }
}

TEST(BlockAllocator, ReleasedMemoryWaitsBeforeItIsReused)
{
    BlockAllocator allocator;
    void* first = allocator.Allocate(32);
    allocator.Release(first);
    EXPECT_NE(allocator.Mark(first), nullptr) << "a waiting block is still known";
    // The release above was the first, so these 255 bring the count to 256, and first has to wait
    // through all of them.
    for (int i = 0; i < 255; ++i) {
        void* block = allocator.Allocate(32);
        EXPECT_NE(block, first) << "reused after " << i << " later releases";
        allocator.Release(block);
    }
    // The 257th release pushes the first one out of the ring.
    void* last = allocator.Allocate(32);
    EXPECT_NE(last, first);
    allocator.Release(last);
    // The mark is checked before the next Allocate, which hands this same address out again.
    EXPECT_EQ(allocator.Mark(first), nullptr);
    EXPECT_EQ(allocator.Allocate(32), first) << "then its slot is the next one handed out";
}

TEST(BlockAllocator, WithoutHoldingBackEveryReleasedSlotIsReusedOnceAndLeftUnwritten)
{
    BlockAllocator allocator;
    allocator.HoldBackReleases(false);
    // Several slabs of one class, the last one still filling.
    std::vector<void*> blocks;
    for (int i = 0; i < 5000; ++i)
        blocks.push_back(allocator.Allocate(32));
    std::set<void*> released;
    // Indexes 0, 3, 6 and so on up to 4998: 1667 blocks are released, each filled first so that a
    // later write into it would show.
    for (std::size_t i = 0; i < blocks.size(); i += 3) {
        std::memset(blocks[i], 0x5A, 32);
        allocator.Release(blocks[i]);
        EXPECT_EQ(allocator.Mark(blocks[i]), nullptr) << "free at once";
        released.insert(blocks[i]);
    }
    std::set<void*> again;
    // As many requests as there were releases. Each address must be new to again and present in
    // released, so together they use up every released slot exactly once.
    for (std::size_t i = 0; i < released.size(); ++i) {
        auto* block = static_cast<unsigned char*>(allocator.Allocate(32));
        EXPECT_TRUE(again.insert(block).second) << "handed out twice";
        ASSERT_EQ(released.count(block), 1u) << "a released slot comes before an untouched one";
        EXPECT_TRUE(std::all_of(block, block + 32, [](unsigned char byte) { return byte == 0x5A; }))
            << "nothing was written into the released block";
    }
    // The released slots are in use again by now, so all 5000 original addresses are held and none
    // of them may be returned.
    const std::set<void*> live(blocks.begin(), blocks.end());
    for (int i = 0; i < 3000; ++i)
        EXPECT_EQ(live.count(allocator.Allocate(32)), 0u) << "then untouched slots, none of them held";
}

// Here the hold is switched off after the release, so the switch itself has to free the waiting
// block.
TEST(BlockAllocator, EndingTheHoldFreesWhatWaits)
{
    BlockAllocator allocator;
    void* first = allocator.Allocate(48);
    allocator.Release(first);
    ASSERT_NE(allocator.Mark(first), nullptr);
    allocator.HoldBackReleases(false);
    EXPECT_EQ(allocator.Mark(first), nullptr);
    EXPECT_EQ(allocator.Allocate(48), first);
}

TEST(BlockAllocator, ALargeReleaseGoesBackAtOnceAndReleaseAllForgetsEverything)
{
    BlockAllocator allocator;
    void* huge = allocator.Allocate(16u << 20);
    void* small = allocator.Allocate(16);
    // The allocator still holds releases back, as a new one does, yet this 16 MiB block does not
    // wait as a 32-byte one would.
    allocator.Release(huge);
    EXPECT_EQ(allocator.Mark(huge), nullptr) << "more than the waiting bytes allow";
    allocator.ReleaseAll();
    // small was not released by the test; ReleaseAll drops it all the same, and the allocator can
    // be used again, with marks that start at 0.
    EXPECT_EQ(allocator.Mark(small), nullptr);
    void* again = allocator.Allocate(16);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(*allocator.Mark(again), 0);
}

// Regions made ahead on another thread hold blocks as any other: a list
// that fills many regions keeps every block apart, marked and unwritten
// by anyone else, and everything goes back at the end.
TEST(BlockAllocator, RegionsMadeAheadHoldBlocksAsAnyOther)
{
    BlockAllocator allocator;
    allocator.PrepareRegionsAhead(true);
    std::vector<unsigned char*> blocks;
    constexpr std::size_t count = 400000;  // 16 MB of 40-byte blocks: several regions
    for (std::size_t i = 0; i < count; ++i) {
        auto* block = static_cast<unsigned char*>(allocator.Allocate(40));
        ASSERT_NE(block, nullptr);
        ASSERT_NE(allocator.Mark(block), nullptr);
        std::memset(block, static_cast<int>(i & 0xFF), 40);
        blocks.push_back(block);
    }
    // Checked only after every block was filled, so that a later block written over an earlier one
    // shows. The pattern repeats after 256 blocks, so two such blocks sharing memory would look
    // right here; the sorted distances below catch that.
    for (std::size_t i = 0; i < count; ++i)
        ASSERT_EQ(blocks[i][39], static_cast<unsigned char>(i & 0xFF)) << "block " << i << " was overwritten";
    std::vector<unsigned char*> sorted = blocks;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 1; i < sorted.size(); ++i)
        ASSERT_GE(sorted[i] - sorted[i - 1], 40) << "two blocks overlap";
    allocator.ReleaseAll();
    EXPECT_EQ(allocator.Mark(blocks.front()), nullptr);
    EXPECT_EQ(allocator.Mark(blocks.back()), nullptr);
}

}  // namespace
