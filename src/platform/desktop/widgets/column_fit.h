// How wide the list's one column starts. Measuring every entry would cost
// a list of millions its start-up, so only a sample is measured: this
// many rows at the top, the rows the entry rows mark (see entry_rows.h)
// and the last; of those, only the columnMeasuredRows longest by their
// bytes. Over a sample the longest texts are the widest. The view widens
// the column as wider entries come into sight.
#pragma once

#include <QFontMetrics>
#include <vector>

#include "entry_rows.h"

namespace zp::desktop {

inline constexpr int columnSampleSize = 256;
inline constexpr int columnMeasuredRows = 16;
// The column grows no wider than this, whatever its entries: the
// horizontal scroll range stays one a scroll bar can be worked with.
inline constexpr int widestColumn = 16384;

// The rows the column width is measured from, in ascending order.
std::vector<int> SampleRows(int rowCount);

// The widest of the sampled texts as shown, in pixels.
int SampledTextWidth(const EntryRows& rows, const QFontMetrics& metrics);

// The column for a text of the width given, with the room beside it.
int ColumnFor(int textWidth, int padding);

}  // namespace zp::desktop
