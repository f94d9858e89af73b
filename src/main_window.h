/* The main window: the list browser above a Cancel button, on the chosen
 * public screen, with the Project menu and an iconify gadget. */
#ifndef ZARNOPICKER_MAIN_WINDOW_H
#define ZARNOPICKER_MAIN_WINDOW_H

#include "platform/exec.h"

/* 1 when the window is open; 0 after writing why not and setting Quit. */
LONG OpenMainWindow(struct List *list);

/* Takes the window and its whole object tree down; safe in any state. */
void CloseMainWindow(void);

/* Opens the window of an iconified window object again; TRUE when it is
 * open. On failure MainWindow is NULL and the window stays iconified. */
BOOL ReopenMainWindow(void);

#endif
