#include "memory.h"

#include <charconv>
#include <cstring>
#include <string>

#include "block_allocator.h"
#include "host.h"
#include "journal.h"
#include "ledger.h"
#include "listbrowser_class.h"

namespace zp {

void ResetMemory()
{
    SystemAllocator().ReleaseAll();
}

namespace {

// A fresh block holds no promised content. Checked in full, it comes
// filled with this byte rather than the zeros of an untouched page, so
// that a byte the program leaves unwritten (a text's closing NUL, say)
// shows instead of happening to be right. A host that only counts its
// blocks is spared the cost.
constexpr unsigned char freshFill = 0xA5;

// The size reaches the host as decimal text, so a request for 4096 bytes is asked about as "4096".
bool Fails(ULONG size)
{
    char digits[16];
    const auto written = std::to_chars(digits, digits + sizeof digits, size);
    return CurrentHost().Fails(Acquisition::Memory,
                               std::string_view(digits, static_cast<std::size_t>(written.ptr - digits)));
}

[[gnu::noinline]] void JournalFreeVec(const void* block)
{
    journal::Call("FreeVec", journal::Handle(block));
}

// The browser may still read the text: report, and keep the block.
[[gnu::cold, gnu::noinline]] void KeepShownText(const void* block)
{
    ledger::Breach("a list browser still shows a freed list: FreeVec of the text " + journal::Handle(block));
    ledger::Reclaim(block);
}

}  // namespace

}  // namespace zp

APTR ExecIFace::AllocVecTagList(ULONG size, const struct TagItem* tags)
{
    using namespace zp;
    void* block = nullptr;
    if (!FullChecks() || !Fails(size)) {
        block = SystemAllocator().Allocate(size);
        if (block != nullptr) {
            ledger::EnterBlock(ledger::Kind::Mem, block, ledger::Duty::Release, size);
            if (FullChecks())
                std::memset(block, freshFill, size);
        }
    }
    if (journal::Active())
        journal::Call("AllocVecTags", std::to_string(size) + ", " + journal::Tags(tags), journal::Handle(block));
    return block;
}

void ExecIFace::FreeVec(APTR block)
{
    using namespace zp;
    if (journal::Active())
        JournalFreeVec(block);
    if (block == nullptr)
        return;
    if (TextShownByLiveBrowser(block)) {
        KeepShownText(block);
        return;
    }
    if (ledger::Release(ledger::Kind::Mem, block, "FreeVec"))
        SystemAllocator().Release(block);
}
