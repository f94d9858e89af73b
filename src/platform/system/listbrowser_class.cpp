#include "listbrowser_class.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "block_allocator.h"
#include "host.h"
#include "journal.h"
#include "ledger.h"
#include "libraries.h"
#include "window_object.h"

namespace zp {

std::size_t listsShown = 0;

namespace {

// A node's record is the node itself, whose name is the text of its
// first column, followed by the texts of any further columns. The texts
// are the program's and are never copied.
std::size_t RecordSize(std::size_t columns)
{
    return sizeof(struct Node) + (columns - 1) * sizeof(const char*);
}

std::size_t ColumnsIn(std::size_t recordSize)
{
    return 1 + (recordSize - sizeof(struct Node)) / sizeof(const char*);
}

const char** MoreTexts(const struct Node* node)
{
    auto* bytes = reinterpret_cast<std::byte*>(const_cast<struct Node*>(node)) + sizeof(struct Node);
    return std::launder(reinterpret_cast<const char**>(bytes));
}

// The columns a record has room for. The allocator may round a record
// up; the columns beyond those asked for stay empty.
std::size_t ColumnsOf(const struct Node* node)
{
    return ColumnsIn(SystemAllocator().SizeOf(node));
}

const char* TextOf(const struct Node* node, std::size_t column)
{
    return column == 0 ? node->ln_Name : MoreTexts(node)[column - 1];
}

void SetText(struct Node* node, std::size_t column, const char* text)
{
    if (column == 0)
        node->ln_Name = const_cast<STRPTR>(text);
    else
        MoreTexts(node)[column - 1] = text;
}

struct Node* NewNode(std::size_t columns)
{
    void* record = SystemAllocator().Allocate(RecordSize(columns));
    if (record == nullptr)
        return nullptr;
    auto* node = ::new (record) Node{};
    auto* more = static_cast<std::byte*>(record) + sizeof(struct Node);
    const std::size_t room = ColumnsIn(BlockAllocator::Rounded(RecordSize(columns)));
    for (std::size_t column = 1; column < room; ++column)
        ::new (more + (column - 1) * sizeof(const char*)) const char*(nullptr);
    return node;
}

bool IsBrowserNode(const struct Node* node)
{
    return ledger::IsKnown(ledger::Kind::Node, node);
}

// Which nodes and texts the shown lists hold is only asked when the
// program frees something while a list is shown, so it is worked out on
// the first such question and then kept up to date as nodes join and
// leave the shown lists, until the set of shown lists changes.
struct State {
    std::vector<const struct List*> shown;  // one for each live browser showing a list
    bool indexed = false;
    std::unordered_set<const struct Node*> shownNodes;
    std::unordered_map<const void*, std::size_t> shownTexts;  // how many shown nodes carry each
};

// Asked on every node and text, so the call is kept to the test of its guard.
[[gnu::always_inline]] inline State& BrowserIndex()
{
    static State state;
    return state;
}

void Unindex()
{
    State& s = BrowserIndex();
    listsShown = s.shown.size();
    s.indexed = false;
    s.shownNodes.clear();
    s.shownTexts.clear();
}

void Index(const struct Node* node)
{
    State& s = BrowserIndex();
    if (!s.shownNodes.insert(node).second || !IsBrowserNode(node))
        return;
    const std::size_t columns = ColumnsOf(node);
    for (std::size_t column = 0; column < columns; ++column)
        if (const char* text = TextOf(node, column))
            ++s.shownTexts[text];
}

void Unindex(const struct Node* node)
{
    State& s = BrowserIndex();
    if (s.shownNodes.erase(node) == 0 || !IsBrowserNode(node))
        return;
    const std::size_t columns = ColumnsOf(node);
    for (std::size_t column = 0; column < columns; ++column) {
        auto found = s.shownTexts.find(TextOf(node, column));
        if (found != s.shownTexts.end() && --found->second == 0)
            s.shownTexts.erase(found);
    }
}

// False when no list is shown; else the index, built if need be.
bool Indexed()
{
    State& s = BrowserIndex();
    if (s.shown.empty())
        return false;
    if (!s.indexed) {
        s.indexed = true;
        for (const struct List* list : s.shown)
            for (const struct Node* node = list->lh_Head; node->ln_Succ != nullptr; node = node->ln_Succ)
                Index(node);
    }
    return true;
}

// The text a query of column gives: none from a node that cannot be used
// or a column it does not have.
const char* ColumnText(const struct Node* node, std::size_t column, bool usable)
{
    const bool held = usable && (column == 0 || column < ColumnsOf(node));
    return held ? TextOf(node, column) : nullptr;
}

// Out of line, so that a query that is not journaled does not pay for
// the formatting.
[[gnu::noinline]] void JournalNodeAttrs(const struct Node* node, const struct TagItem* tags, bool usable)
{
    std::string args;
    std::size_t column = 0;
    for (const struct TagItem* item = tags; item != nullptr && item->ti_Tag != TAG_END; ++item) {
        if (item->ti_Tag == LBNA_Column) {
            column = static_cast<std::size_t>(item->ti_Data);
            args += (args.empty() ? "" : ", ") + std::string("LBNA_Column: ") + std::to_string(column);
        } else if (item->ti_Tag == LBNCA_Text) {
            args += (args.empty() ? "" : ", ") + std::string("LBNCA_Text: ") +
                    journal::Quote(ColumnText(node, column, usable));
        }
    }
    journal::Call("GetListBrowserNodeAttrs", journal::Handle(node) + ", {" + args + "}");
}

[[gnu::noinline]] void JournalFreeNode(const struct Node* node)
{
    journal::Call("FreeListBrowserNode", journal::Handle(node));
}

[[gnu::cold, gnu::noinline]] void ReportShownNodeFreed(const struct Node* node)
{
    ledger::Breach("a list browser still shows a freed list: FreeListBrowserNode of " + journal::Handle(node));
}

}  // namespace

void BrowserShows(const struct List* list)
{
    if (list == nullptr)
        return;
    BrowserIndex().shown.push_back(list);
    Unindex();
}

void BrowserStopsShowing(const struct List* list)
{
    State& s = BrowserIndex();
    auto found = std::find(s.shown.begin(), s.shown.end(), list);
    if (found == s.shown.end())
        return;
    s.shown.erase(found);
    Unindex();
}

void NodeJoinsShownList(const struct Node* node)
{
    if (BrowserIndex().indexed)
        Index(node);
}

void NodeLeavesShownList(const struct Node* node)
{
    if (BrowserIndex().indexed)
        Unindex(node);
}

bool ListAmongShown(const struct List* list)
{
    const State& s = BrowserIndex();
    return std::find(s.shown.begin(), s.shown.end(), list) != s.shown.end();
}

bool NodeAmongShown(const struct Node* node)
{
    return Indexed() && BrowserIndex().shownNodes.count(node) != 0;
}

bool TextAmongShown(const void* block)
{
    return Indexed() && BrowserIndex().shownTexts.count(block) != 0;
}

struct Node* MakeTextlessNode()
{
    struct Node* node = NewNode(1);
    if (node != nullptr)
        ledger::EnterBlock(ledger::Kind::Node, node, ledger::Duty::None);
    return node;
}

void ForgetTextlessNode(struct Node* node)
{
    ledger::Reclaim(node);
}

const char* NodeText(const struct Node* node)
{
    return node != nullptr && ledger::IsLive(ledger::Kind::Node, node) ? node->ln_Name : nullptr;
}

void ResetListBrowserNodes()
{
    BrowserIndex().shown.clear();
    Unindex();
}

}  // namespace zp

