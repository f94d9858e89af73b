#include "entry_list_view.h"

#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <algorithm>

namespace zp::desktop {

namespace {

// Every row gets the same size hint, so the view never asks for the size
// of each entry and a list of any length lays out at once.
class UniformDelegate final : public QStyledItemDelegate {
public:
    UniformDelegate(QSize size, QObject* parent) : QStyledItemDelegate(parent), size_(size) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return size_; }

private:
    QSize size_;
};

}  // namespace

std::vector<int> SampleRows(int rowCount, int sampleSize)
{
    std::vector<int> rows;
    if (rowCount <= 0 || sampleSize <= 0)
        return rows;
    if (rowCount <= sampleSize) {
        for (int row = 0; row < rowCount; ++row)
            rows.push_back(row);
        return rows;
    }
    const long long last = rowCount - 1;
    for (int i = 0; i < sampleSize; ++i)
        rows.push_back(static_cast<int>(sampleSize == 1 ? 0 : last * i / (sampleSize - 1)));
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

EntryListView::EntryListView(EntryModel* model, ChooseFunction choose, QWidget* parent)
    : QListView(parent), choose_(std::move(choose))
{
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideNone);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setModel(model);
    columnWidth_ = MeasureColumn(*model);
    const int rowHeight =
        fontMetrics().height() + 2 * style()->pixelMetric(QStyle::PM_FocusFrameVMargin, nullptr, this);
    setItemDelegate(new UniformDelegate(QSize(columnWidth_, rowHeight), this));
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            choose_(index.row());
    });
    if (model->rowCount() > 0)
        setCurrentIndex(model->index(0));
}

int EntryListView::MeasureColumn(const EntryModel& model) const
{
    const QFontMetrics metrics = fontMetrics();
    const int padding = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 8;
    int widest = 0;
    for (int row : SampleRows(model.rowCount(), columnSampleSize))
        widest = std::max(widest, metrics.horizontalAdvance(model.data(model.index(row)).toString()));
    return widest + padding;
}

void EntryListView::keyPressEvent(QKeyEvent* event)
{
    const bool chooseKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (chooseKey && modifiers == Qt::NoModifier) {
        if (currentIndex().isValid())
            choose_(currentIndex().row());
        event->accept();
        return;
    }
    // Only text typed without a command key goes on with a search.
    const bool typing = !event->text().isEmpty() && event->text().front().isPrint() &&
                        (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
    if (!typing)
        typing_.Forget();
    QListView::keyPressEvent(event);
}

void EntryListView::keyboardSearch(const QString& search)
{
    const auto* entries = static_cast<const EntryModel*>(model());
    const TypeToFind::TextAt textAt = [entries](long row) { return entries->TextAt(static_cast<int>(row)); };
    const TypeToFind::Clock::time_point now = TypeToFind::Clock::now();
    long current = currentIndex().isValid() ? currentIndex().row() : 0;
    bool moved = false;
    for (const char32_t character : search.toUcs4()) {
        if (const std::optional<long> found = typing_.Type(character, now, current, entries->rowCount(), textAt)) {
            current = *found;
            moved = true;
        }
    }
    if (moved)
        setCurrentIndex(entries->index(static_cast<int>(current)));
}

}  // namespace zp::desktop
