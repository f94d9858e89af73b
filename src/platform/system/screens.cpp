/*
 * Keeps the public screens and their locks, and answers the Intuition calls that lock, list and
 * raise them. Records stay put in a deque while a separate vector holds the open ones from front
 * to back; each change to that vector is followed by Relink, which copies the order into the
 * NextScreen links a program walks. Each lock is entered in the ledger under the address of its
 * own token, and a screen's lock count keeps CloseScreen from closing it.
 */
#include "screens.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

#include "host.h"
#include "journal.h"
#include "ledger.h"
#include "libraries.h"

namespace zp {

namespace {

struct State {
    std::deque<ScreenRecord> screens;  // never shrinks: a closed screen's record stays valid
    std::vector<ScreenRecord*> order;  // the open screens, front to back
    // The int's value is never read: its heap address is the lock's key in the ledger, and stays
    // the same when the vector grows or closes a gap.
    std::vector<std::pair<ScreenRecord*, std::unique_ptr<int>>> locks;  // one token per lock
    std::unique_ptr<int> listLock;
};

State& ScreenList()
{
    static State state;
    return state;
}

// With A, B, C in order, A links to B, B to C and C to null. Closed screens are not reached, so
// CloseScreen clears their link itself.
void Relink()
{
    auto& order = ScreenList().order;
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i]->screen.NextScreen = i + 1 < order.size() ? &order[i + 1]->screen : nullptr;
}

}  // namespace

// Searches closed screens as well, so a caller that needs an open one must check the record's open
// flag.
ScreenRecord* RecordOfScreen(const struct Screen* screen)
{
    for (ScreenRecord& record : ScreenList().screens)
        if (&record.screen == screen)
            return &record;
    return nullptr;
}

ScreenRecord& AddPublicScreen(std::string_view name)
{
    ScreenRecord& record = ScreenList().screens.emplace_back();
    record.name = name;
    // Title points into the record's own name, so the name must not change and the record must not
    // move; emplace_back on a deque leaves earlier records where they are.
    record.screen.Title = record.name.c_str();
    ScreenList().order.push_back(&record);
    Relink();
    ledger::Enter(ledger::Kind::Screen, &record.screen, "screen " + journal::Quote(record.name.c_str()),
                  ledger::Duty::None);
    return record;
}

ScreenRecord* FindScreen(std::string_view name)
{
    for (ScreenRecord* record : ScreenList().order)
        if (record->name == name)
            return record;
    return nullptr;
}

void SetFrontScreen(ScreenRecord& screen)
{
    auto& order = ScreenList().order;
    auto found = std::find(order.begin(), order.end(), &screen);
    if (found == order.end())
        return;
    // Brings the screen to the front and keeps the rest in order: A, B, C, D with C found becomes
    // C, A, B, D.
    std::rotate(order.begin(), found, found + 1);
    Relink();
}

bool CloseScreen(ScreenRecord& screen)
{
    // A lock holds a screen open just as a window does, and a screen already closed gives false
    // too.
    if (!screen.open || screen.locks > 0 || ScreenHasOpenWindow(screen))
        return false;
    screen.open = false;
    auto& order = ScreenList().order;
    order.erase(std::remove(order.begin(), order.end(), &screen), order.end());
    screen.screen.NextScreen = nullptr;
    Relink();
    ledger::Reclaim(&screen.screen);
    return true;
}

std::string ScreenName(const ScreenRecord& screen)
{
    return screen.name;
}

// Frees the records and lock tokens, so no Screen pointer from before may be used afterwards.
void ResetScreens()
{
    ScreenList() = State{};
}

}  // namespace zp

