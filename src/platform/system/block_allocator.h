// Where memory blocks and list browser nodes come from. Small blocks are
// carved by size class from large regions, so that a block costs its size
// rounded up to its class (an even number of bytes, for a short one) and
// one byte of bookkeeping; larger ones come from the heap one by one. The
// allocator tells its own blocks from any other address, and keeps one
// byte per block, its mark, for the ledger. A released slot is found again
// through its mark, so that nothing is ever written into a block that was
// given back.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "region_reserve.h"

namespace zp {

class BlockAllocator {
public:
    BlockAllocator();
    ~BlockAllocator();
    BlockAllocator(const BlockAllocator&) = delete;
    BlockAllocator& operator=(const BlockAllocator&) = delete;

    // A block of at least size bytes with a mark of 0, or null.
    void* Allocate(std::size_t size);
    // Gives a block back. While releases are held back, its memory waits
    // behind later releases before it is handed out again, so that a stale
    // pointer still names the block it came from rather than a new one at
    // the same address; until then the block keeps its mark. Otherwise its
    // slot is free at once. Inline, as Mark is.
    void Release(void* block);
    // Held back unless told otherwise; ending the hold frees what waits.
    void HoldBackReleases(bool hold);
    // Whether, once a second region is needed, the next one is made and
    // faulted in ahead on a thread of its own; off unless told otherwise.
    void PrepareRegionsAhead(bool prepare);

    // The bytes a block of size bytes will be able to hold.
    static std::size_t Rounded(std::size_t size);
    // The bytes a block handed out may hold; 0 for any other address.
    std::size_t SizeOf(const void* block);
    // The mark of a block handed out, or null for any other address.
    // Inline: asked several times of every block, mostly of a slab asked
    // of just before.
    std::uint8_t* Mark(const void* block);
    // Every block handed out with a mark other than 0, in no fixed order.
    void ForEachMarked(const std::function<void(const void* block, std::uint8_t mark)>& visit);

    // Takes back every block, whatever its state.
    void ReleaseAll();

private:
    struct Slab;
    struct Region;
    struct SizeClass;
    struct LargeBlock {
        std::size_t size;
        std::uint8_t mark;
    };

    struct Slot {
        Slab* slab = nullptr;
        std::size_t index = 0;
    };

    static constexpr std::size_t slabShift = 16;
    static constexpr std::size_t slabBytes = std::size_t{1} << slabShift;
    static constexpr std::uint8_t freeSlot = 0xFF;

    // What finding a block's slot needs of a slab, for the slabs looked
    // at last: a list's texts and nodes come from two slabs at a time.
    struct SlabView {
        // The slot of an offset, by a multiplication: exact for any offset
        // in a slab and any slot size of a class, both being below 2^16.
        std::size_t SlotOf(std::size_t offset) const { return (offset * reciprocal) >> 32; }
        // Whether a live block starts at the offset, and its slot.
        bool LiveSlotAt(std::size_t offset, std::size_t& index) const
        {
            index = SlotOf(offset);
            return index * slotSize == offset && index < slots && marks[index] != freeSlot;
        }

        std::uintptr_t base = 0;
        std::size_t slotSize = 0;
        std::size_t reciprocal = 0;
        std::size_t slots = 0;  // 0 for a view of no slab
        std::uint8_t* marks = nullptr;
        Slab* slab = nullptr;
    };

    // A released block waiting to be reused; a large one has no slot.
    struct Waiting {
        void* block = nullptr;
        Slot slot;
        std::size_t size = 0;
    };

    // The view of the two that holds a live block, and its slot; null
    // when neither does.
    const SlabView* RecentView(const void* block, std::size_t& index) const;
    Slab* SlabOf(std::uintptr_t address);
    Slot Find(const void* block);
    Slot FindAfresh(const void* block);
    std::uint8_t* MarkSlow(const void* block);
    void ReleaseSlow(void* block);
    std::byte* NextRegion();
    Slab* NewSlab(std::size_t sizeClass);
    Slot AllocateSmall(std::size_t sizeClass);
    void HoldBack(const Waiting& waiting);
    void RecycleSlot(void* block, Slot slot);
    void StartRecycling(Slab* slab, std::size_t index);
    void Recycle(const Waiting& released);
    void RecycleOldest();

    std::vector<std::unique_ptr<Region>> regions_;  // in the order they were mapped
    std::vector<Region*> regionsByBase_;            // sorted by address, searched by halves
    Region* lastRegion_ = nullptr;                  // blocks are mostly looked at in the order they were made
    std::array<SlabView, 2> recent_{};              // the last slab looked at first
    bool prepareAhead_ = false;
    std::unique_ptr<RegionReserve> reserve_;  // made with the second region
    std::vector<SizeClass> classes_;
    std::unordered_map<const void*, LargeBlock> large_;
    bool holdBack_ = true;
    // Held-back memory waits here before it is handed out again: the last
    // so many blocks, and no more than so many bytes.
    static constexpr std::size_t waitingBlocks = 256;
    static constexpr std::size_t waitingMostBytes = 8u << 20;
    std::array<Waiting, waitingBlocks> waiting_{};  // a ring, oldest at waitingFirst_
    std::size_t waitingFirst_ = 0;
    std::size_t waitingCount_ = 0;
    std::size_t waitingBytes_ = 0;
};

inline const BlockAllocator::SlabView* BlockAllocator::RecentView(const void* block, std::size_t& index) const
{
    const auto address = reinterpret_cast<std::uintptr_t>(block);
    for (const SlabView& view : recent_) {
        const std::uintptr_t offset = address - view.base;
        if (offset < slabBytes)
            return view.LiveSlotAt(offset, index) ? &view : nullptr;
    }
    return nullptr;
}

inline BlockAllocator::Slot BlockAllocator::Find(const void* block)
{
    std::size_t index = 0;
    if (const SlabView* view = RecentView(block, index))
        return Slot{view->slab, index};
    return FindAfresh(block);
}

inline std::uint8_t* BlockAllocator::Mark(const void* block)
{
    std::size_t index = 0;
    if (const SlabView* view = RecentView(block, index))
        return &view->marks[index];
    return MarkSlow(block);
}

inline void BlockAllocator::Release(void* block)
{
    std::size_t index = 0;
    if (const SlabView* view = RecentView(block, index); view != nullptr && !holdBack_)
        RecycleSlot(block, Slot{view->slab, index});
    else
        ReleaseSlow(block);
}

// Inline: the model asks for it several times on every block.
inline BlockAllocator& SystemAllocator()
{
    static BlockAllocator allocator;
    return allocator;
}

}  // namespace zp
