/* Input of the main window: the selection result, Cancel, close, Esc,
 * iconify and uniconify, and the Project menu. */
#ifndef ZARNOPICKER_WINDOW_INPUT_H
#define ZARNOPICKER_WINDOW_INPUT_H

/* Handles every input event pending at the window object. */
void HandleMainIDCMPMessages(void);

#endif
