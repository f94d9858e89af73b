#include <gtest/gtest.h>

#include <sys/mman.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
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

// A map whose first call waits until the test lets it finish, and whose
// second asks the reserve, from inside the making, for a region it holds.
struct Making {
    template <typename Predicate>
    bool WaitUntil(Predicate done)
    {
        std::unique_lock<std::mutex> hold(lock);
        return changed.wait_for(hold, std::chrono::seconds(30), done);
    }
    void LetFirstFinish()
    {
        {
            std::lock_guard<std::mutex> hold(lock);
            firstMayFinish = true;
        }
        changed.notify_all();
    }

    std::mutex lock;
    std::condition_variable changed;
    int started = 0;
    bool firstMayFinish = false;
    bool secondLooked = false;
    bool heldOneWhileMaking = false;
    zp::RegionReserve* reserve = nullptr;
};

Making* making = nullptr;

std::byte* MapAndLook()
{
    std::unique_lock<std::mutex> hold(making->lock);
    const int call = ++making->started;
    making->changed.notify_all();
    making->changed.wait(hold, [] { return making->firstMayFinish; });
    hold.unlock();
    if (call == 2) {
        std::byte* held = making->reserve->Take();
        if (held != nullptr)
            ::munmap(held, regionSize);
        hold.lock();
        making->heldOneWhileMaking = held != nullptr;
        making->secondLooked = true;
        making->changed.notify_all();
    }
    return MapOne();
}

// One region is held and no more: a Take that comes while the first is
// being made has the second made only once the first is taken. A second
// made while the first is held would take its place, and the first would
// be neither handed out nor unmapped.
TEST(RegionReserve, MakesNoRegionWhileItHoldsOne)
{
    Making state;
    making = &state;
    zp::RegionReserve reserve(MapAndLook, regionSize);
    state.reserve = &reserve;
    // However the case ends, the reserve's thread is not left waiting.
    struct Release {
        Making& state;
        ~Release() { state.LetFirstFinish(); }
    } release{state};

    EXPECT_EQ(reserve.Take(), nullptr);
    ASSERT_TRUE(state.WaitUntil([&] { return state.started == 1; }));
    EXPECT_EQ(reserve.Take(), nullptr) << "asked again while the first is being made";
    state.LetFirstFinish();
    std::byte* first = TakeReady(reserve);
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(state.WaitUntil([&] { return state.secondLooked; })) << "the next region is made once one is taken";
    EXPECT_FALSE(state.heldOneWhileMaking);
    ::munmap(first, regionSize);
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
