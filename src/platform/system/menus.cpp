/*
 * Turns a flat menu template into linked menus and items, and turns menu codes back into items.
 * BuildMenuStrip stores the structures in the window's containers and links them by address;
 * FindMenuItem walks those links, and both ChainPicks and ItemAddress resolve their codes through
 * it.
 */
#include "menus.h"

#include "host.h"
#include "journal.h"
#include "libraries.h"

namespace zp {

void BuildMenuStrip(WindowObject& window, const struct NewMenu* menuTemplate)
{
    struct Menu* menu = nullptr;
    struct MenuItem* lastItem = nullptr;
    for (const struct NewMenu* entry = menuTemplate; entry != nullptr && entry->nm_Type != NM_END; ++entry) {
        if (entry->nm_Type == NM_TITLE) {
            // Later entries are linked through this address, so the containers must keep their
            // elements in place as they grow.
            struct Menu& next = window.menus.emplace_back(Menu{nullptr, entry->nm_Label, nullptr});
            if (menu != nullptr)
                menu->NextMenu = &next;
            menu = &next;
            // The next item then becomes FirstItem of this menu instead of continuing the previous
            // one's chain.
            lastItem = nullptr;
        } else if (entry->nm_Type == NM_ITEM && menu != nullptr) {
            struct MenuItem& item = window.items.emplace_back(
                MenuItem{nullptr, entry->nm_Label, entry->nm_CommKey, entry->nm_Flags, MENUNULL});
            if (lastItem != nullptr)
                lastItem->NextItem = &item;
            else
                menu->FirstItem = &item;
            lastItem = &item;
        }
    }
}

struct MenuItem* FindMenuItem(const struct Menu* strip, UWORD code)
{
    if (code == MENUNULL || SUBNUM(code) != NOSUB)
        return nullptr;
    const struct Menu* menu = strip;
    // Counts are zero-based: menu 1, item 2 takes one step along NextMenu and two along NextItem;
    // a count past the end gives null.
    for (unsigned n = MENUNUM(code); menu != nullptr && n > 0; --n)
        menu = menu->NextMenu;
    if (menu == nullptr)
        return nullptr;
    struct MenuItem* item = menu->FirstItem;
    for (unsigned n = ITEMNUM(code); item != nullptr && n > 0; --n)
        item = item->NextItem;
    return item;
}

void ChainPicks(const struct Menu* strip, const std::vector<UWORD>& picks)
{
    // Picks A and B leave A holding B's code and B holding MENUNULL, which ends the chain.
    for (std::size_t i = 0; i < picks.size(); ++i)
        if (struct MenuItem* item = FindMenuItem(strip, picks[i]))
            item->NextSelect = i + 1 < picks.size() ? picks[i + 1] : static_cast<UWORD>(MENUNULL);
}

}  // namespace zp

struct MenuItem* IntuitionIFace::ItemAddress(const struct Menu* menuStrip, UWORD menuNumber)
{
    using namespace zp;
    CheckInterface(this, "ItemAddress");
    struct MenuItem* item = FindMenuItem(menuStrip, menuNumber);
    if (item != nullptr && CurrentHost().Fails(Acquisition::ItemAddress, ""))
        item = nullptr;
    if (journal::Active()) {
        const std::string found = item == nullptr ? "NULL" : "item " + journal::Quote(item->ItemText);
        journal::Call("ItemAddress", journal::Handle(menuStrip) + ", " + journal::Hex(menuNumber), found);
    }
    return item;
}
