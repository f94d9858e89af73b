#include "ledger.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>

#include "host.h"

namespace zp::ledger {

namespace {

struct Entry {
    Kind kind;
    std::string handle;
    std::string what;
    Duty duty;
    bool live;
    std::uint64_t order;
};

constexpr std::size_t kindCount = static_cast<std::size_t>(Kind::Menu) + 1;

struct State {
    std::unordered_map<const void*, Entry> entries;
    std::array<unsigned, kindCount> counters{};
    std::uint64_t order = 0;
};

State& S()
{
    static State state;
    return state;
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

const Entry* Find(Kind kind, const void* key)
{
    auto found = S().entries.find(key);
    if (found == S().entries.end() || found->second.kind != kind)
        return nullptr;
    return &found->second;
}

}  // namespace

std::string Enter(Kind kind, const void* key, std::string what, Duty duty)
{
    State& s = S();
    unsigned number = ++s.counters[static_cast<std::size_t>(kind)];
    std::string handle = std::string(KindName(kind)) + "#" + std::to_string(number);
    s.entries[key] = Entry{kind, handle, std::move(what), duty, true, ++s.order};
    return handle;
}

std::string Name(const void* key)
{
    if (key == nullptr)
        return "NULL";
    auto found = S().entries.find(key);
    return found == S().entries.end() ? "?" : found->second.handle;
}

bool IsLive(Kind kind, const void* key)
{
    const Entry* entry = Find(kind, key);
    return entry != nullptr && entry->live;
}

bool IsKnown(Kind kind, const void* key)
{
    return Find(kind, key) != nullptr;
}

bool Release(Kind kind, const void* key, std::string_view call)
{
    auto found = S().entries.find(key);
    if (found == S().entries.end() || found->second.kind != kind) {
        Breach(std::string("release of something never acquired: ") + KindName(kind) + " in " +
               std::string(call));
        return false;
    }
    Entry& entry = found->second;
    if (!entry.live) {
        Breach("double release of " + entry.handle + " (" + entry.what + ") in " + std::string(call));
        return false;
    }
    entry.live = false;
    return true;
}

void Reclaim(const void* key)
{
    auto found = S().entries.find(key);
    if (found != S().entries.end())
        found->second.live = false;
}

bool Use(Kind kind, const void* key, std::string_view call)
{
    const Entry* entry = Find(kind, key);
    if (entry == nullptr) {
        Breach(std::string("use of something never acquired: ") + KindName(kind) + " in " +
               std::string(call));
        return false;
    }
    if (!entry->live) {
        Breach("use after release of " + entry->handle + " (" + entry->what + ") in " + std::string(call));
        return false;
    }
    return true;
}

void Breach(std::string_view what)
{
    CurrentHost().Breach(what);
}

std::vector<std::string> Outstanding()
{
    std::vector<const Entry*> held;
    for (const auto& [key, entry] : S().entries)
        if (entry.live && entry.duty == Duty::Release)
            held.push_back(&entry);
    std::sort(held.begin(), held.end(), [](const Entry* a, const Entry* b) { return a->order < b->order; });
    std::vector<std::string> lines;
    for (const Entry* entry : held)
        lines.push_back("leak: " + entry->handle + " (" + entry->what + ")");
    return lines;
}

void Reset()
{
    S() = State{};
}

}  // namespace zp::ledger
