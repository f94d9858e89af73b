/*
 * Loads the whole file into a temporary buffer, cuts it at the newlines and gives each line a
 * separately allocated text held by a list browser node. The buffer is released before the list is
 * returned, so no entry may point into it. FreeContentList undoes the work node by node.
 */
#include "content_list.h"

#include <stdio.h>
#include <string.h>

#include "program_state.h"

/* Read reports a signed 32-bit count, so a larger file could never be
 * read whole. */
#define LARGEST_READABLE_FILE ((int64)INT32_MAX)

static void AddLineEntry(struct List *list, CONST_STRPTR line, ULONG length)
{
    STRPTR text;
    struct Node *node;

    // The extra byte holds the terminator, so an empty line still gets a valid one-byte text.
    text = (STRPTR)IExec->AllocVecTags(length + 1, TAG_END);
    if (text == NULL)
    {
        return;
    }
    strncpy(text, line, length);
    text[length] = '\0';

    node = IListBrowser->AllocListBrowserNode(1, LBNA_Column, 0, LBNCA_Text, text, TAG_END);
    if (node == NULL)
    {
        // No node took the text, so it is released here; this line is left out and the next ones
        // are still added.
        IExec->FreeVec(text);
        return;
    }
    IExec->AddTail(list, node);
}

/* Only a newline ends a line; whatever follows the last one is no line. */
static void AddLineEntries(struct List *list, CONST_STRPTR buffer, ULONG size)
{
    CONST_STRPTR lineStart = buffer;
    CONST_STRPTR end = buffer + size;
    CONST_STRPTR newline;

    // The buffer has no terminator, so the search is bounded by the bytes left. "a\n\nbc" gives
    // the entries "a" and "".
    while ((newline = (CONST_STRPTR)memchr(lineStart, '\n', (size_t)(end - lineStart))) != NULL)
    {
        AddLineEntry(list, lineStart, (ULONG)(newline - lineStart));
        lineStart = newline + 1;
    }
}

static struct List *ReadContentList(BPTR file, ULONG size)
{
    STRPTR buffer;
    struct List *list;

    buffer = (STRPTR)IExec->AllocVecTags(size, TAG_END);
    if (buffer == NULL)
    {
        puts("Zarnopicker ERROR: Not enough free memory");
        return NULL;
    }
    // A failed or short read differs from size, and a partial file is never shown.
    if ((int64)IDOS->Read(file, buffer, (LONG)size) != (int64)size)
    {
        IExec->FreeVec(buffer);
        return NULL;
    }
    list = (struct List *)IExec->AllocSysObjectTags(ASOT_LIST, ASO_NoTrack, FALSE, TAG_END);
    if (list != NULL)
    {
        AddLineEntries(list, buffer, size);
    }
    IExec->FreeVec(buffer);
    return list;
}

struct List *CreateContentList(CONST_STRPTR fileName)
{
    BPTR file;
    int64 size;
    struct List *list = NULL;

    if (fileName == NULL || fileName[0] == '\0')
    {
        return NULL;
    }
    file = IDOS->Open(fileName, MODE_OLDFILE);
    if (file == 0)
    {
        printf("Zarnopicker ERROR: Can't open file %s\n", fileName);
        return NULL;
    }
    size = IDOS->GetFileSize(file);
    // An empty file leaves list NULL, but the file is still closed below.
    if (size > 0 && size <= LARGEST_READABLE_FILE)
    {
        list = ReadContentList(file, (ULONG)size);
    }
    IDOS->Close(file);
    return list;
}

void FreeContentList(struct List *list)
{
    struct Node *node;

    if (list == NULL)
    {
        return;
    }
    while ((node = IExec->RemHead(list)) != NULL)
    {
        STRPTR text = NULL;

        // The text must be fetched while the node exists, as the node holds the pointer to it.
        IListBrowser->GetListBrowserNodeAttrs(node, LBNCA_Text, &text, TAG_END);
        if (text != NULL)
        {
            IExec->FreeVec(text);
        }
        IListBrowser->FreeListBrowserNode(node);
    }
}
