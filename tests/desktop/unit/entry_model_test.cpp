// The list browser's model: a view of the exec list in place, texts
// decoded only when shown, invalid bytes shown rather than dropped.
#include <QScrollBar>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/desktop/widgets/entry_list_view.h"
#include "platform/desktop/widgets/entry_model.h"
#include "platform/desktop/widgets/entry_text.h"

namespace zp::desktop::test {
namespace {

// A list whose nodes name their texts, built without the system model so
// that a million entries cost only what they are.
class PlainList {
public:
    // The member order does the work here: texts_ is filled first, then nodes_ is sized from it
    // and never grows. The nodes are linked by address, so a growing vector would leave the links
    // pointing at freed memory. The header links to its own fields as well, so the object must
    // stay where it was built.
    explicit PlainList(std::vector<std::string> lines) : texts_(std::move(lines)), nodes_(texts_.size())
    {
        // An empty exec list is not all zeros: its head points at the tail field and its last
        // predecessor at the head field, with a null between them that ends every forward walk.
        list_.lh_Head = reinterpret_cast<struct Node*>(&list_.lh_Tail);
        list_.lh_Tail = nullptr;
        list_.lh_TailPred = reinterpret_cast<struct Node*>(&list_.lh_Head);
        auto* tail = reinterpret_cast<struct Node*>(&list_.lh_Tail);
        // The header is treated as a node whose ln_Succ is lh_Head. The first turn of the loop
        // therefore sets the list's head through the same assignment that links the later nodes,
        // and needs no case of its own.
        struct Node* previous = reinterpret_cast<struct Node*>(&list_.lh_Head);
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            // The node borrows the string's buffer, so a test can tell the text itself from a copy
            // by comparing addresses.
            nodes_[i].ln_Name = texts_[i].data();
            nodes_[i].ln_Pred = previous;
            previous->ln_Succ = &nodes_[i];
            previous = &nodes_[i];
        }
        // With no entries, previous is still the header, so these two lines write the empty form
        // once more and the list stays valid.
        previous->ln_Succ = tail;
        list_.lh_TailPred = previous;
    }

    const struct List* List() const { return &list_; }
    const std::string& Text(std::size_t i) const { return texts_[i]; }
    struct Node* NodeAt(std::size_t i) { return &nodes_[i]; }

