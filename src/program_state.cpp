/*
 * Defines the shared globals with the values they hold before start-up: flags, masks and IDs are
 * 0, handles are null and the window size is 200 by 200.
 */
#include "program_state.h"

WORD Quit = 0;
WORD AppIconified = 0;
WORD OutputText = 0;

ULONG Signals = 0;
ULONG MainWin_sig = 0;
ULONG DockPort_sig = 0;
ULONG MyClass = 0;
UWORD MyCode = 0;

LONG MainWinW = 200;
LONG MainWinH = 200;
// Neither buffer has an initialiser, but static storage is zeroed, so both start as empty,
// terminated strings.
char MainWinTitle[MAINWINTITLE_SIZE];
char MyPubScreenName[MYPUBSCREENNAME_SIZE];

struct List *UserList = NULL;
Object *MainGads[2] = {NULL, NULL};
Object *MainWin_maingr = NULL;
Object *MainWin_obj = NULL;
struct Window *MainWindow = NULL;
struct Screen *PrevScr = NULL;

ULONG MyAppID = 0;
struct MsgPort *DockPort = NULL;
struct Message *DockMsg = NULL;
struct MsgPort *MyAppIconPort = NULL;
struct Catalog *MyCatalog = NULL;

struct Library *LocaleBase = NULL;
struct LocaleIFace *ILocale = NULL;
struct Library *GraphicsBase = NULL;
struct GraphicsIFace *IGraphics = NULL;
struct Library *IntuitionBase = NULL;
struct IntuitionIFace *IIntuition = NULL;
struct Library *ApplicationBase = NULL;
struct ApplicationIFace *IApplication = NULL;
