// The list browser's view: only the rows in sight are read and drawn, the
// column follows the entries without measuring them all, and the keys,
// the mouse and a screen reader find the rows where they are drawn.
#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plain_list.h"
#include "platform/desktop/widgets/column_fit.h"
#include "platform/desktop/widgets/entry_list_view.h"
#include "platform/desktop/widgets/entry_text.h"
#include "platform/desktop/widgets/row_scroll.h"

namespace zp::desktop::test {
namespace {

void Ignore(int)
{
}

// Shows the view and waits for it to be painted.
void Show(EntryListView& view, QSize size)
{
    view.resize(size);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QCoreApplication::processEvents();
}

// What a tooltip shows: its text as markup where the toolkit takes it for
// markup, as it stands otherwise.
QString ShownTip()
{
    const QString tip = QToolTip::text();
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

// Asks the view for the tooltip at the middle of a row, as the pointer
// resting there does.
void Hover(EntryListView& view, int row)
{
    const QPoint at(20, view.RowRect(row).center().y());
    QHelpEvent event(QEvent::ToolTip, at, view.viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(view.viewport(), &event);
}

bool InView(const EntryListView& view, int row)
{
    return view.viewport()->rect().contains(view.RowRect(row));
}

TEST(EntryListView, ViewOfAMillionReadsOnlyASampleAndTheRowsInSight)
{
    constexpr std::size_t count = 1000000;
    PlainList entries(Numbered(count));
    PlainList::reads = 0;
    EntryListView view(EntryRows(entries.List(), PlainList::TextOf), Ignore);
    Show(view, {300, 400});
    view.SetCurrentRow(static_cast<int>(count) - 1);
    QCoreApplication::processEvents();
    EXPECT_TRUE(InView(view, static_cast<int>(count) - 1));
    EXPECT_LT(PlainList::reads, 3000u) << "texts are read for the sample and the rows on screen only";
    EXPECT_GT(view.ColumnWidth(), view.fontMetrics().horizontalAdvance(QStringLiteral("entry number 1 of the")));
    EXPECT_EQ(view.verticalScrollBar()->maximum(),
              static_cast<int>(count) * view.RowHeight() - view.viewport()->height());
}

// A wide entry the sample missed widens the column once it is drawn, so
// the horizontal scroll bar reaches its end; a narrower one leaves the
// column as it is.
TEST(EntryListView, ColumnWidensForAWiderRowBroughtIntoView)
{
    std::vector<std::string> lines(3 * markSpacing, "short");
    const int wideRow = markSpacing + markSpacing / 2;
    lines[static_cast<std::size_t>(wideRow)] = std::string(300, 'W');
    PlainList entries(std::move(lines));
    EntryListView view(EntryRows(entries.List(), PlainList::TextOf), Ignore);
    Show(view, {200, 200});
    const int narrow = view.ColumnWidth();
    const int wide = view.fontMetrics().horizontalAdvance(QString(300, QLatin1Char('W')));
    ASSERT_LT(narrow, wide) << "the sample must miss the wide row for this case";
    view.verticalScrollBar()->setValue(markSpacing * view.RowHeight());
    QTest::qWait(50);
    EXPECT_EQ(view.ColumnWidth(), narrow) << "rows as narrow as the sample leave the column alone";
    view.SetCurrentRow(wideRow);
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.ColumnWidth() > wide; }, 2000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return view.horizontalScrollBar()->maximum() == view.ColumnWidth() - view.viewport()->width(); }, 2000))
        << "the scroll bar reaches the end of the wide entry";
    EXPECT_EQ(view.RowRect(wideRow).width(), view.ColumnWidth());
    view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->maximum());
    EXPECT_EQ(view.RowRect(wideRow).right(), view.viewport()->rect().right()) << "scrolled to its end";
}

