/*
 * Implements the catalog calls of the locale interface on top of texts the host supplies.
 * OpenCatalogA stores them in a process-wide table and enters the record in the ledger; the
 * record's address is the program's handle. GetCatalogStr and CloseCatalog ask the ledger about a
 * handle before they read through it. Closing ends only the ledger entry, and the record stays
 * until ResetCatalogs.
 */
#include "catalogs.h"

#include <deque>
#include <map>
#include <string>

#include "host.h"
#include "journal.h"
#include "ledger.h"
#include "libraries.h"
#include "objects.h"

// Defined outside zp because the interface's signatures name the global type.
struct Catalog {
    std::string name;
    std::map<long, std::string> texts;
};

namespace zp {

namespace {

struct State {
    // A deque also keeps its elements in place when it grows at the end, so handles and text
    // pointers stay valid.
    std::deque<struct Catalog> catalogs;  // never shrinks: the graveyard of closed catalogs
};

State& CatalogTable()
{
    static State state;
    return state;
}

const char* BuiltInLanguage(const struct TagItem* tags)
{
    for (const struct TagItem* item = tags; item != nullptr && item->ti_Tag != TAG_END; ++item)
        if (item->ti_Tag == OC_BuiltInLanguage)
            return reinterpret_cast<const char*>(item->ti_Data);
    return nullptr;
}

// Compares addresses, not characters: an equal string stored elsewhere is not this catalog's text.
bool Owns(const struct Catalog& catalog, const char* text)
{
    for (const auto& [id, each] : catalog.texts)
        if (each.c_str() == text)
            return true;
    return false;
}

}  // namespace

// Ends the life of every handle and text handed out, closed or not; ledger entries are not touched
// here.
void ResetCatalogs()
{
    CatalogTable().catalogs.clear();
}

}  // namespace zp

struct Catalog* LocaleIFace::OpenCatalogA(struct Locale* locale, CONST_STRPTR name, const struct TagItem* tags)
{
    using namespace zp;
    CheckInterface(this, "OpenCatalog");
    struct Catalog* catalog = nullptr;
    const char* language = BuiltInLanguage(tags);
    if (name != nullptr) {
        auto texts = CurrentHost().LoadCatalog(name, language != nullptr ? language : "english");
        // The fault is asked for only once texts were found, so a catalog that does not exist uses
        // up no injected failure.
        if (texts.has_value() && !CurrentHost().Fails(Acquisition::Catalog, name)) {
            catalog = &CatalogTable().catalogs.emplace_back(Catalog{name, std::move(*texts)});
            ledger::Enter(ledger::Kind::Catalog, catalog, "catalog " + journal::Quote(name), ledger::Duty::Release);
        }
    }
    if (journal::Active())
        journal::Call("OpenCatalog",
                      std::string(locale == nullptr ? "NULL" : "locale") + ", " + journal::Quote(name) + ", " +
                          journal::Tags(tags),
                      journal::Handle(catalog));
    return catalog;
}

void LocaleIFace::CloseCatalog(struct Catalog* catalog)
{
    using namespace zp;
    CheckInterface(this, "CloseCatalog");
    if (journal::Active())
        journal::Call("CloseCatalog", journal::Handle(catalog));
    // Closing null does nothing, and a handle the ledger refuses is never read.
    if (catalog == nullptr || !ledger::Release(ledger::Kind::Catalog, catalog, "CloseCatalog"))
        return;
    // The record outlives its release, so its texts can still be matched against what live objects
    // show.
    for (const TextUse& use : TextsOfLiveObjects())
        if (Owns(*catalog, use.text))
            ledger::Breach("catalog text used after CloseCatalog: " + journal::Quote(use.text) + " of " +
                           journal::Handle(catalog) + " still shown by " + use.user);
}

CONST_STRPTR LocaleIFace::GetCatalogStr(const struct Catalog* catalog, LONG stringNum, CONST_STRPTR builtIn)
{
    using namespace zp;
    CheckInterface(this, "GetCatalogStr");
    // The built-in text is the answer for a null catalog, a handle the ledger refuses and an
    // unknown id alike.
    CONST_STRPTR text = builtIn;
    if (catalog != nullptr && ledger::Use(ledger::Kind::Catalog, catalog, "GetCatalogStr")) {
        auto found = catalog->texts.find(stringNum);
        if (found != catalog->texts.end())
            text = found->second.c_str();
    }
    if (journal::Active())
        journal::Call("GetCatalogStr",
                      journal::Handle(catalog) + ", " + std::to_string(stringNum) + ", " + journal::Quote(builtIn),
                      journal::Quote(text));
    return text;
}
