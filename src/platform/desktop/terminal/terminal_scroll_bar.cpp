#include "terminal_scroll_bar.h"

#include <algorithm>

namespace zp::desktop {

ScrollThumb ThumbOf(long track, long first, long shown, long count)
{
    if (count <= shown || track <= 0)
        return {};
    const long length = std::max(1L, track * shown / count);
    const long last = count - shown;
    const long start = (track - length) * std::clamp(first, 0L, last) / last;
    return ScrollThumb{start, length};
}

// The first row whose thumb starts on that cell, or on the next one it
// reaches where the list has fewer rows to scroll than the track cells.
long FirstRowAt(long start, long track, long shown, long count)
{
    const ScrollThumb thumb = ThumbOf(track, 0, shown, count);
    const long room = track - thumb.length;
    if (thumb.length == 0 || room <= 0)
        return 0;
    const long last = count - shown;
    const long kept = std::clamp(start, 0L, room);
    return (kept * last + room - 1) / room;
}

}  // namespace zp::desktop