// However long a line, the column stops at its widest and the line is
// decoded only as far as that column could show.
TEST(EntryListView, ALongLineIsCutWhereNoColumnCouldShowIt)
{
    PlainList entries({"short", std::string(4 * 1024 * 1024, 'W'), "short"});
    EntryListView view(EntryRows(entries.List(), PlainList::TextOf), Ignore);
    EXPECT_EQ(view.ColumnWidth(), widestColumn);
    ASSERT_GE(shownCharacters * view.fontMetrics().horizontalAdvance(QLatin1Char('W')), widestColumn)
        << "the cut lies beyond the widest column";
    Show(view, {300, 200});
    view.SetCurrentRow(1);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return view.horizontalScrollBar()->maximum() == widestColumn - view.viewport()->width(); }, 2000));
    EXPECT_EQ(view.ColumnWidth(), widestColumn) << "drawing the line keeps the column at its widest";
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->child(1)->text(QAccessible::Name).size(), shownCharacters) << "a reader is told what is shown";
}

// A row wider than the view is cut at its right edge, with its whole text
// in a tooltip and in what a reader is told of it, until the view is
// scrolled to the row's end; a row that fits has neither. Text that looks
// like markup is shown as it stands.
TEST(EntryListView, ARowCutByTheViewTellsItsWholeText)
{
    const std::string tail(80, 'W');
    PlainList entries({"short", "wide " + tail, "<b>bold</b> &amp; " + tail});
    EntryListView view(EntryRows(entries.List(), PlainList::TextOf), Ignore);
    Show(view, {200, 200});
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(view.RowCut(0));
    EXPECT_EQ(list->child(0)->text(QAccessible::Description), QString());
    Hover(view, 0);
    EXPECT_FALSE(QToolTip::isVisible()) << "a row shown whole has no tooltip";
    for (int row : {1, 2}) {
        SCOPED_TRACE(row);
        const QString whole = QString::fromStdString(entries.Text(static_cast<std::size_t>(row)));
        EXPECT_TRUE(view.RowCut(row));
        EXPECT_EQ(list->child(row)->text(QAccessible::Description).toStdString(), whole.toStdString());
        Hover(view, row);
        EXPECT_TRUE(QToolTip::isVisible());
        EXPECT_EQ(ShownTip().toStdString(), whole.toStdString());
    }
    Hover(view, 0);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); })) << "the tooltip goes with the pointer";

    QScrollBar* across = view.horizontalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return across->maximum() == view.ColumnWidth() - view.viewport()->width(); }));
    across->setValue(across->maximum());
    EXPECT_FALSE(view.RowCut(1)) << "scrolled to its end, the row shows all of it";
    EXPECT_EQ(list->child(1)->text(QAccessible::Description), QString());
}

// A reader asks the list what is selected, as a table of one column and,
// where the toolkit offers it, through its selection; selecting an entry
// makes it current without choosing it. Each entry is text a reader can
// walk, and picking it chooses it.
TEST(EntryListView, AReaderSelectsReadsAndPicksEntries)
{
    PlainList entries({"apple", "banana", "cherry"});
    int chosen = -1;
    EntryListView view(EntryRows(entries.List(), PlainList::TextOf), [&chosen](int row) { chosen = row; });
    Show(view, {200, 200});
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(list, nullptr);
    QAccessibleTableInterface* table = list->tableInterface();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->columnCount(), 1);
    EXPECT_EQ(table->cellAt(1, 0), list->child(1));
    EXPECT_EQ(table->cellAt(1, 1), nullptr);
    EXPECT_EQ(table->selectedRows(), QList<int>{0});
    EXPECT_EQ(table->selectedCells(), QList<QAccessibleInterface*>{list->child(0)});
    EXPECT_TRUE(table->selectRow(2));
    EXPECT_EQ(view.CurrentRow(), 2);
    EXPECT_EQ(table->selectedRows(), QList<int>{2});
    EXPECT_FALSE(table->isRowSelected(0));
    EXPECT_FALSE(table->unselectRow(2)) << "one entry is always current";
    EXPECT_FALSE(table->selectRow(3));
    EXPECT_EQ(table->selectedRowCount(), 1);
    QAccessibleTableCellInterface* cell = list->child(2)->tableCellInterface();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->rowIndex(), 2);
    EXPECT_TRUE(cell->isSelected());
    EXPECT_EQ(cell->table(), list);
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    QAccessibleSelectionInterface* selection = list->selectionInterface();
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->selectedItemCount(), 1);
    EXPECT_EQ(selection->selectedItem(0), list->child(2));
    EXPECT_TRUE(selection->select(list->child(1)));
    EXPECT_EQ(view.CurrentRow(), 1);
    EXPECT_TRUE(selection->isSelected(list->child(1)));
    table->selectRow(2);