    // Static, because the model is given a plain function that sees only the node. Each call is
    // counted, which lets the tests prove how few texts were looked at.
    static const char* TextOf(const struct Node* node)
    {
        ++reads;
        return node->ln_Name;
    }
    // Shared by all lists in the program, so a test that counts must set it to zero first; the
    // place where it does so decides which reads are counted.
    static inline std::size_t reads = 0;

private:
    std::vector<std::string> texts_;
    std::vector<struct Node> nodes_;
    struct List list_ {};
};

std::vector<std::string> Numbered(std::size_t count)
{
    std::vector<std::string> lines;
    lines.reserve(count);
    for (std::size_t i = 1; i <= count; ++i)
        lines.push_back("entry number " + std::to_string(i) + " of the long list");
    return lines;
}

TEST(EntryModel, MillionEntriesAreShownInPlace)
{
    constexpr std::size_t count = 1000000;
    PlainList entries(Numbered(count));
    // Zeroed before the model is built, so a text read during construction would count too.
    PlainList::reads = 0;
    EntryModel model(entries.List(), PlainList::TextOf);
    ASSERT_EQ(model.rowCount(), static_cast<int>(count));
    EXPECT_EQ(PlainList::reads, 0u) << "counting reads no text";
    // The bound allows for row 0 and for a last, partly filled span. Were the spacing 1000, it
    // would be 1001 pointers for the million entries.
    EXPECT_LE(model.OwnBytes(), (count / markSpacing + 1) * sizeof(struct Node*)) << "one pointer per mark, no more";
    for (std::size_t row : {std::size_t{0}, count / 2, count - 1}) {
        EXPECT_EQ(model.NodeAt(static_cast<int>(row)), entries.NodeAt(row));
        EXPECT_EQ(model.TextAt(static_cast<int>(row)), entries.Text(row).data()) << "the text itself, not a copy";
        EXPECT_EQ(model.data(model.index(static_cast<int>(row))).toString().toStdString(), entries.Text(row));
    }
    // The row equal to the count is where a walk would meet the list's tail, which is no entry and
    // must not be handed out as one.
    EXPECT_EQ(model.NodeAt(static_cast<int>(count)), nullptr);
    EXPECT_EQ(model.NodeAt(-1), nullptr);
}

// Each row is reached by a walk from whatever lies nearest: a mark, an
// end of the list or the row asked for before. A walk that starts from
// the wrong row, or steps the wrong way, lands on a neighbour.
TEST(EntryModel, RowsAreFoundInAnyOrder)
{
    // The sizes sit where marks begin to matter: a lone node, a pair, one full span, a span plus a
    // single row behind the next mark, and three spans with a short rest.
    for (const std::size_t count : {std::size_t{1}, std::size_t{2}, std::size_t{markSpacing},
                                    std::size_t{markSpacing + 1}, std::size_t{3 * markSpacing + 7}}) {
        SCOPED_TRACE(count);
        PlainList entries(Numbered(count));
        EntryModel model(entries.List(), PlainList::TextOf);
        ASSERT_EQ(model.rowCount(), static_cast<int>(count));
        const long last = static_cast<long>(count) - 1;
        const long spacing = markSpacing;
        // Long jumps alternate with steps of one row forwards and backwards, so that both the row
        // asked for before and the marks get their turn as the nearest start.
        const long order[] = {last,
                              0,
                              last / 2,
                              last / 2 + 1,
                              last / 2 - 1,
                              spacing - 1,
                              spacing,
                              spacing + 1,
                              last - 1,
                              spacing / 2,
                              spacing / 2 + 1,
                              2 * spacing + 3,
                              spacing + 2,
                              last,
                              last - spacing,
                              1,
                              0};
        for (const long row : order) {
            // One order serves all the sizes, so rows a short list lacks are passed over. With a
            // single entry last is 0, and last / 2 + 1 = 1 and last / 2 - 1 = -1 both drop out.
            if (row < 0 || row > last)
                continue;
            EXPECT_EQ(model.NodeAt(static_cast<int>(row)), entries.NodeAt(static_cast<std::size_t>(row)))
                << "row " << row;
        }
        // Going down by one each time makes the previous row the nearest start, one step behind.
        // ASSERT ends the test at the first wrong row instead of reporting thousands.
        for (long row = last; row >= 0; --row)
            ASSERT_EQ(model.NodeAt(static_cast<int>(row)), entries.NodeAt(static_cast<std::size_t>(row)))
                << "row " << row;
    }
}

TEST(EntryModel, ViewOfAMillionMeasuresOnlyASample)
{
    constexpr std::size_t count = 1000000;
    PlainList entries(Numbered(count));
    EntryModel model(entries.List(), PlainList::TextOf);
    // Zeroed after the model exists and before the view does, so only the view's sampling and
    // drawing are counted.
    PlainList::reads = 0;
    EntryListView view(&model, [](int) {});
    view.resize(300, 400);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.scrollToBottom();
    // Scrolling only schedules the repaint; handling the events now lets the bottom rows be drawn
    // and their reads be counted before the check.
    QCoreApplication::processEvents();
    // With this set, Qt takes one item's size for the whole list. Without it, the layout would ask
    // each of the million rows for its size.
    EXPECT_TRUE(view.uniformItemSizes());
    EXPECT_LT(PlainList::reads, 3000u) << "texts are read for the sample and the rows on screen only";
    EXPECT_GT(view.ColumnWidth(), view.fontMetrics().horizontalAdvance(QStringLiteral("entry number 1 of the")));
}

// A wide entry the sample missed widens the column once it is drawn, so
// the horizontal scroll bar reaches its end; a narrower one leaves the
// column as it is.
TEST(EntryListView, ColumnWidensForAWiderRowBroughtIntoView)
{
    std::vector<std::string> lines(3 * markSpacing, "short");
    // Halfway between two marks, where the sample does not look: were the spacing 100, this would
    // be row 150 of 300.
    const std::size_t wideRow = markSpacing + markSpacing / 2;
    lines[wideRow] = std::string(300, 'W');
    PlainList entries(std::move(lines));
    EntryModel model(entries.List(), PlainList::TextOf);
    EntryListView view(&model, [](int) {});
    view.resize(200, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const int narrow = view.ColumnWidth();
    const int wide = view.fontMetrics().horizontalAdvance(QString(300, QLatin1Char('W')));
    ASSERT_LT(narrow, wide) << "the sample must miss the wide row for this case";
    view.scrollTo(model.index(static_cast<int>(markSpacing)), QAbstractItemView::PositionAtTop);
    // That nothing widens cannot be waited for as a condition, so a fixed pause gives a mistaken
    // widening time to happen.
    QTest::qWait(50);
    EXPECT_EQ(view.ColumnWidth(), narrow) << "rows as narrow as the sample leave the column alone";
    view.scrollTo(model.index(static_cast<int>(wideRow)), QAbstractItemView::PositionAtCenter);
    // The column widens only once the row has been drawn, so the test polls for it instead of
    // checking right after the scroll.
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.ColumnWidth() > wide; }, 2000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return view.horizontalScrollBar()->maximum() >= view.ColumnWidth() - view.viewport()->width(); }, 2000))
        << "the scroll bar reaches the end of the wide entry";
    EXPECT_EQ(view.visualRect(model.index(static_cast<int>(wideRow))).width(), view.ColumnWidth());
}

