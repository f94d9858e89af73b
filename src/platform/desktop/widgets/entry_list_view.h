// The list browser on screen: one column of entries, every row the same
// height. The column starts as wide as the longest texts of a sample need
// and widens when a wider entry is drawn, so no list is measured whole. A
// click on an entry, or Return or Enter on the highlighted one, chooses it.
#pragma once

#include <QListView>
#include <functional>
#include <vector>

#include "entry_model.h"
#include "platform/system/type_to_find.h"

namespace zp::desktop {

// The sample the column width starts from: this many rows at the top, the
// rows the model marks (see entry_model.h) and the last; of those, only
// the columnMeasuredRows longest by their bytes are measured.
inline constexpr int columnSampleSize = 256;
inline constexpr int columnMeasuredRows = 16;

class EntryListView final : public QListView {
public:
    using ChooseFunction = std::function<void(int row)>;

    EntryListView(EntryModel* model, ChooseFunction choose, QWidget* parent = nullptr);

    int ColumnWidth() const { return columnWidth_; }

    // Typing jumps to an entry as in every list of the system (see
    // type_to_find.h), rather than by the toolkit's own rules.
    void keyboardSearch(const QString& search) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int MeasureColumn(const EntryModel& model) const;
    void Widen(int textWidth);

    ChooseFunction choose_;
    // Room beside a row's text, read from the style once: every drawn row
    // is checked against the column width.
    int padding_ = 0;
    int columnWidth_ = 0;
    TypeToFind typing_;
};

// The rows the column width is measured from, in ascending order.
std::vector<int> SampleRows(int rowCount);

}  // namespace zp::desktop
