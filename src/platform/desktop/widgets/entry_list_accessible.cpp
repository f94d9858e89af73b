/*
 * Presents the entry list to assistive technology as a list with one child for each row. The
 * installed factory makes an EntryListAccessible for a view, which creates an EntryItemAccessible
 * the first time a row is asked for and finds it again by its id. Items keep just the view and a
 * row number and read text, position and state from the view at each call, so they hold no copy
 * that could go stale.
 */
#include "entry_list_accessible.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <mutex>
#include <unordered_map>

#include "entry_list_view.h"
#include "entry_text.h"

namespace zp::desktop {

namespace {

// An item can outlive its row or its view. The QPointer turns null when the view is destroyed, and
// isValid also fails once the list has become shorter than the row; text, rect and state check it
// before they touch the view.
class EntryItemAccessible final : public QAccessibleInterface {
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

    QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name || !isValid())
            return {};
        return ShownText(view_->Rows().TextAt(row_));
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

    const EntryListView* View() const { return view_.data(); }
    int Row() const { return row_; }

private:
    QPointer<EntryListView> view_;
    int row_;
};

// Qt's registry owns the items, and items_ holds just their ids by row. It is mutable because the
// const child() fills it on demand, so a long list costs only the rows that were asked about.
class EntryListAccessible final : public QAccessibleWidget {
public:
    explicit EntryListAccessible(EntryListView* view) : QAccessibleWidget(view, QAccessible::List) {}

    // The items are the toolkit's to keep, but go with the list.
    ~EntryListAccessible() override
    {
        for (const auto& [row, id] : items_)
            QAccessible::deleteAccessibleInterface(id);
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

private:
    // The cast holds because the constructor accepts nothing but an EntryListView.
    EntryListView* View() const { return static_cast<EntryListView*>(widget()); }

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
