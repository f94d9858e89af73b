/*
 * Tests a reserve that makes memory regions ahead on its own thread and hands them out through
 * Take, which returns null when none is ready. The map function is passed in, so one test uses
 * real mappings and the other a function that always fails and counts its calls.
 */
#include <gtest/gtest.h>

#include <sys/mman.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <thread>

#include "platform/system/region_reserve.h"

namespace {

constexpr std::size_t regionSize = std::size_t{1} << 20;

std::byte* MapOne()
{
    void* region = ::mmap(nullptr, regionSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // mmap reports failure with MAP_FAILED, which is not null, so it is turned into the null that
    // stands for no region.
    return region == MAP_FAILED ? nullptr : static_cast<std::byte*>(region);
}

// Atomic because the reserve's thread adds to it while the test reads it.
std::atomic<int> mapsTried{0};

std::byte* MapNone()
{
    ++mapsTried;
    return nullptr;
}

// Asks until a region is ready; the thread makes one within moments.
std::byte* TakeReady(zp::RegionReserve& reserve)
{
    // Gives up after 5000 pauses of a millisecond, so a reserve that never delivers fails the test
    // instead of hanging it.
    for (int tries = 0; tries < 5000; ++tries) {
        if (std::byte* region = reserve.Take())
            return region;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return nullptr;
}

TEST(RegionReserve, GivesRegionsMadeAheadZeroedAndWritable)
{
    zp::RegionReserve reserve(MapOne, regionSize);
    EXPECT_EQ(reserve.Take(), nullptr) << "nothing is made before it is first asked for";
    std::byte* first = TakeReady(reserve);
    ASSERT_NE(first, nullptr);
    std::byte* second = TakeReady(reserve);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // A region that was taken belongs to the caller, who unmaps it.
    for (std::byte* region : {first, second}) {
        EXPECT_EQ(region[0], std::byte{0});
        EXPECT_EQ(region[regionSize - 1], std::byte{0});
        region[regionSize - 1] = std::byte{1};
        ::munmap(region, regionSize);
    }
}

// A failed map is tried again only when a region is next asked for, not
// over and over on the reserve's thread.
TEST(RegionReserve, WhenNoRegionCanBeMadeNoneIsGiven)
{
    mapsTried = 0;
    constexpr int takes = 50;
    {
        zp::RegionReserve reserve(MapNone, regionSize);
        for (int i = 0; i < takes; ++i) {
            EXPECT_EQ(reserve.Take(), nullptr);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    EXPECT_GE(mapsTried, 1);
    // At most one attempt for each Take: 50 calls allow no more than 50 maps.
    EXPECT_LE(mapsTried, takes);
}

}  // namespace
