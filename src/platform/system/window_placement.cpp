/*
 * Fits width and height separately, then halves the space left over on each axis.
 */
#include "window_placement.h"

#include <algorithm>

namespace zp {

namespace {

long Fit(long asked, long smallest, long screen)
{
    // Without this cap the lower bound could exceed the upper one, which std::clamp does not
    // allow: a smallest of 80 on a screen of 60 becomes 60.
    const long least = std::min(smallest, screen);
    return asked <= 0 ? least : std::clamp(asked, least, screen);
}

}  // namespace

WindowFrame PlaceWindow(long width, long height, long smallestWidth, long smallestHeight, long screenWidth,
                        long screenHeight)
{
    WindowFrame frame;
    frame.width = Fit(width, smallestWidth, screenWidth);
    frame.height = Fit(height, smallestHeight, screenHeight);
    frame.left = (screenWidth - frame.width) / 2;
    frame.top = (screenHeight - frame.height) / 2;
    return frame;
}

}  // namespace zp
