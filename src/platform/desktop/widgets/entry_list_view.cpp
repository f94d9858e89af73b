#include "entry_list_view.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>
#include <QToolTip>
#include <algorithm>
#include <climits>

#include "column_fit.h"
#include "entry_list_accessible.h"
#include "entry_text.h"
#include "qt_keys.h"

namespace zp::desktop {

namespace {

bool ModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock: return true;
    default: return false;
    }
}

// The tooltip holds the row's text as it stands, on one line while the
// screen has room for it; a text the toolkit would take for markup goes
// as markup that shows it.
QString TipText(const QString& text)
{
    return Qt::mightBeRichText(text) ? Qt::convertFromPlainText(text) : text;
}

}  // namespace

// The callback must hold a function, since it is called without a test. The order of the steps
// matters: the column width needs padding_, and the scroll bars need both the row height and the
// column width.
EntryListView::EntryListView(EntryRows rows, ChooseFunction choose, QWidget* parent)
    : QAbstractScrollArea(parent), rows_(std::move(rows)), choose_(std::move(choose))
{
    InstallListAccessibility();
    setFocusPolicy(Qt::StrongFocus);
    padding_ = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 8;
    rowHeight_ = fontMetrics().height() + 2 * style()->pixelMetric(QStyle::PM_FocusFrameVMargin, nullptr, this);
    columnWidth_ = ColumnFor(SampledTextWidth(rows_, fontMetrics()), padding_);
    if (rows_.Count() > 0)
        current_ = 0;
    UpdateScrollBars();
}

// The bar counts in units of scroll_.unit pixels, and the product is taken in 64 bits because it
// can pass an int: a value of 1000000000 with a unit of 4 is pixel 4000000000.
std::int64_t EntryListView::TopPixel() const
{
    return std::int64_t{verticalScrollBar()->value()} * scroll_.unit;
}

QRect EntryListView::RowRect(int row) const
{
    // The clamp stops at half the int range, so that adding the row's height to y cannot overflow.
    const std::int64_t top = std::int64_t{row} * rowHeight_ - TopPixel();
    // Rows far from the view are placed far outside it, where an int still reaches.
    const int y = static_cast<int>(std::clamp<std::int64_t>(top, INT_MIN / 2, INT_MAX / 2));
    const int left = -horizontalScrollBar()->value();
    // The band of a row spans the view even where the column is narrower.
    return {left, y, std::max(columnWidth_, viewport()->width() - left), rowHeight_};
}

// With the top at pixel 340 and rows 20 high, a point at y 25 is pixel 365 and so row 18. The
// space below the last row gives -1, as does a point above or below the viewport.
int EntryListView::RowAt(QPoint point) const
{
    if (point.y() < 0 || point.y() >= viewport()->height())
        return -1;
    const std::int64_t row = (TopPixel() + point.y()) / rowHeight_;
    return row < rows_.Count() ? static_cast<int>(row) : -1;
}

QRect EntryListView::ShownRect(int row) const
{
    QRect shown = RowRect(row);
    shown.setRight(std::min(shown.right(), viewport()->width() - 1));
    return shown;
}

int EntryListView::TextLeft() const
{
    QStyleOptionViewItem option = RowOption();
    option.rect = QRect(0, 0, columnWidth_, rowHeight_);
    return style()->subElementRect(QStyle::SE_ItemViewItemText, &option, this).left();
}

QString EntryListView::RowText(int row) const
{
    return ShownText(rows_.TextAt(row));
}

// The style elides a text wider than the room it leaves for it in the
// row, as measured here.
bool EntryListView::RowCut(int row) const
{
    if (row < 0 || row >= rows_.Count())
        return false;
    QStyleOptionViewItem option = RowOption();
    option.rect = ShownRect(row);
    option.text = RowText(row);
    const QRect room = style()->subElementRect(QStyle::SE_ItemViewItemText, &option, this);
    return option.fontMetrics.horizontalAdvance(option.text) > room.width();
}

CountUpTo EntryListView::CountRows() const
{
    return [count = rows_.Count()](long enough) { return std::min<long>(count, enough); };
}

void EntryListView::SetCurrentRow(int row)
{
    row = static_cast<int>(KeptRow(row, CountRows()));
    if (row < 0)
        return;
    ShowRow(row);
    if (row == current_)
        return;
    viewport()->update(RowRect(current_));
    current_ = row;
    viewport()->update(RowRect(current_));
    TellCurrent();
}

