/* The content list: one list browser entry per newline-terminated line
 * of the input file, each with its own copy of the line. */
#ifndef ZARNOPICKER_CONTENT_LIST_H
#define ZARNOPICKER_CONTENT_LIST_H

#include "platform/exec.h"

/* NULL when there is nothing to show; a list without entries is a list. */
struct List *CreateContentList(CONST_STRPTR fileName);

/* Releases every entry and its text; the emptied header stays behind for
 * the system to reclaim. NULL is accepted. */
void FreeContentList(struct List *list);

#endif