#endif
    EXPECT_EQ(chosen, -1) << "selecting is not choosing";

    QAccessibleInterface* item = list->child(1);
    QAccessibleTextInterface* text = item->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), 6);
    EXPECT_EQ(text->text(0, 6), QStringLiteral("banana"));
    EXPECT_EQ(text->text(2, 4), QStringLiteral("na"));
    const QRect first = text->characterRect(0);
    const QRect third = text->characterRect(2);
    EXPECT_TRUE(item->rect().contains(first));
    EXPECT_GT(third.left(), first.right());
    EXPECT_EQ(text->offsetAtPoint(third.center()), 2);
    EXPECT_EQ(text->characterRect(6), QRect());

    QAccessibleActionInterface* action = item->actionInterface();
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->actionNames(), QStringList{QStringLiteral("pick")});
    action->doAction(QStringLiteral("pick"));
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(view.CurrentRow(), 1);
}

// The sample is the top of the list, the marked rows and the last row:
// rows reached without a walk.
TEST(EntryListView, SampleRowsAreTheTopTheMarksAndTheEnd)
{
    EXPECT_TRUE(SampleRows(0).empty());
    EXPECT_EQ(SampleRows(1), (std::vector<int>{0}));
    EXPECT_EQ(SampleRows(3), (std::vector<int>{0, 1, 2}));
    const std::vector<int> million = SampleRows(1000000);
    ASSERT_EQ(million.size(), static_cast<std::size_t>(columnSampleSize + 1000000 / markSpacing + 1));
    for (int row = 0; row < columnSampleSize; ++row)
        EXPECT_EQ(million[static_cast<std::size_t>(row)], row);
    for (std::size_t i = columnSampleSize; i + 1 < million.size(); ++i)
        EXPECT_EQ(million[i] % markSpacing, 0) << million[i];
    EXPECT_EQ(million.back(), 999999);
    EXPECT_TRUE(std::is_sorted(million.begin(), million.end()));
    EXPECT_EQ(std::adjacent_find(million.begin(), million.end()), million.end());
}

// Only the longest sampled texts are measured, and the widest of them
// sets the column.
TEST(EntryListView, ColumnStartsAsWideAsTheLongestSampledText)
{
    std::vector<std::string> lines(2 * markSpacing + 1, "x");
    lines[5] = "a longer first entry";
    lines[markSpacing] = "the longest of the marked entries";
    lines.back() = "last but not widest";
    PlainList entries(std::move(lines));
    EntryListView view(EntryRows(entries.List(), PlainList::TextOf), Ignore);
    const int widest = view.fontMetrics().horizontalAdvance(QStringLiteral("the longest of the marked entries"));
    EXPECT_GT(view.ColumnWidth(), widest);
    EXPECT_LT(view.ColumnWidth(), widest + 40) << "padding, not another text";
}

