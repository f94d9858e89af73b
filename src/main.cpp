/* Zarnopicker: lets a script have the user pick one line of a text file. */
#include <stdio.h>

#include "command_line.h"
#include "content_list.h"
#include "dock.h"
#include "localisation.h"
#include "main_window.h"
#include "program_state.h"
#include "window_input.h"

/* Opens a library in version 52 and its interface in version 1, saying
 * which of the two is missing. The base is stored even when the interface
 * fails, so that the release sequence closes it. */
static struct Interface *OpenLibraryInterface(CONST_STRPTR libraryName, CONST_STRPTR interfaceName,
                                              struct Library **base, CONST_STRPTR libraryFailure,
                                              CONST_STRPTR interfaceFailure)
{
    struct Interface *iface;

    *base = IExec->OpenLibrary(libraryName, 52);
    if (*base == NULL)
    {
        puts(libraryFailure);
        return NULL;
    }
    iface = IExec->GetInterface(*base, interfaceName, 1, NULL);
    if (iface == NULL)
    {
        puts(interfaceFailure);
    }
    return iface;
}

static BOOL OpenLocale(void)
{
    ILocale = (struct LocaleIFace *)OpenLibraryInterface("locale.library", "main", &LocaleBase,
                                                         "Zarnopicker ERROR: Can't open locale.library v52",
                                                         "Zarnopicker ERROR: Can't open locale main interface");
    if (ILocale == NULL)
    {
        return FALSE;
    }
    /* No catalog is no error: the built-in English texts are used. */
    MyCatalog = ILocale->OpenCatalog(NULL, "Zarnopicker.catalog", OC_BuiltInLanguage, "english", TAG_END);
    return TRUE;
}

static BOOL OpenLibraries(void)
{
    if (!OpenLocale())
    {
        return FALSE;
    }
    IGraphics = (struct GraphicsIFace *)OpenLibraryInterface("graphics.library", "main", &GraphicsBase,
                                                             "Zarnopicker ERROR: Can't open graphics.library v52",
                                                             "Zarnopicker ERROR: Can't open graphics main interface");
    if (IGraphics == NULL)
    {
        return FALSE;
    }
    IIntuition = (struct IntuitionIFace *)OpenLibraryInterface(
        "intuition.library", "main", &IntuitionBase, "Zarnopicker ERROR: Can't open intuition.library v52",
        "Zarnopicker ERROR: Can't open intuition main interface");
    if (IIntuition == NULL)
    {
        return FALSE;
    }
    IApplication = (struct ApplicationIFace *)OpenLibraryInterface(
        "application.library", "application", &ApplicationBase, "Zarnopicker ERROR: Can't open application.library",
        "Zarnopicker ERROR: Can't obtain main interface from application.library");
    return IApplication != NULL ? TRUE : FALSE;
}

static BOOL CreateIconPort(void)
{
    MyAppIconPort = (struct MsgPort *)IExec->AllocSysObjectTags(ASOT_PORT, ASO_NoTrack, FALSE, TAG_END);
    if (MyAppIconPort == NULL)
    {
        puts("Zarnopicker ERROR: Can't open a message port");
        return FALSE;
    }
    return TRUE;
}

/* Acquires everything in its fixed order; TRUE when the window is open.
 * On FALSE the rung that failed has said so, if it says anything. */
static BOOL StartUp(CONST_STRPTR fileName)
{
    if (!OpenLibraries())
    {
        return FALSE;
    }
    RegisterMyApplication();
    if (!CreateIconPort())
    {
        return FALSE;
    }
    if (MyCatalog != NULL)
    {
        LocalizeMenus();
    }
    UserList = CreateContentList(fileName);
    if (UserList == NULL)
    {
        return FALSE;
    }
    return OpenMainWindow(UserList) ? TRUE : FALSE;
}

static void HandleSignals(void)
{
    Signals = IExec->Wait(DockPort_sig | MainWin_sig);
    if (Signals & DockPort_sig)
    {
        HandleDockMessages();
    }
    if (Signals & MainWin_sig)
    {
        HandleMainIDCMPMessages();
    }
}

/* The screen was remembered without a lock, so it may have closed since. */
static BOOL ScreenStillListed(struct Screen *wanted)
{
    struct Screen *screen;
    BOOL found = FALSE;

    for (screen = IIntuition->LockScreenList(); screen != NULL; screen = screen->NextScreen)
    {
        if (screen == wanted)
        {
            found = TRUE;
            break;
        }
    }
    IIntuition->UnlockScreenList();
    return found;
}

/* Drops an interface and closes its library, each only if it is held. */
static void CloseLibraryInterface(struct Interface *iface, struct Library *base)
{
    if (iface != NULL)
    {
        IExec->DropInterface(iface);
    }
    if (base != NULL)
    {
        IExec->CloseLibrary(base);
    }
}

/* The catalog is closed while the locale interface is still held. */
static void CloseLocale(void)
{
    if (MyCatalog != NULL)
    {
        ILocale->CloseCatalog(MyCatalog);
        MyCatalog = NULL;
    }
    CloseLibraryInterface(ILocale, LocaleBase);
    ILocale = NULL;
    LocaleBase = NULL;
}

static void CloseLibraries(void)
{
    CloseLibraryInterface(IApplication, ApplicationBase);
    IApplication = NULL;
    ApplicationBase = NULL;
    CloseLibraryInterface(IIntuition, IntuitionBase);
    IIntuition = NULL;
    IntuitionBase = NULL;
    CloseLibraryInterface(IGraphics, GraphicsBase);
    IGraphics = NULL;
    GraphicsBase = NULL;
    CloseLocale();
}

static void DeleteIconPort(void)
{
    if (MyAppIconPort != NULL)
    {
        IExec->FreeSysObject(ASOT_PORT, MyAppIconPort);
        MyAppIconPort = NULL;
    }
}

/* Releases, in the reverse order of acquisition, whatever was acquired. */
static void ShutDown(void)
{
    CloseMainWindow();
    if (PrevScr != NULL && ScreenStillListed(PrevScr))
    {
        IIntuition->ScreenToFront(PrevScr);
    }
    FreeContentList(UserList);
    UserList = NULL;
    DeleteIconPort();
    UnregisterMyApplication();
    CloseLibraries();
}

int main(int argc, char **argv)
{
    if (!CommandLinePhase(argc, argv))
    {
        return 0;
    }
    if (StartUp(argv[1]))
    {
        while (!Quit)
        {
            HandleSignals();
        }
    }
    ShutDown();
    return 0;
}