void EntryListView::ShowRow(int row)
{
    QScrollBar* vertical = verticalScrollBar();
    vertical->setValue(ValueShowing(scroll_, vertical->value(), row, rowHeight_, viewport()->height()));
}

void EntryListView::ChooseRow(int row)
{
    if (row < 0 || row >= rows_.Count())
        return;
    SetCurrentRow(row);
    choose_(row);
}

// Silent unless a reader is listening and the list has the focus; otherwise moving the highlight
// would make the reader believe the focus had moved here. The child number is the row, counted
// from 0.
void EntryListView::TellFocus()
{
    if (!QAccessible::isActive() || current_ < 0 || !hasFocus())
        return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(current_);
    QAccessible::updateAccessibility(&focus);
}

void EntryListView::TellCurrent()
{
    if (!QAccessible::isActive())
        return;
    // The selection is told even without the focus, where TellFocus sends nothing.
    TellFocus();
    QAccessibleEvent selection(this, QAccessible::Selection);
    selection.setChild(current_);
    QAccessible::updateAccessibility(&selection);
}

void EntryListView::UpdateScrollBars()
{
    // Cleared first, so that a row found too wide after this can queue another update.
    widened_ = false;
    const QSize view = viewport()->size();
    scroll_ = VerticalScroll(rows_.Count(), rowHeight_, view.height());
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, scroll_.maximum);
    vertical->setSingleStep(scroll_.singleStep);
    vertical->setPageStep(scroll_.pageStep);
    QScrollBar* horizontal = horizontalScrollBar();
    // The range is only the part of the column that does not fit: a column of 500 in a view of 300
    // scrolls from 0 to 200, and one that fits does not scroll.
    horizontal->setRange(0, std::max(0, columnWidth_ - view.width()));
    horizontal->setSingleStep(rowHeight_);
    horizontal->setPageStep(std::max(1, view.width()));
}

// A row is drawn with its text already decoded and laid out, so measuring
// it there costs little; the scroll bars follow once the painting is done.
void EntryListView::Widen(int textWidth)
{
    const int width = ColumnFor(textWidth, padding_);
    if (width <= columnWidth_)
        return;
    columnWidth_ = width;
    // One queued update serves a whole paint: if rows widen the column from 500 to 620 and then
    // 700, the single call runs afterwards and reads 700.
    if (widened_)
        return;
    widened_ = true;
    const auto follow = [this] { UpdateScrollBars(); };
    QMetaObject::invokeMethod(this, follow, Qt::QueuedConnection);
}

QStyleOptionViewItem EntryListView::RowOption() const
{
    QStyleOptionViewItem option;
    option.initFrom(this);
    option.state &= ~(QStyle::State_MouseOver | QStyle::State_HasFocus);
    option.font = font();
    option.features = QStyleOptionViewItem::HasDisplay;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.textElideMode = Qt::ElideRight;
    option.showDecorationSelected = style()->styleHint(QStyle::SH_ItemView_ShowDecorationSelected, nullptr, this);
    option.widget = this;
    return option;
}

void EntryListView::paintEvent(QPaintEvent* event)
{
    if (rows_.Count() == 0)
        return;
    QPainter painter(viewport());
    QStyleOptionViewItem option = RowOption();
    const QStyle::State plain = option.state;
    const QStyle::State current =
        plain | QStyle::State_Selected | (hasFocus() ? QStyle::State_HasFocus : QStyle::State_None);
    const QRect exposed = event->rect();
    const std::int64_t top = TopPixel();
    const int first = static_cast<int>(std::max<std::int64_t>(0, (top + exposed.top()) / rowHeight_));
    const int last = static_cast<int>(std::min<std::int64_t>(rows_.Count() - 1, (top + exposed.bottom()) / rowHeight_));
    for (int row = first; row <= last; ++row) {
        option.rect = ShownRect(row);
        option.text = RowText(row);
        option.state = row == current_ ? current : plain;
        style()->drawControl(QStyle::CE_ItemViewItem, &option, &painter, this);
        Widen(option.fontMetrics.horizontalAdvance(option.text));
    }
}

// Only a row the view cuts has a tooltip: the others show all there is.
void EntryListView::ShowTip(const QHelpEvent& event)
{
    const int row = RowAt(event.pos());
    if (!RowCut(row)) {
        QToolTip::hideText();
        return;
    }
    QToolTip::showText(event.globalPos(), TipText(RowText(row)), viewport(), ShownRect(row));
}