// The scroll bar counts pixels while the list's height fits in an int,
// and rows beyond; either way the last row can be brought into view.
TEST(RowScroll, PixelsWhileTheHeightFitsThenRows)
{
    struct Case {
        const char* name;
        int rows;
        int rowHeight;
        int viewportHeight;
        RowScroll expected;
    };
    const int fitting = INT_MAX / 20;
    const Case cases[] = {
        {"empty", 0, 20, 100, {0, 20, 100, 1}},
        {"shorter than the view", 3, 20, 100, {0, 20, 100, 1}},
        {"a few pages", 10, 20, 100, {100, 20, 100, 1}},
        {"tallest in pixels", fitting, 20, 100, {fitting * 20 - 100, 20, 100, 1}},
        {"one row more", fitting + 1, 20, 100, {fitting + 1 - 5, 1, 5, 20}},
        {"most rows", INT_MAX, 20, 110, {INT_MAX - 5, 1, 5, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RowScroll got = VerticalScroll(c.rows, c.rowHeight, c.viewportHeight);
        EXPECT_EQ(got.maximum, c.expected.maximum);
        EXPECT_EQ(got.singleStep, c.expected.singleStep);
        EXPECT_EQ(got.pageStep, c.expected.pageStep);
        EXPECT_EQ(got.unit, c.expected.unit);
    }
}

TEST(RowScroll, ARowIsBroughtIntoViewWithTheLeastMove)
{
    struct Case {
        const char* name;
        int rows;
        int value;
        int row;
        int expected;
    };
    // Rows of 20 pixels in a view of 100: five rows, or four and two halves.
    const int many = INT_MAX;
    const Case cases[] = {
        {"in view", 100, 40, 4, 40},
        {"above", 100, 40, 1, 20},
        {"below", 100, 40, 8, 80},
        {"partly below", 100, 30, 6, 40},
        {"partly above", 100, 30, 1, 20},
        {"the last", 100, 0, 99, 1900},
        {"by rows, in view", many, 1000, 1004, 1000},
        {"by rows, above", many, 1000, 999, 999},
        {"by rows, below", many, 1000, 1005, 1001},
        {"by rows, the last", many, 0, many - 1, many - 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RowScroll scroll = VerticalScroll(c.rows, 20, 100);
        EXPECT_EQ(ValueShowing(scroll, c.value, c.row, 20, 100), c.expected);
    }
    // A view lower than a row shows the row's top, and stays there.
    const RowScroll low = VerticalScroll(100, 20, 10);
    EXPECT_EQ(ValueShowing(low, 0, 5, 20, 10), 100);
    EXPECT_EQ(ValueShowing(low, 100, 5, 20, 10), 100);
}

// Each key moves the highlight and keeps it in view; the ends hold it.
TEST(EntryListView, KeysMoveTheHighlightAndKeepItInView)
{
    PlainList entries(Numbered(1000));
    EntryListView view(EntryRows(entries.List(), PlainList::TextOf), Ignore);
    Show(view, {300, 200});
    const int page = view.viewport()->height() / view.RowHeight() - 1;
    ASSERT_GT(page, 1);
    struct Case {
        const char* name;
        std::vector<Qt::Key> keys;
        int expected;
    };
    const Case cases[] = {
        {"down", {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down}, 3},
        {"up at the top", {Qt::Key_Up}, 0},
        {"page down", {Qt::Key_PageDown}, page},
        {"page down and up", {Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageUp}, page},
        {"end", {Qt::Key_End}, 999},
        {"down at the end", {Qt::Key_End, Qt::Key_Down, Qt::Key_PageDown}, 999},
        {"end then up", {Qt::Key_End, Qt::Key_Up}, 998},
        {"end then page up", {Qt::Key_End, Qt::Key_PageUp}, 999 - page},
        {"home", {Qt::Key_End, Qt::Key_Home}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.SetCurrentRow(0);
        for (const Qt::Key key : c.keys)
            QTest::keyClick(&view, key);
        EXPECT_EQ(view.CurrentRow(), c.expected);
        EXPECT_TRUE(InView(view, view.CurrentRow()));
    }
}

// A click chooses the row under it wherever the list is scrolled; a press
// dragged onto another row, or past an edge, moves the highlight but
// chooses nothing.
TEST(EntryListView, ClickChoosesTheRowUnderThePointer)
{
    PlainList entries(Numbered(1000));
    std::vector<int> chosen;
    const auto choose = [&chosen](int row) { chosen.push_back(row); };
    EntryListView view(EntryRows(entries.List(), PlainList::TextOf), choose);
    Show(view, {300, 200});
    view.verticalScrollBar()->setValue(500 * view.RowHeight() + view.RowHeight() / 2);
    const int top = view.RowAt({5, 0});
    EXPECT_EQ(top, 500);
    view.clearFocus();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.RowRect(top + 2).center());
    EXPECT_TRUE(view.hasFocus()) << "a click gives the list the focus";
    EXPECT_EQ(chosen, (std::vector<int>{502}));
    EXPECT_EQ(view.CurrentRow(), 502);
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.RowRect(top + 1).center());
    QTest::mouseMove(view.viewport(), view.RowRect(top + 3).center());
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.RowRect(top + 3).center());
    EXPECT_EQ(view.CurrentRow(), 503);
    EXPECT_EQ(chosen, (std::vector<int>{502})) << "released on another row than pressed";
    QTest::keyClick(&view, Qt::Key_Enter);
    EXPECT_EQ(chosen, (std::vector<int>{502, 503}));
    QTest::mousePress(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.RowRect(top).center());
    for (int move = 0; move < 3; ++move)
        QTest::mouseMove(view.viewport(), {5, -5 - move});
    EXPECT_EQ(view.CurrentRow(), top - 3) << "a drag past the top edge goes on upwards";
    EXPECT_TRUE(InView(view, top - 3));
    QTest::mouseRelease(view.viewport(), Qt::LeftButton, Qt::NoModifier, {5, -8});
    EXPECT_EQ(chosen, (std::vector<int>{502, 503}));
}

TEST(EntryListView, WheelScrollsTheViewAndLeavesTheHighlight)
{
    PlainList entries(Numbered(1000));
    EntryListView view(EntryRows(entries.List(), PlainList::TextOf), Ignore);
    Show(view, {300, 200});
    const QPoint at = view.viewport()->rect().center();
    QWheelEvent wheel(at, view.viewport()->mapToGlobal(at), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.viewport(), &wheel);
    EXPECT_EQ(view.verticalScrollBar()->value(), QApplication::wheelScrollLines() * view.RowHeight());
    EXPECT_EQ(view.CurrentRow(), 0);
    EXPECT_EQ(view.RowAt({5, 0}), QApplication::wheelScrollLines());
}

// The current row is drawn in the style's highlight, across the view, and
// the highlight leaves the row it moves from.
TEST(EntryListView, TheCurrentRowIsDrawnHighlighted)
{
    PlainList entries(Numbered(10));
    EntryListView view(EntryRows(entries.List(), PlainList::TextOf), Ignore);
    Show(view, {300, 200});
    view.setFocus();
    const QColor highlight = view.palette().color(QPalette::Active, QPalette::Highlight);
    const QColor base = view.palette().color(QPalette::Active, QPalette::Base);
    // A style may shade its highlight a little.
    const auto near = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 24;
    };
    ASSERT_FALSE(near(highlight, base));
    const auto colourAt = [&view](int row) {
        const QImage picture = view.viewport()->grab().toImage();
        return picture.pixelColor(picture.width() - 5, view.RowRect(row).center().y());
    };
    EXPECT_TRUE(near(colourAt(0), highlight));
    EXPECT_TRUE(near(colourAt(1), base));
    QTest::keyClick(&view, Qt::Key_Down);
    EXPECT_TRUE(near(colourAt(0), base));
    EXPECT_TRUE(near(colourAt(1), highlight));
}

