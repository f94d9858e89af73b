#include "block_allocator.h"

#include <sys/mman.h>

#include <array>
#include <bit>
#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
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
// its address alone; each region is cut into slabs of one size class.
constexpr std::size_t regionShift = 22;
constexpr std::size_t regionBytes = std::size_t{1} << regionShift;
constexpr std::size_t slabShift = 16;
constexpr std::size_t slabBytes = std::size_t{1} << slabShift;
constexpr std::size_t slabsPerRegion = regionBytes / slabBytes;

// Classes step by 8 bytes up to 128, then by an eighth of each power of
// two, so that no block wastes more than an eighth of its size.
constexpr std::size_t largestSmall = 4096;
constexpr std::size_t classCount = 16 + 5 * 8;

constexpr std::uint8_t freeSlot = 0xFF;

// Released memory waits here before it is handed out again.
constexpr std::size_t quarantineBlocks = 256;
constexpr std::size_t quarantineBytes = 8u << 20;

std::size_t ClassIndex(std::size_t size)
{
    if (size <= 128)
        return (size + 7) / 8 - 1;
    const auto power = static_cast<std::size_t>(std::bit_width(size - 1));  // 2^(power-1) < size <= 2^power
    const std::size_t step = std::size_t{1} << (power - 4);
    const std::size_t eighth = (size + step - 1) / step - 8;
    return 16 + (power - 8) * 8 + eighth - 1;
}