struct Node* ListBrowserIFace::AllocListBrowserNodeA(UWORD columns, const struct TagItem* tags)
{
    using namespace zp;
    CheckInterface(this, "AllocListBrowserNode");
    struct Node* node = nullptr;
    if (!FullChecks() || !CurrentHost().Fails(Acquisition::ListBrowserNode, "")) {
        const std::size_t count = columns == 0 ? 1 : columns;
        node = NewNode(count);
        if (node != nullptr) {
            std::size_t column = 0;
            for (const struct TagItem* item = tags; item != nullptr && item->ti_Tag != TAG_END; ++item) {
                if (item->ti_Tag == LBNA_Column)
                    column = static_cast<std::size_t>(item->ti_Data);
                else if (item->ti_Tag == LBNCA_Text && column < count)
                    SetText(node, column, reinterpret_cast<const char*>(item->ti_Data));
            }
            ledger::EnterBlock(ledger::Kind::Node, node, ledger::Duty::Release);
        }
    }
    if (journal::Active())
        journal::Call("AllocListBrowserNode", std::to_string(columns) + ", " + journal::Tags(tags),
                      journal::Handle(node));
    return node;
}

void ListBrowserIFace::FreeListBrowserNode(struct Node* node)
{
    using namespace zp;
    CheckInterface(this, "FreeListBrowserNode");
    if (journal::Active())
        JournalFreeNode(node);
    if (node == nullptr)
        return;
    const bool shown = NodeShownByLiveBrowser(node) && ledger::IsLive(ledger::Kind::Node, node);
    if (shown)
        ReportShownNodeFreed(node);
    // A node freed while still in a list keeps its memory, so that the
    // list can still be walked.
    if (ledger::Release(ledger::Kind::Node, node, "FreeListBrowserNode") && !shown && node->ln_Succ == nullptr)
        SystemAllocator().Release(node);
}

void ListBrowserIFace::GetListBrowserNodeAttrsA(struct Node* node, const struct TagItem* tags)
{
    using namespace zp;
    CheckInterface(this, "GetListBrowserNodeAttrs");
    const ledger::Standing standing =
        node != nullptr ? ledger::StandingOf(ledger::Kind::Node, node) : ledger::Standing::Unknown;
    if (standing == ledger::Standing::Released)
        ledger::Use(ledger::Kind::Node, node, "GetListBrowserNodeAttrs");  // reports it
    const bool usable = standing == ledger::Standing::Live;
    std::size_t column = 0;
    for (const struct TagItem* item = tags; item != nullptr && item->ti_Tag != TAG_END; ++item) {
        if (item->ti_Tag == LBNA_Column)
            column = static_cast<std::size_t>(item->ti_Data);
        else if (item->ti_Tag == LBNCA_Text && usable && item->ti_Data != 0)
            *reinterpret_cast<const char**>(item->ti_Data) = ColumnText(node, column, usable);
    }
    if (journal::Active())
        JournalNodeAttrs(node, tags, usable);
}