TEST(EntryListView, AnEmptyListHasNoCurrentRowAndChoosesNothing)
{
    PlainList entries({});
    bool chosen = false;
    const auto choose = [&chosen](int) { chosen = true; };
    EntryListView view(EntryRows(entries.List(), PlainList::TextOf), choose);
    Show(view, {200, 100});
    EXPECT_EQ(view.CurrentRow(), -1);
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_End, Qt::Key_PageUp, Qt::Key_A, Qt::Key_Return})
        QTest::keyClick(&view, key);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, {5, 5});
    EXPECT_EQ(view.CurrentRow(), -1);
    EXPECT_FALSE(chosen);
    EXPECT_EQ(view.RowAt({5, 5}), -1);
}

// The rules of the search are the system's and are tested with it; here
// the view hands it what is typed and forgets the typing on other keys,
// though not on the Shift that a capital letter is typed with.
TEST(EntryListView, TypingMovesTheHighlightThroughTheSystemsSearch)
{
    PlainList entries({"Apple", "banana", "cherry", "Blueberry",
                       "\xC3\xA9"
                       "clair"});
    EntryListView view(EntryRows(entries.List(), PlainList::TextOf), Ignore);
    Show(view, {200, 200});
    view.setFocus();
    ASSERT_EQ(view.CurrentRow(), 0);
    QTest::keyClicks(&view, QStringLiteral("bl"));
    EXPECT_EQ(view.CurrentRow(), 3) << "both letters count, in either case";
    QTest::keyClick(&view, Qt::Key_Home);
    EXPECT_EQ(view.CurrentRow(), 0);
    QTest::keyClick(&view, 'b');
    QTest::keyClick(&view, 'L', Qt::ShiftModifier);
    EXPECT_EQ(view.CurrentRow(), 3) << "the Shift of the capital is no other key";
    QTest::keyClick(&view, Qt::Key_Home);
    QTest::keyClicks(&view, QString::fromUtf8("\xC3\x89"));
    EXPECT_EQ(view.CurrentRow(), 4) << "after another key a new search starts, case-blind beyond ASCII";
}

