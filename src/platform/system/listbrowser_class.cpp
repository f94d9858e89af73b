#include "listbrowser_class.h"

#include <deque>
#include <unordered_map>
#include <vector>

#include "host.h"
#include "journal.h"
#include "ledger.h"
#include "libraries.h"
#include "objects.h"

namespace zp {

namespace {

struct BrowserNode {
    struct Node node{};
    std::vector<const char*> texts;  // one per column, not copied
};

struct State {
    std::deque<BrowserNode> nodes;  // never shrinks: a freed node stays readable
    std::unordered_map<const struct Node*, BrowserNode*> byNode;
};

State& S()
{
    static State state;
    return state;
}

BrowserNode& NewNode(UWORD columns)
{
    BrowserNode& made = S().nodes.emplace_back();
    made.texts.assign(columns == 0 ? 1 : columns, nullptr);
    S().byNode[&made.node] = &made;
    return made;
}

std::vector<const struct List*> ShownLists()
{
    std::vector<const struct List*> lists;
    for (const Object* browser : LiveObjectsOf(ObjectClass::ListBrowser))
        if (const auto* list = reinterpret_cast<const struct List*>(browser->Attribute(LISTBROWSER_Labels)))
            lists.push_back(list);
    return lists;
}

}  // namespace

bool ListShownByLiveBrowser(const struct List* list)
{
    for (const struct List* shown : ShownLists())
        if (shown == list)
            return true;
    return false;
}

bool NodeShownByLiveBrowser(const struct Node* node)
{
    for (const struct List* shown : ShownLists())
        for (const struct Node* each = shown->lh_Head; each->ln_Succ != nullptr; each = each->ln_Succ)
            if (each == node)
                return true;
    return false;
}

bool TextShownByLiveBrowser(const void* block)
{
    for (const struct List* shown : ShownLists())
        for (const struct Node* each = shown->lh_Head; each->ln_Succ != nullptr; each = each->ln_Succ) {
            auto found = S().byNode.find(each);
            if (found == S().byNode.end())
                continue;
            for (const char* text : found->second->texts)
                if (text == block)
                    return true;
        }
    return false;
}

struct Node* MakeTextlessNode()
{
    BrowserNode& made = NewNode(1);
    ledger::Enter(ledger::Kind::Node, &made.node, "node without text", ledger::Duty::None);
    return &made.node;
}

void ForgetTextlessNode(struct Node* node)
{
    ledger::Reclaim(node);
}

void ResetListBrowserNodes()
{
    S().nodes.clear();
    S().byNode.clear();
}

}  // namespace zp

struct Node* ListBrowserIFace::AllocListBrowserNodeA(UWORD columns, const struct TagItem* tags)
{
    using namespace zp;
    CheckInterface(this, "AllocListBrowserNode");
    struct Node* node = nullptr;
    if (!CurrentHost().Fails(Acquisition::ListBrowserNode, "")) {
        BrowserNode& made = NewNode(columns);
        std::size_t column = 0;
        for (const struct TagItem* item = tags; item != nullptr && item->ti_Tag != TAG_END; ++item) {
            if (item->ti_Tag == LBNA_Column)
                column = static_cast<std::size_t>(item->ti_Data);
            else if (item->ti_Tag == LBNCA_Text && column < made.texts.size())
                made.texts[column] = reinterpret_cast<const char*>(item->ti_Data);
        }
        node = &made.node;
        ledger::Enter(ledger::Kind::Node, node, "list browser node", ledger::Duty::Release);
    }
    journal::Call("AllocListBrowserNode", std::to_string(columns) + ", " + journal::Tags(tags),
                  journal::Handle(node));
    return node;
}

void ListBrowserIFace::FreeListBrowserNode(struct Node* node)
{
    using namespace zp;
    CheckInterface(this, "FreeListBrowserNode");
    journal::Call("FreeListBrowserNode", journal::Handle(node));
    if (node == nullptr)
        return;
    if (ledger::IsLive(ledger::Kind::Node, node) && NodeShownByLiveBrowser(node))
        ledger::Breach("a list browser still shows a freed list: FreeListBrowserNode of " + journal::Handle(node));
    ledger::Release(ledger::Kind::Node, node, "FreeListBrowserNode");
}

void ListBrowserIFace::GetListBrowserNodeAttrsA(struct Node* node, const struct TagItem* tags)
{
    using namespace zp;
    CheckInterface(this, "GetListBrowserNodeAttrs");
    auto found = S().byNode.find(node);
    const bool usable = node != nullptr && found != S().byNode.end() &&
                        ledger::Use(ledger::Kind::Node, node, "GetListBrowserNodeAttrs");
    std::string args;
    std::size_t column = 0;
    for (const struct TagItem* item = tags; item != nullptr && item->ti_Tag != TAG_END; ++item) {
        if (item->ti_Tag == LBNA_Column) {
            column = static_cast<std::size_t>(item->ti_Data);
            args += (args.empty() ? "" : ", ") + std::string("LBNA_Column: ") + std::to_string(column);
        } else if (item->ti_Tag == LBNCA_Text) {
            const char* text = usable && column < found->second->texts.size() ? found->second->texts[column] : nullptr;
            if (usable && item->ti_Data != 0)
                *reinterpret_cast<const char**>(item->ti_Data) = text;
            args += (args.empty() ? "" : ", ") + std::string("LBNCA_Text: ") + journal::Quote(text);
        }
    }
    journal::Call("GetListBrowserNodeAttrs", journal::Handle(node) + ", {" + args + "}");
}
