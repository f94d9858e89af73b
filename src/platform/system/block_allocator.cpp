#include "block_allocator.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
// GCC defines the macro above, while Clang answers through __has_feature. That test has an #if of
// its own because a preprocessor without __has_feature could not parse the expression.
#define ZP_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZP_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef ZP_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace zp {

namespace {

// Regions are aligned to their size, so a block's region is found from
// its address alone; each region is cut into slabs of one size class. A
// region is small beside a large list, so that little of the last one
// made (and of the one made ahead of it) goes unused.
constexpr std::size_t regionShift = 20;
constexpr std::size_t regionBytes = std::size_t{1} << regionShift;

// Classes step by 2 bytes up to 128, then by an eighth of each power of
// two, so that no block wastes more than an eighth of its size, and a
// short text costs its bytes and at most one more. Slots lie at multiples
// of their size from a slab's start, so a block is aligned for any object
// of its size: to the largest power of two that divides it.
constexpr std::size_t largestSmall = 4096;
constexpr std::size_t smallStep = 2;
constexpr std::size_t finestClasses = 128 / smallStep;
constexpr std::size_t classCount = finestClasses + 5 * 8;

std::size_t ClassIndex(std::size_t size)
{
    if (size <= 128)
        return (size + smallStep - 1) / smallStep - 1;
    const auto power = static_cast<std::size_t>(std::bit_width(size - 1));  // 2^(power-1) < size <= 2^power
    const std::size_t step = std::size_t{1} << (power - 4);
    const std::size_t eighth = (size + step - 1) / step - 8;
    return finestClasses + (power - 8) * 8 + eighth - 1;
}

std::size_t ClassSize(std::size_t index)
{
    if (index < finestClasses)
        return (index + 1) * smallStep;
    const std::size_t step = std::size_t{1} << ((index - finestClasses) / 8 + 4);
    return (8 + (index - finestClasses) % 8 + 1) * step;
}

// With the address sanitizer, memory not handed out (free slots, the
// slack behind a block, released blocks) is poisoned, so that the
// sanitizer still catches overruns and uses after release in the pool.
void Poison(const void* memory, std::size_t size)
{
#ifdef ZP_ADDRESS_SANITIZER
    __asan_poison_memory_region(memory, size);
#else
    (void)memory;
    (void)size;
#endif
}

void Unpoison(const void* memory, std::size_t size)
{
#ifdef ZP_ADDRESS_SANITIZER
    __asan_unpoison_memory_region(memory, size);
#else
    (void)memory;
    (void)size;
#endif
}

// mmap promises only page alignment, but any stretch of 8 MiB holds an aligned one of 4 MiB. If
// the mapping starts 1 MiB past a boundary, 3 MiB are cut off in front and 1 MiB behind. Returns
// null if the mapping fails.
std::byte* MapRegion()
{
    // Twice the size, then trimmed to the aligned part.
    void* raw =
        ::mmap(nullptr, 2 * regionBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + regionBytes - 1) & ~(regionBytes - 1);
    if (aligned > start)
        ::munmap(raw, aligned - start);
    const std::uintptr_t end = start + 2 * regionBytes;
    if (end > aligned + regionBytes)
        ::munmap(reinterpret_cast<void*>(aligned + regionBytes), end - (aligned + regionBytes));
    return reinterpret_cast<std::byte*>(aligned);
}

}  // namespace

struct BlockAllocator::Slab {
    std::byte* base = nullptr;
    SlabView view;  // slotSize 0 while the slab belongs to no class
    std::unique_ptr<std::uint8_t[]> marks;
    // Slots given back and not yet handed out again; none of them lies
    // below scanFrom.
    std::size_t recycled = 0;
    std::size_t scanFrom = 0;
};

struct BlockAllocator::Region {
    static constexpr std::size_t slabCount = regionBytes / slabBytes;

    explicit Region(std::byte* memory) : base(memory)
    {
        for (std::size_t i = 0; i < slabCount; ++i)
            slabs[i].base = base + i * slabBytes;
    }

    std::byte* base;
    std::array<Slab, slabCount> slabs;
    std::size_t slabsUsed = 0;
};

struct BlockAllocator::SizeClass {
    std::vector<Slab*> recycling;  // slabs with recycled slots, the last one used first
    Slab* filling = nullptr;       // the slab whose untouched slots come next
    // The first slot of filling never handed out. The slots from here on are marked freeSlot too,
    // though they are not counted as recycled.
    std::size_t next = 0;
};

BlockAllocator::BlockAllocator() : classes_(classCount)
{
    static_assert((waitingBlocks & (waitingBlocks - 1)) == 0, "the ring wraps by a mask");
}

BlockAllocator::~BlockAllocator()
{
    ReleaseAll();
}