struct Screen* IntuitionIFace::LockPubScreen(CONST_STRPTR name)
{
    using namespace zp;
    CheckInterface(this, "LockPubScreen");
    const std::string wanted = name != nullptr ? std::string(name) : std::string(defaultScreenName);
    struct Screen* locked = nullptr;
    ScreenRecord* record = FindScreen(wanted);
    // The host is asked whether to fail the lock only when the screen exists; either way the
    // caller gets null and nothing is counted.
    if (record != nullptr && !CurrentHost().Fails(Acquisition::ScreenLock, wanted)) {
        auto& lock = ScreenList().locks.emplace_back(record, std::make_unique<int>(0));
        ++record->locks;
        ledger::Enter(ledger::Kind::Lock, lock.second.get(), "lock of screen " + journal::Quote(wanted.c_str()),
                      ledger::Duty::Release);
        locked = &record->screen;
    }
    if (journal::Active())
        journal::Call("LockPubScreen", journal::Quote(name), journal::Handle(locked));
    return locked;
}

// The screen decides which lock goes, and the name counts only when the screen is null or unknown.
void IntuitionIFace::UnlockPubScreen(CONST_STRPTR name, struct Screen* screen)
{
    using namespace zp;
    CheckInterface(this, "UnlockPubScreen");
    if (journal::Active())
        journal::Call("UnlockPubScreen", journal::Quote(name) + ", " + journal::Handle(screen));
    ScreenRecord* record = screen != nullptr ? RecordOfScreen(screen) : nullptr;
    auto& locks = ScreenList().locks;
    // Goes from the newest lock back: with locks on A, B, A, unlocking A gives up the third.
    for (auto each = locks.rbegin(); each != locks.rend(); ++each) {
        const bool matches = record != nullptr ? each->first == record : name != nullptr && each->first->name == name;
        if (matches) {
            // The ledger is told before the erase, which frees the token whose address it is
            // given.
            ledger::Release(ledger::Kind::Lock, each->second.get(), "UnlockPubScreen");
            --each->first->locks;
            // A reverse iterator's base lies one element further on, so the base of the next one
            // is the element that matched.
            locks.erase(std::next(each).base());
            return;
        }
    }
    ledger::Breach(std::string("UnlockPubScreen of a screen not locked: ") + journal::Quote(name));
}

struct Screen* IntuitionIFace::LockScreenList()
{
    using namespace zp;
    CheckInterface(this, "LockScreenList");
    // The list lock does not nest: a second one is reported and takes nothing, yet the front
    // screen is still returned.
    if (ScreenList().listLock != nullptr)
        ledger::Breach("LockScreenList while the screen list is locked");
    else {
        ScreenList().listLock = std::make_unique<int>(0);
        ledger::Enter(ledger::Kind::Lock, ScreenList().listLock.get(), "lock of the screen list",
                      ledger::Duty::Release);
    }
    struct Screen* front = ScreenList().order.empty() ? nullptr : &ScreenList().order.front()->screen;
    if (journal::Active())
        journal::Call("LockScreenList", "", journal::Handle(front));
    return front;
}

void IntuitionIFace::UnlockScreenList()
{
    using namespace zp;
    CheckInterface(this, "UnlockScreenList");
    if (journal::Active())
        journal::Call("UnlockScreenList", "");
    if (ScreenList().listLock == nullptr) {
        ledger::Breach("UnlockScreenList while the screen list is not locked");
        return;
    }
    // Released in the ledger while the token still exists; the reset then frees it and lets the
    // list be locked again.
    ledger::Release(ledger::Kind::Lock, ScreenList().listLock.get(), "UnlockScreenList");
    ScreenList().listLock.reset();
}

void IntuitionIFace::ScreenToFront(struct Screen* screen)
{
    using namespace zp;
    CheckInterface(this, "ScreenToFront");
    if (journal::Active())
        journal::Call("ScreenToFront", journal::Handle(screen));
    ScreenRecord* record = RecordOfScreen(screen);
    // A null screen is journaled but otherwise ignored, without a report.
    if (screen == nullptr)
        return;
    if (record == nullptr || !record->open) {
        ledger::Breach("use after release of " + journal::Handle(screen) + " (a closed screen) in ScreenToFront");
        return;
    }
    SetFrontScreen(*record);
    CurrentHost().ScreenToFront(*record);
}
