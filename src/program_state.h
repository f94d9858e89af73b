/* The process-wide state of Zarnopicker: flags, signal masks, window
 * settings, object handles, ports, the catalog and the library handles.
 * One thread reads and writes all of it, so nothing here is locked. */
#ifndef ZARNOPICKER_PROGRAM_STATE_H
#define ZARNOPICKER_PROGRAM_STATE_H

#include "platform/exec.h"
#include "platform/dos.h"
#include "platform/intuition.h"
#include "platform/locale.h"
#include "platform/application.h"

enum
{
    MAINWINTITLE_SIZE = 256,    /* 255 characters and the terminator */
    MYPUBSCREENNAME_SIZE = 141  /* 140 characters and the terminator */
};

/* Flags: only ever 0 or 1. */
extern WORD Quit;
extern WORD AppIconified;
extern WORD OutputText;

/* Waiting and window input. */
extern ULONG Signals;
extern ULONG MainWin_sig;
extern ULONG DockPort_sig;
extern ULONG MyClass;
extern UWORD MyCode;

/* Window settings, final once the command line has been read. */
extern LONG MainWinW;
extern LONG MainWinH;
extern char MainWinTitle[MAINWINTITLE_SIZE];
extern char MyPubScreenName[MYPUBSCREENNAME_SIZE];

/* The content list and the main window's objects. */
extern struct List *UserList;
extern Object *MainGads[2];
extern Object *MainWin_maingr;
extern Object *MainWin_obj;
extern struct Window *MainWindow;
extern struct Screen *PrevScr;

/* Desktop integration and localisation. */
extern ULONG MyAppID;
extern struct MsgPort *DockPort;
extern struct Message *DockMsg;
extern struct MsgPort *MyAppIconPort;
extern struct Catalog *MyCatalog;

/* Libraries opened by the start-up ladder. */
extern struct Library *LocaleBase;
extern struct LocaleIFace *ILocale;
extern struct Library *GraphicsBase;
extern struct GraphicsIFace *IGraphics;
extern struct Library *IntuitionBase;
extern struct IntuitionIFace *IIntuition;
extern struct Library *ApplicationBase;
extern struct ApplicationIFace *IApplication;

#endif
