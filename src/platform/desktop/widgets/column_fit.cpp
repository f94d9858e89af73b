/*
 * Estimates the width of the list's column from a sample of its rows. SampleRows picks the rows,
 * SampledTextWidth ranks them by byte length and measures the longest in pixels, and ColumnFor
 * adds the padding and applies the upper limit.
 */
#include "column_fit.h"

#include <algorithm>
#include <cstring>

#include "entry_text.h"

namespace zp::desktop {

std::vector<int> SampleRows(int rowCount)
{
    std::vector<int> rows;
    if (rowCount <= 0)
        return rows;
    const int top = std::min(rowCount, columnSampleSize);
    for (int row = 0; row < top; ++row)
        rows.push_back(row);
    // Rounds top up to the next multiple of markSpacing, so no row is taken twice; were the
    // spacing 1000, 256 would round up to 1000.
    for (int row = (top + markSpacing - 1) / markSpacing * markSpacing; row < rowCount; row += markSpacing)
        rows.push_back(row);
    // The list is not empty here, as rowCount above 0 puts at least row 0 in it.
    if (rows.back() != rowCount - 1)
        rows.push_back(rowCount - 1);
    return rows;
}

int SampledTextWidth(const EntryRows& rows, const QFontMetrics& metrics)
{
    struct Sampled {
        int row;
        std::size_t bytes;
    };
    // Bytes past what could be shown do not make a text any wider.
    constexpr std::size_t counted = static_cast<std::size_t>(shownCharacters) * longestCharacterBytes;
    std::vector<Sampled> sample;
    for (int row : SampleRows(rows.Count())) {
        const char* text = rows.TextAt(row);
        sample.push_back({row, text != nullptr ? strnlen(text, counted) : 0});
    }
    // An empty sample makes longest equal to begin, so nothing is measured and the width is 0.
    const auto longest = sample.begin() + std::min<std::ptrdiff_t>(columnMeasuredRows, std::ssize(sample));
    // Only the front part needs sorting, since the rows behind longest are not measured.
    std::partial_sort(sample.begin(), longest, sample.end(),
                      [](const Sampled& a, const Sampled& b) { return a.bytes > b.bytes; });
    int widest = 0;
    for (auto each = sample.begin(); each != longest; ++each)
        widest = std::max(widest, metrics.horizontalAdvance(ShownText(rows.TextAt(each->row))));
    return widest;
}

int ColumnFor(int textWidth, int padding)
{
    return std::min(widestColumn, textWidth + padding);
}

}  // namespace zp::desktop
