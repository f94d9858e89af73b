// The list's scroll bar, down the frame's right side: a track of cells
// beside the rows in view, and a thumb whose length and place on it show
// which of the list's rows those are, in proportion.
#pragma once

namespace zp::desktop {

struct ScrollThumb {
    long start = 0;   // cells from the top of the track
    long length = 0;  // 0 when every row is in view: no thumb
};

// The thumb on a track of `track` cells, for `shown` rows in view from
// `first` of a list of `count` rows; never shorter than a cell.
ScrollThumb ThumbOf(long track, long first, long shown, long count);

// The first row in view that puts the thumb's start on `start`, kept on
// the track (or on the next cell the thumb reaches, where the list has
// fewer rows to scroll than the track has cells): where a drag of the
// thumb takes the list.
long FirstRowAt(long start, long track, long shown, long count);

}  // namespace zp::desktop