// The model makes its own indexes; one past either end, in another
// column or under a row would let the view ask for a node that is not
// there.
TEST(EntryModel, IndexesExistForShownRowsOnly)
{
    PlainList entries(Numbered(3));
    EntryModel model(entries.List(), PlainList::TextOf);
    for (int row = 0; row < 3; ++row) {
        const QModelIndex index = model.index(row);
        ASSERT_TRUE(index.isValid());
        EXPECT_EQ(index.row(), row);
        EXPECT_EQ(index.model(), &model);
        EXPECT_EQ(model.data(index).toString().toStdString(), entries.Text(static_cast<std::size_t>(row)));
    }
    struct Case {
        int row;
        int column;
        bool underARow;
    };
    // The last case asks for row 0, column 0, which exists at the top level, so only its parent
    // can make the index invalid: entries have no children.
    for (const Case c :
         {Case{-1, 0, false}, Case{3, 0, false}, Case{0, 1, false}, Case{0, -1, false}, Case{0, 0, true}}) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.column << (c.underARow ? " under row 1" : ""));
        EXPECT_FALSE(model.index(c.row, c.column, c.underARow ? model.index(1) : QModelIndex()).isValid());
    }
}

TEST(EntryModel, EmptyAndMissingListsShowNothing)
{
    PlainList empty({});
    EXPECT_EQ(EntryModel(empty.List(), PlainList::TextOf).rowCount(), 0);
    // Here there is not even a header to follow, so the count has to be 0 without reading a head
    // pointer.
    EXPECT_EQ(EntryModel(nullptr, PlainList::TextOf).rowCount(), 0);
}

// The rules of the search are the system's and are tested with it; here
// the view hands it what is typed and forgets the typing on other keys.
TEST(EntryListView, TypingMovesTheHighlightThroughTheSystemsSearch)
{
    // "banana" comes before "Blueberry", so a search that kept only the first letter would stop at
    // row 1 instead of 3. The last text is written in two pieces because the c of "clair" is a hex
    // digit and would be taken into the escape before it.
    PlainList entries({"Apple", "banana", "cherry", "Blueberry",
                       "\xC3\xA9"
                       "clair"});
    EntryModel model(entries.List(), PlainList::TextOf);
    EntryListView view(&model, [](int) {});
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    view.setFocus();
    ASSERT_EQ(view.currentIndex().row(), 0);
    QTest::keyClicks(&view, QStringLiteral("bl"));
    EXPECT_EQ(view.currentIndex().row(), 3) << "both letters count, in either case";
    // Home has to end the search as well as move the highlight; otherwise the next letter would be
    // added to "bl" and match nothing.
    QTest::keyClick(&view, Qt::Key_Home);
    EXPECT_EQ(view.currentIndex().row(), 0);
    QTest::keyClicks(&view, QString::fromUtf8("\xC3\x89"));
    EXPECT_EQ(view.currentIndex().row(), 4) << "after another key a new search starts, case-blind beyond ASCII";
}

