// A list whose nodes name their texts, linked as the model links lists but
// without its memory blocks, so that a million entries cost only what
// they are.
#pragma once

#include <string>
#include <vector>

#include "platform/exec.h"
#include "platform/system/lists.h"

namespace zp::desktop::test {

class PlainList {
public:
    explicit PlainList(std::vector<std::string> lines) : texts_(std::move(lines)), nodes_(texts_.size())
    {
        InitList(list_);
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            nodes_[i].ln_Name = texts_[i].data();
            LinkTail(list_, nodes_[i]);
        }
    }

    const struct List* List() const { return &list_; }
    const std::string& Text(std::size_t i) const { return texts_[i]; }
    struct Node* NodeAt(std::size_t i) { return &nodes_[i]; }

    static const char* TextOf(const struct Node* node)
    {
        ++reads;
        return node->ln_Name;
    }
    static inline std::size_t reads = 0;

private:
    std::vector<std::string> texts_;
    std::vector<struct Node> nodes_;
    struct List list_ {};
};

inline std::vector<std::string> Numbered(std::size_t count)
{
    std::vector<std::string> lines;
    lines.reserve(count);
    for (std::size_t i = 1; i <= count; ++i)
        lines.push_back("entry number " + std::to_string(i) + " of the long list");
    return lines;
}

}  // namespace zp::desktop::test
