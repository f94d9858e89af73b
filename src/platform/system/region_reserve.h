// Keeps one region mapped and its pages faulted in ahead, on a thread of
// its own, so that the kernel zeroes the next region's pages on another
// core while the caller fills the one before it. The thread maps the
// region itself: a mapping made by the caller would wait for the pages
// being faulted in.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

namespace zp {

class RegionReserve {
public:
    using MapFunction = std::byte* (*)();

    // map makes a region of size bytes, or gives null.
    RegionReserve(MapFunction map, std::size_t size);
    // Unmaps a region still held.
    ~RegionReserve();
    RegionReserve(const RegionReserve&) = delete;
    RegionReserve& operator=(const RegionReserve&) = delete;

    // The region made ahead, or null while none is ready; either way the
    // next is made.
    std::byte* Take();

private:
    void Work();

    const MapFunction map_;
    const std::size_t size_;
    std::mutex lock_;
    std::condition_variable changed_;
    std::byte* ready_ = nullptr;
    bool wanted_ = false;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace zp
