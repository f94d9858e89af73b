// The list browser on screen: one column of entries, every row the same
// height, of which only the rows in view are ever laid out or drawn, so
// a list of any length opens as fast as a short one. The column starts as
// wide as a sample of the entries needs (see column_fit.h) and widens when
// a wider entry is drawn. A row cut by the view's right edge ends in an
// ellipsis there, and its tooltip holds its whole text. One entry, the
// current one, is highlighted; a click on an entry, or Return or Enter,
// chooses it.
#pragma once

#include <QAbstractScrollArea>
#include <QStyleOptionViewItem>
#include <functional>

#include "entry_rows.h"
#include "platform/system/list_keys.h"
#include "platform/system/type_to_find.h"
#include "row_scroll.h"

class QHelpEvent;

namespace zp::desktop {

class EntryListView final : public QAbstractScrollArea {
public:
    using ChooseFunction = std::function<void(int row)>;

    EntryListView(EntryRows rows, ChooseFunction choose, QWidget* parent = nullptr);

    const EntryRows& Rows() const { return rows_; }
    // -1 in an empty list; the first row when the list opens.
    int CurrentRow() const { return current_; }
    // Highlights the row, within the list, and scrolls it into view.
    void SetCurrentRow(int row);

    int RowHeight() const { return rowHeight_; }
    int ColumnWidth() const { return columnWidth_; }
    // A row's place in the viewport, which may lie outside it.
    QRect RowRect(int row) const;
    // The row at a point of the viewport, or -1.
    int RowAt(QPoint point) const;
    // A row's text as a whole, as far as any column shows it (see
    // entry_text.h); its tooltip and a screen reader give it so.
    QString RowText(int row) const;
    // Whether the view's right edge cuts the row's text, which then ends
    // in an ellipsis there.
    bool RowCut(int row) const;
    // Where a row's text starts, from the row's left edge.
    int TextLeft() const;
    // Highlights the row and chooses it, as a click does.
    void ChooseRow(int row);
    // Scrolls the row into view, highlighted or not.
    void ShowRow(int row);

    // Typing jumps to an entry as in every list of the system (see
    // type_to_find.h).
    void Search(const QString& typed);

protected:
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    std::int64_t TopPixel() const;
    // How every row is drawn, but for its place, text and state.
    QStyleOptionViewItem RowOption() const;
    // The part of a row the view shows: its text is cut at the right edge.
    QRect ShownRect(int row) const;
    void ShowTip(const QHelpEvent& event);
    void UpdateScrollBars();
    void Widen(int textWidth);
    CountUpTo CountRows() const;
    void Answer(ListKey key);
    bool ScrollAcross(int key);
    // Tells a screen reader of the current row.
    void TellFocus();
    void TellCurrent();

    EntryRows rows_;
    ChooseFunction choose_;
    int current_ = -1;
    int pressed_ = -1;  // the row a click started on
    int rowHeight_ = 0;
    // Room beside a row's text, read from the style once: every drawn row
    // is checked against the column width.
    int padding_ = 0;
    int columnWidth_ = 0;
    bool widened_ = false;  // the scroll bars are yet to follow the column
    RowScroll scroll_;
    TypeToFind typing_;
};

}  // namespace zp::desktop