// Masking off the low 22 bits gives the region's base, and the bits from 16 up the slab within it.
// The last region is tried before the binary search. Null means the address lies in no region; a
// slab returned may still belong to no class.
BlockAllocator::Slab* BlockAllocator::SlabOf(std::uintptr_t address)
{
    const std::uintptr_t base = address & ~(regionBytes - 1);
    Region* region = lastRegion_;
    if (region == nullptr || reinterpret_cast<std::uintptr_t>(region->base) != base) {
        auto found = std::lower_bound(regionsByBase_.begin(), regionsByBase_.end(), base,
                                      [](const Region* each, std::uintptr_t wanted) {
                                          return reinterpret_cast<std::uintptr_t>(each->base) < wanted;
                                      });
        if (found == regionsByBase_.end() || reinterpret_cast<std::uintptr_t>((*found)->base) != base)
            return nullptr;
        region = lastRegion_ = *found;
    }
    return &region->slabs[(address - base) >> slabShift];
}

// A block outside the slabs looked at last; its slab becomes the first
// of them.
BlockAllocator::Slot BlockAllocator::FindAfresh(const void* block)
{
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    Slab* slab = SlabOf(address);
    if (slab == nullptr || slab->view.slotSize == 0)
        return {};
    std::size_t index = 0;
    if (!slab->view.LiveSlotAt(address - slab->view.base, index))
        return {};
    if (recent_[0].slab != slab) {
        recent_[1] = recent_[0];
        recent_[0] = slab->view;
    }
    return Slot{slab, index};
}

// A program that fills a second region is likely to fill many.
std::byte* BlockAllocator::NextRegion()
{
    std::byte* memory = nullptr;
    // The first region is always mapped directly. If the reserve has nothing to give, the region
    // is mapped here after all.
    if (prepareAhead_ && !regions_.empty()) {
        if (!reserve_)
            reserve_ = std::make_unique<RegionReserve>(MapRegion, regionBytes);
        memory = reserve_->Take();
    }
    return memory != nullptr ? memory : MapRegion();
}

BlockAllocator::Slab* BlockAllocator::NewSlab(std::size_t sizeClass)
{
    if (regions_.empty() || regions_.back()->slabsUsed == Region::slabCount) {
        std::byte* memory = NextRegion();
        if (memory == nullptr)
            return nullptr;
        Poison(memory, regionBytes);
        regions_.push_back(std::make_unique<Region>(memory));
        Region* region = regions_.back().get();
        regionsByBase_.insert(std::upper_bound(regionsByBase_.begin(), regionsByBase_.end(), region,
                                               [](const Region* a, const Region* b) { return a->base < b->base; }),
                              region);
    }
    Region& region = *regions_.back();
    Slab& slab = region.slabs[region.slabsUsed++];
    slab.view.slotSize = ClassSize(sizeClass);
    slab.view.reciprocal = ((std::size_t{1} << 32) + slab.view.slotSize - 1) / slab.view.slotSize;
    slab.view.slots = slabBytes / slab.view.slotSize;
    slab.marks = std::make_unique<std::uint8_t[]>(slab.view.slots);
    std::memset(slab.marks.get(), freeSlot, slab.view.slots);
    slab.view.base = reinterpret_cast<std::uintptr_t>(slab.base);
    slab.view.marks = slab.marks.get();
    slab.view.slab = &slab;
    return &slab;
}

BlockAllocator::Slot BlockAllocator::AllocateSmall(std::size_t sizeClass)
{
    SizeClass& sc = classes_[sizeClass];
    if (!sc.recycling.empty()) {
        Slab* slab = sc.recycling.back();
        // Untouched slots of the filling slab are free too, but not recycled.
        const std::size_t end = slab == sc.filling ? sc.next : slab->view.slots;
        const auto* found = static_cast<const std::uint8_t*>(
            std::memchr(slab->marks.get() + slab->scanFrom, freeSlot, end - slab->scanFrom));
        const auto index = static_cast<std::size_t>(found - slab->marks.get());
        slab->scanFrom = index + 1;
        if (--slab->recycled == 0)
            sc.recycling.pop_back();
        return Slot{slab, index};
    }
    if (sc.filling == nullptr || sc.next == sc.filling->view.slots) {
        sc.filling = NewSlab(sizeClass);
        sc.next = 0;
        if (sc.filling == nullptr)
            return {};
    }
    return Slot{sc.filling, sc.next++};
}

void* BlockAllocator::Allocate(std::size_t size)
{
    if (size == 0)
        size = 1;
    if (size > largestSmall) {
        void* block = std::malloc(size);
        if (block != nullptr)
            large_[block] = LargeBlock{size, 0};
        return block;
    }
    const Slot slot = AllocateSmall(ClassIndex(size));
    if (slot.slab == nullptr)
        return nullptr;
    void* block = slot.slab->base + slot.index * slot.slab->view.slotSize;
    Poison(block, slot.slab->view.slotSize);
    Unpoison(block, size);
    slot.slab->marks[slot.index] = 0;
    return block;
}

