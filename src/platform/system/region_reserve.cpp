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
        changed_.wait(hold, [this] { return stopping_ || wanted_; });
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
        if (stopping_ || ready_ != nullptr) {
            if (region != nullptr)
                ::munmap(region, size_);
            continue;
        }
        ready_ = region;
    }
}

}  // namespace zp
