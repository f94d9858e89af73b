#include "entry_list_view.h"

#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cstring>

namespace zp::desktop {

namespace {

// Every row gets the same size hint, so the view never asks for the size
// of each entry and a list of any length lays out at once. A row drawn
// wider than that hint is reported, so the column can follow it.
class UniformDelegate final : public QStyledItemDelegate {
public:
    using WidenFunction = std::function<void(int textWidth)>;

    UniformDelegate(QSize size, WidenFunction widen, QObject* parent)
        : QStyledItemDelegate(parent), size_(size), widen_(std::move(widen))
    {
    }

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return size_; }
    void SetWidth(int width) { size_.setWidth(width); }

protected:
    // Drawing a row fills in its text here first, so the text is decoded
    // once for both.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        widen_(option->fontMetrics.horizontalAdvance(option->text));
    }

private:
    QSize size_;
    WidenFunction widen_;
};

}  // namespace

std::vector<int> SampleRows(int rowCount)
{
    std::vector<int> rows;
    if (rowCount <= 0)
        return rows;
    const int top = std::min(rowCount, columnSampleSize);
    for (int row = 0; row < top; ++row)
        rows.push_back(row);
    for (int row = (top + markSpacing - 1) / markSpacing * markSpacing; row < rowCount; row += markSpacing)
        rows.push_back(row);
    if (rows.back() != rowCount - 1)
        rows.push_back(rowCount - 1);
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
    padding_ = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 8;
    columnWidth_ = MeasureColumn(*model);
    const int rowHeight =
        fontMetrics().height() + 2 * style()->pixelMetric(QStyle::PM_FocusFrameVMargin, nullptr, this);
    const auto widen = [this](int textWidth) { Widen(textWidth); };
    setItemDelegate(new UniformDelegate(QSize(columnWidth_, rowHeight), widen, this));
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            choose_(index.row());
    });
    if (model->rowCount() > 0)
        setCurrentIndex(model->index(0));
}

// Bytes tell little about the width of one text, but over a sample the
// longest texts are the widest, so the font measures only those.
int EntryListView::MeasureColumn(const EntryModel& model) const
{
    struct Sampled {
        int row;
        std::size_t bytes;
    };
    std::vector<Sampled> sample;
    for (int row : SampleRows(model.rowCount())) {
        const char* text = model.TextAt(row);
        sample.push_back({row, text != nullptr ? std::strlen(text) : 0});
    }
    const auto longest = sample.begin() + std::min<std::ptrdiff_t>(columnMeasuredRows, std::ssize(sample));
    std::partial_sort(sample.begin(), longest, sample.end(),
                      [](const Sampled& a, const Sampled& b) { return a.bytes > b.bytes; });
    const QFontMetrics metrics = fontMetrics();
    int widest = 0;
    for (auto each = sample.begin(); each != longest; ++each)
        widest = std::max(widest, metrics.horizontalAdvance(model.data(model.index(each->row)).toString()));
    return widest + padding_;
}

void EntryListView::Widen(int textWidth)
{
    const int width = textWidth + padding_;
    if (width <= columnWidth_)
        return;
    columnWidth_ = width;
    static_cast<UniformDelegate*>(itemDelegate())->SetWidth(width);
    scheduleDelayedItemsLayout();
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