void BlockAllocator::ReleaseSlow(void* block)
{
    Waiting waiting{block, Find(block), 0};
    if (waiting.slot.slab != nullptr) {
        waiting.size = waiting.slot.slab->view.slotSize;
    } else if (auto found = large_.find(block); found != large_.end()) {
        waiting.size = found->second.size;
    } else {
        return;
    }
    Poison(block, waiting.size);
    if (holdBack_)
        HoldBack(waiting);
    else
        Recycle(waiting);
}

void BlockAllocator::HoldBack(const Waiting& waiting)
{
    if (waitingCount_ == waitingBlocks)
        RecycleOldest();
    waiting_[(waitingFirst_ + waitingCount_) & (waitingBlocks - 1)] = waiting;
    ++waitingCount_;
    waitingBytes_ += waiting.size;
    while (waitingBytes_ > waitingMostBytes)
        RecycleOldest();
}

void BlockAllocator::HoldBackReleases(bool hold)
{
    holdBack_ = hold;
    while (!hold && waitingCount_ > 0)
        RecycleOldest();
}

void BlockAllocator::PrepareRegionsAhead(bool prepare)
{
    prepareAhead_ = prepare;
    if (!prepare)
        reserve_.reset();
}

void BlockAllocator::RecycleSlot(void* block, Slot slot)
{
    Slab* slab = slot.slab;
    Poison(block, slab->view.slotSize);
    slab->marks[slot.index] = freeSlot;
    if (slab->recycled++ == 0)
        StartRecycling(slab, slot.index);
    else
        slab->scanFrom = std::min(slab->scanFrom, slot.index);
}

// The first slot of a slab given back makes the slab one to hand out from
// again; out of line, as it comes once a slab.
[[gnu::noinline]] void BlockAllocator::StartRecycling(Slab* slab, std::size_t index)
{
    classes_[ClassIndex(slab->view.slotSize)].recycling.push_back(slab);
    slab->scanFrom = index;
}

void BlockAllocator::Recycle(const Waiting& released)
{
    if (released.slot.slab != nullptr) {
        RecycleSlot(released.block, released.slot);
        return;
    }
    large_.erase(released.block);
    std::free(released.block);
}

// The ring must not be empty.
void BlockAllocator::RecycleOldest()
{
    const Waiting oldest = waiting_[waitingFirst_];
    waitingFirst_ = (waitingFirst_ + 1) & (waitingBlocks - 1);
    --waitingCount_;
    waitingBytes_ -= oldest.size;
    Recycle(oldest);
}

std::size_t BlockAllocator::Rounded(std::size_t size)
{
    if (size == 0)
        size = 1;
    return size > largestSmall ? size : ClassSize(ClassIndex(size));
}

std::size_t BlockAllocator::SizeOf(const void* block)
{
    if (Slot slot = Find(block); slot.slab != nullptr)
        return slot.slab->view.slotSize;
    auto found = large_.find(block);
    return found != large_.end() ? found->second.size : 0;
}

std::uint8_t* BlockAllocator::MarkSlow(const void* block)
{
    if (Slot slot = FindAfresh(block); slot.slab != nullptr)
        return &slot.slab->marks[slot.index];
    if (large_.empty())
        return nullptr;
    auto found = large_.find(block);
    return found != large_.end() ? &found->second.mark : nullptr;
}

void BlockAllocator::ForEachMarked(const std::function<void(const void* block, std::uint8_t mark)>& visit)
{
    for (const auto& region : regions_)
        for (std::size_t s = 0; s < region->slabsUsed; ++s) {
            const Slab& slab = region->slabs[s];
            for (std::size_t i = 0; i < slab.view.slots; ++i)
                if (slab.marks[i] != 0 && slab.marks[i] != freeSlot)
                    visit(slab.base + i * slab.view.slotSize, slab.marks[i]);
        }
    for (const auto& [block, record] : large_)
        if (record.mark != 0)
            visit(block, record.mark);
}

void BlockAllocator::ReleaseAll()
{
    reserve_.reset();
    for (const auto& region : regions_) {
        // A later mapping at the same address must not inherit the poison.
        Unpoison(region->base, regionBytes);
        ::munmap(region->base, regionBytes);
    }
    regions_.clear();
    regionsByBase_.clear();
    lastRegion_ = nullptr;
    recent_.fill(SlabView{});
    for (const auto& [block, record] : large_)
        std::free(const_cast<void*>(block));
    large_.clear();
    classes_.assign(classCount, SizeClass{});
    waiting_.fill(Waiting{});
    waitingFirst_ = 0;
    waitingCount_ = 0;
    waitingBytes_ = 0;
}

}  // namespace zp
