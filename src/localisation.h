/* Texts shown in the window, the menu and the About requester: their
 * catalog identifiers, their built-in English texts, and the menu template
 * whose labels a catalog can replace. */
#ifndef ZARNOPICKER_LOCALISATION_H
#define ZARNOPICKER_LOCALISATION_H

#include "platform/exec.h"
#include "platform/intuition.h"

/* The identifiers (MSG_...) and their built-in texts (MSG_..._STR), written
 * from catalogs/Zarnopicker.cd at build time. */
#include "catalog_texts.h"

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
