#include "entry_list_accessible.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QtGlobal>
#include <mutex>
#include <unordered_map>

#include "entry_list_view.h"

namespace zp::desktop {

namespace {

// What a reader may do with an entry: choose it, as a click does.
const QString pickAction = QStringLiteral("pick");

class EntryItemAccessible final : public QAccessibleInterface,
                                  public QAccessibleTextInterface,
                                  public QAccessibleActionInterface,
                                  public QAccessibleTableCellInterface {
public:
    EntryItemAccessible(EntryListView* view, int row) : view_(view), row_(row) {}

    bool isValid() const override { return !view_.isNull() && row_ < view_->Rows().Count(); }
    // A row is no QObject, so Qt cannot find the item through one; this is why the list registers
    // it and remembers its id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(view_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    void setText(QAccessible::Text, const QString&) override {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        switch (type) {
        case QAccessible::TextInterface: return static_cast<QAccessibleTextInterface*>(this);
        case QAccessible::ActionInterface: return static_cast<QAccessibleActionInterface*>(this);
        case QAccessible::TableCellInterface: return static_cast<QAccessibleTableCellInterface*>(this);
        default: return nullptr;
        }
    }

    // The name is the whole entry; a row the view cuts describes itself
    // with it too, as its tooltip does.
    QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return {};
        switch (kind) {
        case QAccessible::Name: return Whole();
        case QAccessible::Description: return view_->RowCut(row_) ? Whole() : QString();
        default: return {};
        }
    }

    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect row = view_->RowRect(row_);
        // RowRect is in the viewport's coordinates, while accessibility clients expect the
        // screen's.
        return {view_->viewport()->mapToGlobal(row.topLeft()), row.size()};
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.selectable = true;
        state.focusable = true;
        const bool current = view_->CurrentRow() == row_;
        // The current row is also the selected one, but it has the focus only while the view has
        // it.
        state.selected = current;
        state.focused = current && view_->hasFocus();
        state.offscreen = !view_->viewport()->rect().intersects(view_->RowRect(row_));
        return state;
    }

    // The text, read only and without a caret of its own.
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        return Whole().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Whole().size()); }
    QString attributes(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }
    void scrollToSubstring(int, int) override
    {
        if (isValid())
            view_->ShowRow(row_);
    }

    // Where the characters are drawn: from the row's text start, as the
    // font lays them out in a line.
    QRect characterRect(int offset) const override
    {
        const QString whole = Whole();
        if (!isValid() || offset < 0 || offset >= whole.size())
            return {};
        const QFontMetrics metrics = view_->fontMetrics();
        const QRect row = rect();
        const int left = row.left() + view_->TextLeft() + metrics.horizontalAdvance(whole.left(offset));
        return {left, row.top(), metrics.horizontalAdvance(whole.mid(offset, 1)), row.height()};
    }

    int offsetAtPoint(const QPoint& point) const override
    {
        const QRect row = rect();
        if (!row.contains(point))
            return -1;
        const QString whole = Whole();
        const QFontMetrics metrics = view_->fontMetrics();
        int right = row.left() + view_->TextLeft();
        for (int offset = 0; offset < whole.size(); ++offset) {
            right += metrics.horizontalAdvance(whole.at(offset));
            if (point.x() < right)
                return offset;
        }
        return -1;
    }

    QStringList actionNames() const override { return {pickAction}; }
    QString localizedActionName(const QString& name) const override
    {
        return name == pickAction ? QStringLiteral("Pick") : QString();
    }
    QString localizedActionDescription(const QString& name) const override
    {
        return name == pickAction ? QStringLiteral("Chooses this entry") : QString();
    }
    void doAction(const QString& name) override
    {
        if (name == pickAction && isValid())
            view_->ChooseRow(row_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // A cell of a table of one column.
    bool isSelected() const override { return isValid() && view_->CurrentRow() == row_; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return 0; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

    const EntryListView* View() const { return view_.data(); }
    int Row() const { return row_; }

private:
    QString Whole() const { return isValid() ? view_->RowText(row_) : QString(); }

    QPointer<EntryListView> view_;
    int row_;
};

#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
using SelectionInterface = QAccessibleSelectionInterface;

bool AsksForSelection(QAccessible::InterfaceType type)
{
    return type == QAccessible::SelectionInterface;
}
#else
// The toolkit has no selection interface before 6.5: the list answers
// its calls all the same, and readers learn what is selected from the
// table alone.
struct SelectionInterface {
    virtual ~SelectionInterface() = default;
    virtual int selectedItemCount() const = 0;
    virtual QList<QAccessibleInterface*> selectedItems() const = 0;
    virtual bool select(QAccessibleInterface* childItem) = 0;
    virtual bool unselect(QAccessibleInterface* childItem) = 0;
    virtual bool selectAll() = 0;
    virtual bool clear() = 0;
};

bool AsksForSelection(QAccessible::InterfaceType)
{
    return false;
}
#endif

// The list is a table of one column, as a reader walks lists; the one
// entry selected is the current one, and selecting another makes that
// one current.
class EntryListAccessible final : public QAccessibleWidget,
                                  public QAccessibleTableInterface,
                                  public SelectionInterface {
public:
    explicit EntryListAccessible(EntryListView* view) : QAccessibleWidget(view, QAccessible::List) {}

    // The items are the toolkit's to keep, but go with the list.
    ~EntryListAccessible() override
    {
        for (const auto& [row, id] : items_)
            QAccessible::deleteAccessibleInterface(id);
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        if (AsksForSelection(type))
            return static_cast<SelectionInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    int childCount() const override { return View()->Rows().Count(); }

    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Returning the known item keeps a row's identity the same from call to call and avoids
        // registering it twice.
        if (const auto known = items_.find(index); known != items_.end())
            return QAccessible::accessibleInterface(known->second);
        auto* item = new EntryItemAccessible(View(), index);
        // Registering hands the item over to Qt, so it is freed by deleteAccessibleInterface and
        // not by a delete here.
        items_.emplace(index, QAccessible::registerAccessibleInterface(item));
        return item;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto* item = dynamic_cast<const EntryItemAccessible*>(child);
        // The item must belong to this very view, since another list's item would carry a row
        // number that means nothing here. A null child fails the cast and gives -1.
        return item != nullptr && item->View() == View() ? item->Row() : -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        // The point comes in screen coordinates. A row number outside the list is turned into null
        // by child().
        return child(View()->RowAt(View()->viewport()->mapFromGlobal(QPoint(x, y))));
    }

    QAccessibleInterface* focusChild() const override
    {
        return View()->hasFocus() ? child(View()->CurrentRow()) : nullptr;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override { return column == 0 ? child(row) : nullptr; }
    int selectedCellCount() const override { return CurrentCount(); }
    QList<QAccessibleInterface*> selectedCells() const override { return Current(); }
    QString columnDescription(int) const override { return {}; }
    QString rowDescription(int) const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return CurrentCount(); }
    int columnCount() const override { return 1; }
    int rowCount() const override { return childCount(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override
    {
        return CurrentCount() != 0 ? QList<int>{View()->CurrentRow()} : QList<int>{};
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override { return row >= 0 && row == View()->CurrentRow(); }
    bool selectRow(int row) override { return MakeCurrent(row); }
    bool selectColumn(int) override { return false; }
    // One entry is always current: none is unselected but by selecting another.
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

    int selectedItemCount() const override { return CurrentCount(); }
    QList<QAccessibleInterface*> selectedItems() const override { return Current(); }
    bool select(QAccessibleInterface* childItem) override { return MakeCurrent(indexOfChild(childItem)); }
    bool unselect(QAccessibleInterface*) override { return false; }
    bool selectAll() override { return false; }
    bool clear() override { return false; }

private:
    // The cast holds because the constructor accepts nothing but an EntryListView.
    EntryListView* View() const { return static_cast<EntryListView*>(widget()); }

    int CurrentCount() const { return View()->CurrentRow() >= 0 ? 1 : 0; }

    QList<QAccessibleInterface*> Current() const
    {
        QAccessibleInterface* item = child(View()->CurrentRow());
        return item != nullptr ? QList<QAccessibleInterface*>{item} : QList<QAccessibleInterface*>{};
    }

    bool MakeCurrent(int row)
    {
        if (row < 0 || row >= childCount())
            return false;
        View()->SetCurrentRow(row);
        return true;
    }

    mutable std::unordered_map<int, QAccessible::Id> items_;
};

// Qt offers objects of other classes to the factory too; null leaves those to the other factories.
QAccessibleInterface* ListAccessibleFor(const QString&, QObject* object)
{
    auto* view = dynamic_cast<EntryListView*>(object);
    return view != nullptr ? new EntryListAccessible(view) : nullptr;
}

}  // namespace

// May be called for each view: the once_flag keeps the factory from being installed a second time,
// even from several threads.
void InstallListAccessibility()
{
    static std::once_flag installed;
    const auto install = [] { QAccessible::installFactory(ListAccessibleFor); };
    std::call_once(installed, install);
}

}  // namespace zp::desktop
