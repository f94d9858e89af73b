/* The version string and the About requester. */
#ifndef ZARNOPICKER_ABOUT_H
#define ZARNOPICKER_ABOUT_H

#include "platform/exec.h"

enum
{
    VERSIONTAG_SIZE = 36,
    ABOUT_TEXT_SIZE = 1040 /* terminator included */
};

/* A NUL, the version text the system's version command looks for, and
 * two NULs. */
extern char versiontag[VERSIONTAG_SIZE];

/* Writes the About text into a buffer of ABOUT_TEXT_SIZE bytes; catalog
 * texts too long for it are cut, and the text is always terminated. */
void BuildAboutText(STRPTR buffer);

/* Shows the About requester over the main window and returns once the
 * user has closed it, or at once when it can't be made. */
void OpenInfoWindow(void);

#endif
