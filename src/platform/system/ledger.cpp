#include "ledger.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>

#include "block_allocator.h"
#include "host.h"

namespace zp::ledger {

namespace {

struct Entry {
    Kind kind;
    Duty duty;
    bool live;
    Holder holder;
    std::uint32_t number;
    std::uint64_t order;
    std::uint32_t size;  // of a memory block
    std::string what;    // empty for a block: described from its kind, duty and size
};

// The mark of a block entered without a record: its kind, whether it is
// live, and whether the program owes its release.
constexpr std::uint8_t markMem = 0x1;
constexpr std::uint8_t markNode = 0x2;
constexpr std::uint8_t markKinds = markMem | markNode;
constexpr std::uint8_t markLive = 0x4;
constexpr std::uint8_t markOwed = 0x8;

constexpr std::uint8_t KindMark(Kind kind)
{
    return kind == Kind::Mem ? markMem : markNode;
}

constexpr std::size_t kindCount = static_cast<std::size_t>(Kind::Menu) + 1;

struct State {
    // The allocator keeps the marks, so it must outlive the ledger. Out
    // of line, so that the guard of the ledger's first use stays small
    // where every block asks.
    [[gnu::noinline]] State() { SystemAllocator(); }

    std::unordered_map<const void*, Entry> entries;
    std::size_t blockEntries = 0;  // entries of allocator blocks among them
    // The entry found last: interfaces are asked for on every call.
    const void* lastKey = nullptr;
    Entry* lastEntry = nullptr;
    bool anyMarked = false;
    // Blocks entered without a record that are live and owed, by kind:
    // all a host that does not check in full needs at the end.
    std::array<std::size_t, kindCount> markedOwed{};
    std::array<std::uint32_t, kindCount> counters{};
    std::uint64_t order = 0;
};

// Asked on every block, so the call is kept to the test of its guard.
[[gnu::always_inline]] inline State& LedgerBook()
{
    static State state;
    return state;
}

bool IsBlock(Kind kind)
{
    return kind == Kind::Mem || kind == Kind::Node;
}

const char* KindName(Kind kind)
{
    switch (kind) {
    case Kind::Library: return "library";
    case Kind::Interface: return "interface";
    case Kind::Catalog: return "catalog";
    case Kind::Port: return "port";
    case Kind::List: return "list";
    case Kind::Mem: return "mem";
    case Kind::Node: return "node";
    case Kind::Object: return "object";
    case Kind::Window: return "window";
    case Kind::Screen: return "screen";
    case Kind::File: return "file";
    case Kind::App: return "app";
    case Kind::Msg: return "msg";
    case Kind::Class: return "class";
    case Kind::ClassLibrary: return "classlibrary";
    case Kind::ClassInterface: return "classinterface";
    case Kind::Lock: return "lock";
    case Kind::Menu: return "menustrip";
    }
    return "thing";
}

// An entry wherever it is kept: in the map, or in a block's mark.
class Ref {
public:
    Ref() = default;
    explicit Ref(Entry* entry) : entry_(entry) {}
    explicit Ref(std::uint8_t* mark) : mark_(mark) {}

    explicit operator bool() const { return entry_ != nullptr || mark_ != nullptr; }
    Kind GetKind() const
    {
        if (entry_ != nullptr)
            return entry_->kind;
        return (*mark_ & markKinds) == markMem ? Kind::Mem : Kind::Node;
    }
    Duty GetDuty() const
    {
        if (entry_ != nullptr)
            return entry_->duty;
        return (*mark_ & markOwed) != 0 ? Duty::Release : Duty::None;
    }
    bool Live() const { return entry_ != nullptr ? entry_->live : (*mark_ & markLive) != 0; }
    void Strike()
    {
        if (entry_ != nullptr) {
            entry_->live = false;
            return;
        }
        if ((*mark_ & (markLive | markOwed)) == (markLive | markOwed))
            --LedgerBook().markedOwed[static_cast<std::size_t>(GetKind())];
        *mark_ = static_cast<std::uint8_t>(*mark_ & ~markLive);
    }

    std::string Handle() const
    {
        std::string handle = KindName(GetKind());
        if (entry_ != nullptr) {
            handle += '#';
            handle += std::to_string(entry_->number);
        }
        return handle;
    }

