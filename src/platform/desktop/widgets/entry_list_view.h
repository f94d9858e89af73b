// The list browser on screen: one column of entries, every row the same
// height, the column as wide as a sample of the texts needs. A click on
// an entry, or Return or Enter on the highlighted one, chooses it.
#pragma once

#include <QListView>
#include <functional>

#include "entry_model.h"
#include "platform/system/type_to_find.h"

namespace zp::desktop {

// How many entries the column width is measured from, spread evenly over
// the list and always including the first and the last.
inline constexpr int columnSampleSize = 256;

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

    ChooseFunction choose_;
    int columnWidth_ = 0;
    TypeToFind typing_;
};

// The rows the column width is measured from, in ascending order.
std::vector<int> SampleRows(int rowCount, int sampleSize);

}  // namespace zp::desktop