std::size_t ClassSize(std::size_t index)
{
    if (index < 16)
        return (index + 1) * 8;
    const std::size_t step = std::size_t{1} << ((index - 16) / 8 + 4);
    return (8 + (index - 16) % 8 + 1) * step;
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

std::byte* MapRegion()
{
    // Twice the size, then trimmed to the aligned part.
    void* raw = ::mmap(nullptr, 2 * regionBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                       -1, 0);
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
    std::size_t slotSize = 0;  // 0 while the slab belongs to no class
    std::size_t slots = 0;
    std::unique_ptr<std::uint8_t[]> marks;
};

struct BlockAllocator::Region {
    explicit Region(std::byte* memory) : base(memory)
    {
        for (std::size_t i = 0; i < slabsPerRegion; ++i)
            slabs[i].base = base + i * slabBytes;
    }

    std::byte* base;
    std::array<Slab, slabsPerRegion> slabs;
    std::size_t slabsUsed = 0;
};

struct BlockAllocator::SizeClass {
    void* freeList = nullptr;  // recycled slots, linked through their first bytes
    Slab* filling = nullptr;   // the slab whose untouched slots come next
    std::size_t next = 0;
};

BlockAllocator::BlockAllocator() : classes_(classCount) {}

BlockAllocator::~BlockAllocator()
{
    ReleaseAll();
}

BlockAllocator::Slab* BlockAllocator::SlabOf(std::uintptr_t address)
{
    const std::uintptr_t base = address & ~(regionBytes - 1);
    Region* region = lastRegion_;
    if (region == nullptr || reinterpret_cast<std::uintptr_t>(region->base) != base) {
        auto found = regionsByBase_.find(base);
        if (found == regionsByBase_.end())
            return nullptr;
        region = lastRegion_ = found->second;
    }
    return &region->slabs[(address - base) >> slabShift];
}

BlockAllocator::Slot BlockAllocator::Find(const void* block)
{
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    Slab* slab = SlabOf(address);
    if (slab == nullptr || slab->slotSize == 0)
        return {};
    const std::uintptr_t offset = address - reinterpret_cast<std::uintptr_t>(slab->base);
    const std::size_t index = offset / slab->slotSize;
    if (offset % slab->slotSize != 0 || index >= slab->slots || slab->marks[index] == freeSlot)
        return {};
    return Slot{slab, index};
}

BlockAllocator::Slab* BlockAllocator::NewSlab(std::size_t sizeClass)
{
    if (regions_.empty() || regions_.back()->slabsUsed == slabsPerRegion) {
        std::byte* memory = MapRegion();
        if (memory == nullptr)
            return nullptr;
        Poison(memory, regionBytes);
        regions_.push_back(std::make_unique<Region>(memory));
        regionsByBase_[reinterpret_cast<std::uintptr_t>(memory)] = regions_.back().get();
    }
    Region& region = *regions_.back();
    Slab& slab = region.slabs[region.slabsUsed++];
    slab.slotSize = ClassSize(sizeClass);
    slab.slots = slabBytes / slab.slotSize;
    slab.marks = std::make_unique<std::uint8_t[]>(slab.slots);
    std::memset(slab.marks.get(), freeSlot, slab.slots);
    return &slab;
}

void* BlockAllocator::AllocateSmall(std::size_t sizeClass)
{
    SizeClass& sc = classes_[sizeClass];
    if (sc.freeList != nullptr) {
        void* block = sc.freeList;
        Unpoison(block, sizeof(void*));
        std::memcpy(&sc.freeList, block, sizeof(void*));
        return block;
    }
    if (sc.filling == nullptr || sc.next == sc.filling->slots) {
        sc.filling = NewSlab(sizeClass);
        sc.next = 0;
        if (sc.filling == nullptr)
            return nullptr;
    }
    return sc.filling->base + sc.next++ * sc.filling->slotSize;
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
    const std::size_t sizeClass = ClassIndex(size);
    void* block = AllocateSmall(sizeClass);
    if (block == nullptr)
        return nullptr;
    Poison(block, ClassSize(sizeClass));
    Unpoison(block, size);
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    Slab& slab = *SlabOf(address);
    slab.marks[(address - reinterpret_cast<std::uintptr_t>(slab.base)) / slab.slotSize] = 0;
    return block;
}

void BlockAllocator::Release(void* block)
{
    std::size_t size = 0;
    if (Slot slot = Find(block); slot.slab != nullptr) {
        size = slot.slab->slotSize;
    } else if (auto found = large_.find(block); found != large_.end()) {
        size = found->second.size;
    } else {
        return;
    }
    Poison(block, size);
    quarantine_.push_back(block);
    quarantinedBytes_ += size;
    while (quarantine_.size() > quarantineBlocks || quarantinedBytes_ > quarantineBytes) {
        void* oldest = quarantine_.front();
        quarantine_.pop_front();
        Recycle(oldest);
    }
}

void BlockAllocator::Recycle(void* block)
{
    if (Slot slot = Find(block); slot.slab != nullptr) {
        quarantinedBytes_ -= slot.slab->slotSize;
        slot.slab->marks[slot.index] = freeSlot;
        SizeClass& sc = classes_[ClassIndex(slot.slab->slotSize)];
        Unpoison(block, sizeof(void*));
        std::memcpy(block, &sc.freeList, sizeof(void*));
        Poison(block, sizeof(void*));
        sc.freeList = block;
        return;
    }
    auto found = large_.find(block);
    quarantinedBytes_ -= found->second.size;
    large_.erase(found);
    std::free(block);
}

std::size_t BlockAllocator::SizeOf(const void* block)
{
    if (Slot slot = Find(block); slot.slab != nullptr)
        return slot.slab->slotSize;
    auto found = large_.find(block);
    return found != large_.end() ? found->second.size : 0;
}

std::uint8_t* BlockAllocator::Mark(const void* block)
{
    if (Slot slot = Find(block); slot.slab != nullptr)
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
            for (std::size_t i = 0; i < slab.slots; ++i)
                if (slab.marks[i] != 0 && slab.marks[i] != freeSlot)
                    visit(slab.base + i * slab.slotSize, slab.marks[i]);
        }
    for (const auto& [block, record] : large_)
        if (record.mark != 0)
            visit(block, record.mark);
}

void BlockAllocator::ReleaseAll()
{
    for (const auto& region : regions_) {
        // A later mapping at the same address must not inherit the poison.
        Unpoison(region->base, regionBytes);
        ::munmap(region->base, regionBytes);
    }
    regions_.clear();
    regionsByBase_.clear();
    lastRegion_ = nullptr;
    for (const auto& [block, record] : large_)
        std::free(const_cast<void*>(block));
    large_.clear();
    classes_.assign(classCount, SizeClass{});
    quarantine_.clear();
    quarantinedBytes_ = 0;
}

BlockAllocator& SystemAllocator()
{
    static BlockAllocator allocator;
    return allocator;
}

}  // namespace zp