bool EntryListView::viewportEvent(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QAbstractScrollArea::viewportEvent(event);
    ShowTip(*static_cast<QHelpEvent*>(event));
    return true;
}

void EntryListView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void EntryListView::scrollContentsBy(int, int)
{
    // The arguments are differences in scroll bar values, not pixels, when a unit is larger than
    // one pixel, so the whole view is repainted rather than shifted.
    viewport()->update();
}

void EntryListView::Answer(ListKey key)
{
    const long row = HighlightAfter(key, current_, viewport()->height() / rowHeight_, CountRows());
    if (row < 0)
        return;
    SetCurrentRow(static_cast<int>(row));
    if (key == ListKey::Choose)
        choose_(static_cast<int>(row));
}

bool EntryListView::ScrollAcross(int key)
{
    switch (key) {
    case Qt::Key_Left: horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub); return true;
    case Qt::Key_Right: horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd); return true;
    default: return false;
    }
}

void EntryListView::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const Qt::KeyboardModifiers commandKeys = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    // Only text typed without a command key goes on with a search; a
    // modifier pressed on its way to a capital letter does not end one.
    const bool typing = !event->text().isEmpty() && event->text().front().isPrint() && (modifiers & commandKeys) == 0;
    if (typing) {
        Search(event->text());
        event->accept();
        return;
    }
    if (!ModifierKey(event->key()))
        typing_.Forget();
    // Return and Enter choose only when pressed on their own; the other
    // keys move with Shift or Ctrl held too, but leave Alt and the command
    // key to the menus and the buttons.
    const std::optional<ListKey> listKey = ListKeyOfQtKey(event->key());
    const Qt::KeyboardModifiers held =
        listKey == ListKey::Choose ? modifiers : modifiers & (Qt::AltModifier | Qt::MetaModifier);
    if (held == Qt::NoModifier && listKey) {
        Answer(*listKey);
        event->accept();
    } else if (held == Qt::NoModifier && ScrollAcross(event->key())) {
        event->accept();
    } else {
        event->ignore();
    }
}

void EntryListView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    typing_.Forget();
    // A press below the last row stores -1, which makes the moves and the release that follow do
    // nothing.
    pressed_ = RowAt(event->position().toPoint());
    if (pressed_ >= 0)
        SetCurrentRow(pressed_);
}

// A press dragged along the list moves the highlight with it; dragged past
// an edge, it goes on a row at each move.
void EntryListView::mouseMoveEvent(QMouseEvent* event)
{
    if (pressed_ < 0 || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint at = event->position().toPoint();
    if (at.y() < 0)
        SetCurrentRow(current_ - 1);
    else if (at.y() >= viewport()->height())
        SetCurrentRow(current_ + 1);
    else if (const int row = RowAt(at); row >= 0)
        SetCurrentRow(row);
}

// A click chooses the entry it was pressed and released on.
void EntryListView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int row = RowAt(event->position().toPoint());
    const bool click = row >= 0 && row == pressed_;
    // The press is over before the callback runs, so whatever the callback does finds no click in
    // progress.
    pressed_ = -1;
    if (click)
        choose_(row);
}

// The first click of the two has chosen already; the second only
// highlights.
void EntryListView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The second press arrives here instead of in mousePressEvent, and its release still follows;
    // with no pressed row that release chooses nothing.
    pressed_ = -1;
    if (const int row = RowAt(event->position().toPoint()); row >= 0)
        SetCurrentRow(row);
}

void EntryListView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // The current row looks different with the focus, so it alone is repainted here and when the
    // focus leaves.
    viewport()->update(RowRect(current_));
    TellFocus();
}

void EntryListView::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update(RowRect(current_));
}

// One event can carry several characters. They share one time, each goes on from the row the one
// before it found, and the highlight moves once at the end, if any was found. Splitting into UCS-4
// keeps a surrogate pair together as one character.
void EntryListView::Search(const QString& typed)
{
    const EntryRows& rows = rows_;
    const TypeToFind::TextAt textAt = [&rows](long row) { return rows.TextAt(static_cast<int>(row)); };
    const TypeToFind::Clock::time_point now = TypeToFind::Clock::now();
    long current = std::max(current_, 0);
    bool moved = false;
    for (const char32_t character : typed.toUcs4()) {
        if (const std::optional<long> found = typing_.Type(character, now, current, rows_.Count(), textAt)) {
            current = *found;
            moved = true;
        }
    }
    if (moved)
        SetCurrentRow(static_cast<int>(current));
}

}  // namespace zp::desktop
