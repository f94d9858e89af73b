// The list browser's entries as the toolkit's item model. It shows an
// exec list of list browser nodes in place: the nodes are counted once,
// and a row is found through a vector of node pointers, so no text is ever
// copied; a text is decoded only when its row is drawn.
#pragma once

#include <QAbstractListModel>
#include <vector>

#include "platform/exec.h"

namespace zp::desktop {

// Gives the text a node shows, or null when it has none.
using NodeTextFunction = const char* (*)(const struct Node* node);

class EntryModel final : public QAbstractListModel {
public:
    // A null list shows nothing.
    EntryModel(const struct List* list, NodeTextFunction text, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    struct Node* NodeAt(int row) const;
    const char* TextAt(int row) const;

    // The bytes the model itself holds for the rows, whatever the texts.
    std::size_t OwnBytes() const { return nodes_.capacity() * sizeof(struct Node*); }

private:
    std::vector<struct Node*> nodes_;
    NodeTextFunction text_;
};

}  // namespace zp::desktop
