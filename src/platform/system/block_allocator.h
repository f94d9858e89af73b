// Where memory blocks come from. Everything above it sees only these two
// calls, so the allocator can be replaced without touching the rest.
#pragma once

#include <cstddef>

namespace zp {

class BlockAllocator {
public:
    virtual ~BlockAllocator() = default;
    // A block of at least size bytes, or null.
    virtual void* Allocate(std::size_t size) = 0;
    virtual void Release(void* block, std::size_t size) = 0;
};

BlockAllocator& SystemAllocator();

}  // namespace zp
