// The list browser's entries as the toolkit's item model. It shows an
// exec list of list browser nodes in place: the nodes are counted once,
// every markSpacing-th node is marked on the way, and a row is reached by
// walking from the nearest mark, either end of the list or the row asked
// for last. The view asks for neighbouring rows, so most walks are a
// step or two. No text is ever copied; a text is decoded only when its
// row is drawn.
#pragma once

#include <QAbstractListModel>
#include <vector>

#include "platform/exec.h"

namespace zp::desktop {

// Gives the text a node shows, or null when it has none.
using NodeTextFunction = const char* (*)(const struct Node* node);

// Rows between two marked nodes: no row is more than half of it away
// from a node the model holds.
inline constexpr int markSpacing = 1024;

class EntryModel final : public QAbstractListModel {
public:
    // A null list shows nothing.
    EntryModel(const struct List* list, NodeTextFunction text, QObject* parent = nullptr);

    // The view asks for an index of every row as it lays them out: this
    // one answers without the base class's calls back into the model.
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = QModelIndex()) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    struct Node* NodeAt(int row) const;
    const char* TextAt(int row) const;

    // The bytes the model itself holds for the rows, whatever the texts.
    std::size_t OwnBytes() const { return marks_.capacity() * sizeof(struct Node*); }

private:
    struct Node* Walk(struct Node* from, int fromRow, int row) const;

    const struct List* list_;
    NodeTextFunction text_;
    int count_ = 0;
    std::vector<struct Node*> marks_;  // the node of row i * markSpacing
    mutable struct Node* lastNode_ = nullptr;
    mutable int lastRow_ = -1;
};

}  // namespace zp::desktop
