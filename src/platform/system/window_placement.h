// Where a window opens on its screen. The window asks for an outer size;
// a width or height of 0 or less, or one below the smallest at which its
// layout still fits, becomes that smallest; one larger than the screen is
// cut to the screen, the smallest included. The frame is then centred on
// the screen, whatever size it ended at.
#pragma once

namespace zp {

struct WindowFrame {
    long left = 0;
    long top = 0;
    long width = 0;
    long height = 0;

    bool operator==(const WindowFrame&) const = default;
};

WindowFrame PlaceWindow(long width, long height, long smallestWidth, long smallestHeight, long screenWidth,
                        long screenHeight);

}  // namespace zp