    std::string What() const
    {
        if (entry_ != nullptr && !entry_->what.empty())
            return entry_->what;
        if (GetKind() == Kind::Node)
            return GetDuty() == Duty::Release ? "list browser node" : "node without text";
        if (entry_ != nullptr)
            return "AllocVecTags " + std::to_string(entry_->size) + " bytes";
        return "AllocVecTags block";
    }

private:
    Entry* entry_ = nullptr;
    std::uint8_t* mark_ = nullptr;
};

// The entry of key, looked for in the map unless it can only be a block
// entered without a record, and in the allocator's marks when it may be
// a block.
Ref Find(const void* key, bool maybeOther, bool maybeBlock)
{
    State& s = LedgerBook();
    if (maybeOther || s.blockEntries > 0) {
        if (key == s.lastKey)
            return Ref(s.lastEntry);
        auto found = s.entries.find(key);
        if (found != s.entries.end()) {
            s.lastKey = key;
            s.lastEntry = &found->second;
            return Ref(&found->second);
        }
    }
    if (maybeBlock && s.anyMarked) {
        std::uint8_t* mark = SystemAllocator().Mark(key);
        if (mark != nullptr && (*mark & markKinds) != 0)
            return Ref(mark);
    }
    return {};
}

Ref Find(Kind kind, const void* key)
{
    // Where no block has a record, a block's mark is all there is to
    // find: the one question a block's release or use then costs.
    if (IsBlock(kind) && LedgerBook().blockEntries == 0) {
        std::uint8_t* mark = SystemAllocator().Mark(key);
        return mark != nullptr && (*mark & markKinds) == KindMark(kind) ? Ref(mark) : Ref();
    }
    Ref ref = Find(key, !IsBlock(kind), IsBlock(kind));
    return ref && ref.GetKind() == kind ? ref : Ref();
}

// The mark of a live block of kind, where Find settles on the mark
// alone; null otherwise, for the general path to find (and to report a
// wrong release or use).
[[gnu::always_inline]] inline std::uint8_t* LiveMark(Kind kind, const void* key)
{
    if (!IsBlock(kind) || LedgerBook().blockEntries != 0)
        return nullptr;
    std::uint8_t* mark = SystemAllocator().Mark(key);
    return mark != nullptr && (*mark & (markKinds | markLive)) == (KindMark(kind) | markLive) ? mark : nullptr;
}

[[gnu::always_inline]] inline void StrikeMark(Kind kind, std::uint8_t* mark)
{
    if ((*mark & markOwed) != 0)
        --LedgerBook().markedOwed[static_cast<std::size_t>(kind)];
    *mark = static_cast<std::uint8_t>(*mark & ~markLive);
}

// Drops what the map says about key before a new entry takes its place.
void Forget(State& s, const void* key)
{
    auto found = s.entries.find(key);
    if (found == s.entries.end())
        return;
    if (IsBlock(found->second.kind))
        --s.blockEntries;
    if (s.lastKey == key)
        s.lastKey = nullptr;
    s.entries.erase(found);
}

void Insert(Kind kind, const void* key, std::string what, Duty duty, Holder holder, std::uint32_t size)
{
    State& s = LedgerBook();
    Forget(s, key);
    const std::uint32_t number = ++s.counters[static_cast<std::size_t>(kind)];
    s.entries.emplace(key, Entry{kind, duty, true, holder, number, ++s.order, size, std::move(what)});
    if (IsBlock(kind))
        ++s.blockEntries;
}

// Kept out of line, so that a release that goes right does not pay for
// building the report of one that goes wrong.
[[gnu::cold, gnu::noinline]] void ReportWrongRelease(Kind kind, const Ref& ref, std::string_view call)
{
    if (!ref)
        Breach(std::string("release of something never acquired: ") + KindName(kind) + " in " + std::string(call));
    else
        Breach("double release of " + ref.Handle() + " (" + ref.What() + ") in " + std::string(call));
}

}  // namespace

void Enter(Kind kind, const void* key, std::string what, Duty duty, Holder holder)
{
    Insert(kind, key, std::move(what), duty, holder, 0);
}

void EnterBlock(Kind kind, const void* key, Duty duty, std::uint32_t size)
{
    if (FullChecks() && CurrentHost().KeepsJournal()) {
        Insert(kind, key, std::string(), duty, Holder::Program, size);
        return;
    }
    State& s = LedgerBook();
    if (s.blockEntries > 0)
        Forget(s, key);
    if (std::uint8_t* mark = SystemAllocator().Mark(key)) {
        *mark = static_cast<std::uint8_t>(KindMark(kind) | markLive | (duty == Duty::Release ? markOwed : 0));
        s.anyMarked = true;
        if (duty == Duty::Release)
            ++s.markedOwed[static_cast<std::size_t>(kind)];
    }
}

std::string Name(const void* key)
{
    if (key == nullptr)
        return "NULL";
    Ref ref = Find(key, true, true);
    return ref ? ref.Handle() : "?";
}

bool IsLive(Kind kind, const void* key)
{
    Ref ref = Find(kind, key);
    return ref && ref.Live();
}

bool IsKnown(Kind kind, const void* key)
{
    return static_cast<bool>(Find(kind, key));
}

namespace {

[[gnu::noinline]] Standing StandingFound(Kind kind, const void* key)
{
    Ref ref = Find(kind, key);
    if (!ref)
        return Standing::Unknown;
    return ref.Live() ? Standing::Live : Standing::Released;
}

[[gnu::noinline]] bool ReleaseFound(Kind kind, const void* key, std::string_view call)
{
    Ref ref = Find(kind, key);
    if (!ref || !ref.Live()) {
        ReportWrongRelease(kind, ref, call);
        return false;
    }
    ref.Strike();
    return true;
}

}  // namespace

// A live block where no block has a record is settled by its mark alone;
// everything else is looked up in full.
Standing StandingOf(Kind kind, const void* key)
{
    return LiveMark(kind, key) != nullptr ? Standing::Live : StandingFound(kind, key);
}

bool Release(Kind kind, const void* key, std::string_view call)
{
    if (std::uint8_t* mark = LiveMark(kind, key)) {
        StrikeMark(kind, mark);
        return true;
    }
    return ReleaseFound(kind, key, call);
}

void Reclaim(const void* key)
{
    if (Ref ref = Find(key, true, true))
        ref.Strike();
}

bool Use(Kind kind, const void* key, std::string_view call)
{
    return UseAsEither(kind, kind, key, call);
}

bool UseAsEither(Kind kind, Kind other, const void* key, std::string_view call)
{
    Ref ref = Find(key, !IsBlock(kind) || !IsBlock(other), IsBlock(kind) || IsBlock(other));
    if (ref && ref.GetKind() != kind && ref.GetKind() != other)
        ref = Ref();
    if (!ref) {
        Breach(std::string("use of something never acquired: ") + KindName(kind) + " in " + std::string(call));
        return false;
    }
    if (!ref.Live()) {
        Breach("use after release of " + ref.Handle() + " (" + ref.What() + ") in " + std::string(call));
        return false;
    }
    return true;
}

void Breach(std::string_view what)
{
    CurrentHost().Breach(what);
}

std::vector<std::string> Outstanding(Holder holder)
{
    State& s = LedgerBook();
    std::vector<std::pair<const void*, Entry*>> held;
    for (auto& [key, entry] : s.entries)
        if (entry.live && entry.duty == Duty::Release && entry.holder == holder)
            held.emplace_back(key, &entry);
    std::sort(held.begin(), held.end(), [](const auto& a, const auto& b) { return a.second->order < b.second->order; });
    std::vector<std::string> lines;
    for (const auto& [key, entry] : held) {
        const Ref ref(entry);
        lines.push_back("leak: " + ref.Handle() + " (" + ref.What() + ")");
    }
    if (!s.anyMarked || holder != Holder::Program)
        return lines;
    if (!FullChecks()) {
        // Counted only: a line for each kind of block still held.
        for (Kind kind : {Kind::Mem, Kind::Node})
            if (const std::size_t count = s.markedOwed[static_cast<std::size_t>(kind)]; count > 0)
                lines.push_back("leak: " + std::to_string(count) + " of " + KindName(kind));
        return lines;
    }
    // Blocks entered without a record come after, in address order.
    std::vector<const void*> marked;
    SystemAllocator().ForEachMarked([&marked](const void* block, std::uint8_t mark) {
        if ((mark & markKinds) != 0 && (mark & markLive) != 0 && (mark & markOwed) != 0)
            marked.push_back(block);
    });
    std::sort(marked.begin(), marked.end(), std::less<>());
    for (const void* block : marked) {
        const Ref ref(SystemAllocator().Mark(block));
        lines.push_back("leak: " + ref.Handle() + " (" + ref.What() + ")");
    }
    return lines;
}

void Reset()
{
    LedgerBook() = State{};
}

}  // namespace zp::ledger
