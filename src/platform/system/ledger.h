// The registry of everything the program and its run-time start-up hold:
// each acquisition is entered with a handle name, a description and its
// holder, and struck off exactly once. Wrong releases and uses are
// reported to the host as breaches; the model then goes on without
// touching what was released.
//
// Memory blocks and list browser nodes come from the block allocator, may
// number in the millions and are always the program's. For a host that
// keeps a journal they are entered like everything else, numbered and
// described; for any other host only their state is kept, in their
// allocator marks, so that the protection costs one byte a block. Their
// handles then carry no number. For a host that does not check in full,
// what is still held of them at the end is told by a count per kind.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zp::ledger {

enum class Kind {
    Library,
    Interface,
    Catalog,
    Port,
    List,
    Mem,
    Node,
    Object,
    Window,
    Screen,
    File,
    App,
    Msg,
    Class,
    ClassLibrary,    // a toolkit class's library base
    ClassInterface,  // and its interface
    Lock,
    Menu,
};

// What the end of the process makes of an entry still live.
enum class Duty {
    Release,    // the program must release it: a leak otherwise
    Reclaimed,  // a tracked object the system takes back by itself
    None,       // not the program's: only named, for the journal
};

// Who holds an entry: the program, or the run-time start-up around main
// (the toolkit classes it opens before main and closes after it).
enum class Holder : std::uint8_t { Program, StartUp };

// Enters a new live entry under key.
void Enter(Kind kind, const void* key, std::string what, Duty duty, Holder holder = Holder::Program);
// Enters a block of the block allocator: a memory block of size bytes
// (Kind::Mem) or a list browser node (Kind::Node, no size). It is
// described from its kind, duty and size only when a report needs it.
void EnterBlock(Kind kind, const void* key, Duty duty, std::uint32_t size = 0);

// The handle of key: "NULL" for null, "?" for something never entered.
std::string Name(const void* key);

bool IsLive(Kind kind, const void* key);
bool IsKnown(Kind kind, const void* key);
enum class Standing { Unknown, Live, Released };
Standing StandingOf(Kind kind, const void* key);

// Strikes a live entry off. A double release or a release of something
// never entered is reported, and false tells the caller to leave it be.
bool Release(Kind kind, const void* key, std::string_view call);

// Strikes an entry off quietly: the system took it back.
void Reclaim(const void* key);

// A use of key by call; false (after a report) when it was released.
bool Use(Kind kind, const void* key, std::string_view call);
// The same for a key entered as either kind; a report of something never
// acquired names the first.
bool UseAsEither(Kind kind, Kind other, const void* key, std::string_view call);

void Breach(std::string_view what);

// A line for each live entry of the holder that must be released.
std::vector<std::string> Outstanding(Holder holder);

void Reset();

}  // namespace zp::ledger