// A screen reader meets a list of items named by the entries, the current
// one selected and, while the list has the focus, focused.
TEST(EntryListView, AReaderFindsTheEntriesAsItemsAndTheCurrentOneFocused)
{
    PlainList entries({"apple", "banana", "cherry"});
    EntryListView view(EntryRows(entries.List(), PlainList::TextOf), Ignore);
    view.setAccessibleName(QStringLiteral("Fruit"));
    Show(view, {200, 200});
    view.setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.hasFocus(); }));
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&view);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("Fruit"));
    ASSERT_EQ(list->childCount(), 3);
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        QAccessibleInterface* item = list->child(row);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item, list->child(row)) << "an item is made once";
        EXPECT_EQ(item->role(), QAccessible::ListItem);
        EXPECT_EQ(item->text(QAccessible::Name).toStdString(), entries.Text(static_cast<std::size_t>(row)));
        EXPECT_EQ(list->indexOfChild(item), row);
        EXPECT_EQ(item->parent(), list);
        EXPECT_EQ(item->state().selected, row == 0);
        EXPECT_EQ(item->state().focused, row == 0);
        const QPoint centre = item->rect().center();
        EXPECT_EQ(list->childAt(centre.x(), centre.y()), item);
    }
    EXPECT_EQ(list->child(3), nullptr);
    EXPECT_EQ(list->child(-1), nullptr);
    EXPECT_EQ(list->focusChild(), list->child(0));

    QTest::keyClick(&view, Qt::Key_End);
    EXPECT_EQ(list->focusChild(), list->child(2));
    EXPECT_TRUE(list->child(2)->state().selected);
    EXPECT_FALSE(list->child(0)->state().selected);
    view.clearFocus();
    EXPECT_EQ(list->focusChild(), nullptr);
    EXPECT_FALSE(list->child(2)->state().focused);
    EXPECT_TRUE(list->child(2)->state().selected);
}

}  // namespace
}  // namespace zp::desktop::test
