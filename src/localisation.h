/* Texts shown in the window, the menu and the About requester: their
 * catalog identifiers, their built-in English texts, and the menu template
 * whose labels a catalog can replace. */
#ifndef ZARNOPICKER_LOCALISATION_H
#define ZARNOPICKER_LOCALISATION_H

#include "platform/exec.h"
#include "platform/intuition.h"

/* Installed catalogs rely on these numbers. */
enum
{
    MSG_PROJECT_MENU = 0,
    MSG_ABOUT_ITEM = 1,
    MSG_ABOUT_KEY = 2,
    MSG_ICONIFY_ITEM = 3,
    MSG_ICONIFY_KEY = 4,
    MSG_QUIT_ITEM = 5,
    MSG_QUIT_KEY = 6,
    MSG_CANCEL_GAD = 7,
    MSG_CONTINUE_GAD = 9,
    MSG_AUTHOR = 10,
    MSG_VERSION = 11,
    MSG_ABOUT_TITLE = 14
};

#define MSG_PROJECT_MENU_STR "Project"
#define MSG_ABOUT_ITEM_STR "About..."
#define MSG_ABOUT_KEY_STR "?"
#define MSG_ICONIFY_ITEM_STR "Iconify"
#define MSG_ICONIFY_KEY_STR "I"
#define MSG_QUIT_ITEM_STR "Quit"
#define MSG_QUIT_KEY_STR "Q"
#define MSG_CANCEL_GAD_STR "_Cancel"
#define MSG_CONTINUE_GAD_STR "_Continue"
#define MSG_AUTHOR_STR "Author"
#define MSG_VERSION_STR "Version:"
#define MSG_ABOUT_TITLE_STR "About Zarnopicker"

enum
{
    MAINMENU_RECORDS = 5
};

/* The Project menu: About..., Iconify, Quit. Its record order fixes the
 * menu numbers that a pick carries. */
extern struct NewMenu MainMenu[MAINMENU_RECORDS];

/* Points the menu labels and command keys at the open catalog's texts. */
void LocalizeMenus(void);

#endif
