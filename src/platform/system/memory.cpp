#include "memory.h"

#include <deque>
#include <string>
#include <unordered_map>
#include <utility>

#include "block_allocator.h"
#include "host.h"
#include "journal.h"
#include "ledger.h"
#include "listbrowser_class.h"

namespace zp {

namespace {

// Freed blocks wait here a while before going back to the allocator, so
// that a stale pointer still names the block it came from rather than a
// new one at the same address.
constexpr std::size_t quarantineBlocks = 256;
constexpr std::size_t quarantineBytes = 8u << 20;

struct State {
    // The allocator must outlive the blocks this gives back when the
    // process ends.
    State() { SystemAllocator(); }
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() { ReleaseAll(); }

    void ReleaseAll()
    {
        for (auto& [block, size] : sizes)
            SystemAllocator().Release(block, size);
        sizes.clear();
        quarantine.clear();
        quarantined = 0;
    }

    std::unordered_map<void*, std::size_t> sizes;  // every block handed out and not given back
    std::deque<std::pair<void*, std::size_t>> quarantine;
    std::size_t quarantined = 0;
};

State& S()
{
    static State state;
    return state;
}

void GiveBack(void* block)
{
    State& s = S();
    auto found = s.sizes.find(block);
    if (found == s.sizes.end())
        return;
    s.quarantine.emplace_back(block, found->second);
    s.quarantined += found->second;
    while (s.quarantine.size() > quarantineBlocks || s.quarantined > quarantineBytes) {
        auto [oldest, size] = s.quarantine.front();
        s.quarantine.pop_front();
        s.quarantined -= size;
        s.sizes.erase(oldest);
        SystemAllocator().Release(oldest, size);
    }
}

}  // namespace

void ResetMemory()
{
    S().ReleaseAll();
}

}  // namespace zp

APTR ExecIFace::AllocVecTagList(ULONG size, const struct TagItem* tags)
{
    using namespace zp;
    void* block = nullptr;
    if (!CurrentHost().Fails(Acquisition::Memory, std::to_string(size))) {
        block = SystemAllocator().Allocate(size);
        if (block != nullptr) {
            S().sizes[block] = size;
            ledger::Enter(ledger::Kind::Mem, block, "AllocVecTags " + std::to_string(size) + " bytes",
                          ledger::Duty::Release);
        }
    }
    journal::Call("AllocVecTags", std::to_string(size) + ", " + journal::Tags(tags), journal::Handle(block));
    return block;
}

void ExecIFace::FreeVec(APTR block)
{
    using namespace zp;
    journal::Call("FreeVec", journal::Handle(block));
    if (block == nullptr)
        return;
    if (TextShownByLiveBrowser(block)) {
        // The browser may still read the text: report, and keep the block.
        ledger::Breach("a list browser still shows a freed list: FreeVec of the text " + journal::Handle(block));
        ledger::Reclaim(block);
        return;
    }
    if (ledger::Release(ledger::Kind::Mem, block, "FreeVec"))
        GiveBack(block);
}