TEST(EntryText, BytesAreDecodedAndOddOnesShown)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::u16string shown;
    };
    // Each byte that is not part of a valid sequence gives one replacement character, so the three
    // bytes of an encoded surrogate give three. Control bytes appear as their control pictures, at
    // 0x2400 plus the byte: carriage return 0x0D becomes U+240D. Delete, 0x7F, has its picture at
    // U+2421.
    const Case cases[] = {
        {"ascii", "plain", u"plain"},
        {"two-byte", "caf\xC3\xA9", u"caf\u00E9"},
        {"four-byte", "\xF0\x9F\x8D\x8E", u"\U0001F34E"},
        {"lone continuation", "a\x80z", u"a\uFFFDz"},
        {"latin-1 byte", "caf\xE9!", u"caf\uFFFD!"},
        {"cut sequence", "\xE2\x82", u"\uFFFD\uFFFD"},
        {"overlong", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"beyond unicode", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"carriage return", "line\r", u"line\u240D"},
        {"tab and delete", "a\tb\x7F", u"a\u2409b\u2421"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString shown = DisplayText(QByteArrayView(c.bytes.data(), static_cast<qsizetype>(c.bytes.size())));
        EXPECT_EQ(shown, QString::fromStdU16String(c.shown));
    }
}

// The sample is the top of the list, the marked rows and the last row:
// rows the model reaches without a walk.
TEST(EntryListView, SampleRowsAreTheTopTheMarksAndTheEnd)
{
    EXPECT_TRUE(SampleRows(0).empty());
    EXPECT_EQ(SampleRows(1), (std::vector<int>{0}));
    EXPECT_EQ(SampleRows(3), (std::vector<int>{0, 1, 2}));
    const std::vector<int> million = SampleRows(1000000);
    // Row 0 is a mark but already among the top rows, so the division counts the marks after it,
    // and the 1 is the last row. Were the spacing 1024, there would be 976 such marks, the highest
    // at row 999424.
    ASSERT_EQ(million.size(), static_cast<std::size_t>(columnSampleSize + 1000000 / markSpacing + 1));
    for (int row = 0; row < columnSampleSize; ++row)
        EXPECT_EQ(million[static_cast<std::size_t>(row)], row);
    for (std::size_t i = columnSampleSize; i + 1 < million.size(); ++i)
        EXPECT_EQ(million[i] % markSpacing, 0) << million[i];
    EXPECT_EQ(million.back(), 999999);
    EXPECT_TRUE(std::is_sorted(million.begin(), million.end()));
    // In sorted rows equal ones lie side by side, so finding no such pair proves that no row is
    // sampled twice.
    EXPECT_EQ(std::adjacent_find(million.begin(), million.end()), million.end());
}

// Only the longest sampled texts are measured, and the widest of them
// sets the column.
TEST(EntryListView, ColumnStartsAsWideAsTheLongestSampledText)
{
    // Each part of the sample gets one long text: the top, a mark and the end. The last row, 2 *
    // markSpacing, is a mark as well as the end.
    std::vector<std::string> lines(2 * markSpacing + 1, "x");
    lines[5] = "a longer first entry";
    lines[markSpacing] = "the longest of the marked entries";
    lines.back() = "last but not widest";
    PlainList entries(std::move(lines));
    EntryModel model(entries.List(), PlainList::TextOf);
    EntryListView view(&model, [](int) {});
    // The view is never shown here, so the width has to come from the sample and not from rows
    // widened by drawing.
    const int widest = view.fontMetrics().horizontalAdvance(QStringLiteral("the longest of the marked entries"));
    EXPECT_GT(view.ColumnWidth(), widest);
    EXPECT_LT(view.ColumnWidth(), widest + 40) << "padding, not another text";
}

}  // namespace
}  // namespace zp::desktop::test
