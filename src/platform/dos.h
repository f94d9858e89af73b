/* dos: files. */
#ifndef ZARNOPICKER_PLATFORM_DOS_H
#define ZARNOPICKER_PLATFORM_DOS_H

#include "exec.h"

/* A file handle; 0 is none. */
typedef intptr_t BPTR;

enum
{
    MODE_OLDFILE = 1005 /* open an existing file for reading */
};

struct DOSIFace : Interface
{
    BPTR Open(CONST_STRPTR name, LONG accessMode);
    LONG Close(BPTR file);
    int64 GetFileSize(BPTR file); /* -1 when the size cannot be had */
    LONG Read(BPTR file, APTR buffer, LONG length); /* bytes read, -1 on error */
};

/* Filled in by the run-time start-up before main. */
extern struct Library *DOSBase;
extern struct DOSIFace *IDOS;

#endif
