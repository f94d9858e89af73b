#include "region_reserve.h"

#include <sys/mman.h>

#include <utility>

namespace zp {

RegionReserve::RegionReserve(MapFunction map, std::size_t size) : map_(map), size_(size)
{
}

RegionReserve::~RegionReserve()
{
    {
        std::lock_guard<std::mutex> hold(lock_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable())
        worker_.join();
    if (ready_ != nullptr)
        ::munmap(ready_, size_);
}

std::byte* RegionReserve::Take()
{
    std::byte* region = nullptr;
    {
        std::lock_guard<std::mutex> hold(lock_);
        region = std::exchange(ready_, nullptr);
        wanted_ = true;
        if (!worker_.joinable())
            worker_ = std::thread(&RegionReserve::Work, this);
    }
    changed_.notify_all();
    return region;
}

void RegionReserve::Work()
{
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        // One region is kept ready and no more: a Take that comes while one
        // is being made has the next one made only once that one is taken.
        changed_.wait(hold, [this] { return stopping_ || (wanted_ && ready_ == nullptr); });
        if (stopping_)
            return;
        wanted_ = false;
        hold.unlock();
        std::byte* region = map_();
        // A kernel without this advice leaves the pages to be faulted in
        // as they are filled.
        if (region != nullptr)
            ::madvise(region, size_, MADV_POPULATE_WRITE);
        hold.lock();
        // Only this thread fills the reserve, so it is still empty; a region
        // made as the reserve stops is unmapped with it.
        ready_ = region;
    }
}

}  // namespace zp
