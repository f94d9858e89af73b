#include "block_allocator.h"

#include <cstdlib>

namespace zp {

namespace {

class HeapAllocator final : public BlockAllocator {
public:
    void* Allocate(std::size_t size) override { return std::malloc(size == 0 ? 1 : size); }
    void Release(void* block, std::size_t) override { std::free(block); }
};

}  // namespace

BlockAllocator& SystemAllocator()
{
    static HeapAllocator allocator;
    return allocator;
}

}  // namespace zp
