/* Zarnopicker: lets a script have the user pick one line of a text file. */
#include <stdio.h>

#include "command_line.h"
#include "content_list.h"
#include "dock.h"
#include "localisation.h"
#include "main_window.h"
#include "program_state.h"
#include "window_input.h"

static BOOL OpenLocale(void)
{
    LocaleBase = IExec->OpenLibrary("locale.library", 52);
    if (LocaleBase == NULL)
    {
        puts("Zarnopicker ERROR: Can't open locale.library v52");
        return FALSE;
    }
    ILocale = (struct LocaleIFace *)IExec->GetInterface(LocaleBase, "main", 1, NULL);
    if (ILocale == NULL)
    {
        puts("Zarnopicker ERROR: Can't open locale main interface");
        return FALSE;
    }
    /* No catalog is no error: the built-in English texts are used. */
    MyCatalog = ILocale->OpenCatalog(NULL, "Zarnopicker.catalog", OC_BuiltInLanguage, "english", TAG_END);
    return TRUE;
}

static BOOL OpenGraphics(void)
{
    GraphicsBase = IExec->OpenLibrary("graphics.library", 52);
    if (GraphicsBase == NULL)
    {
        puts("Zarnopicker ERROR: Can't open graphics.library v52");
        return FALSE;
    }
    IGraphics = (struct GraphicsIFace *)IExec->GetInterface(GraphicsBase, "main", 1, NULL);
    if (IGraphics == NULL)
    {
        puts("Zarnopicker ERROR: Can't open graphics main interface");
        return FALSE;
    }
    return TRUE;
}

static BOOL OpenIntuition(void)
{
    IntuitionBase = IExec->OpenLibrary("intuition.library", 52);
    if (IntuitionBase == NULL)
    {
        puts("Zarnopicker ERROR: Can't open intuition.library v52");
        return FALSE;
    }
    IIntuition = (struct IntuitionIFace *)IExec->GetInterface(IntuitionBase, "main", 1, NULL);
    if (IIntuition == NULL)
    {
        puts("Zarnopicker ERROR: Can't open intuition main interface");
        return FALSE;
    }
    return TRUE;
}

static BOOL OpenApplication(void)
{
    ApplicationBase = IExec->OpenLibrary("application.library", 52);
    if (ApplicationBase == NULL)
    {
        puts("Zarnopicker ERROR: Can't open application.library");
        return FALSE;
    }
    IApplication = (struct ApplicationIFace *)IExec->GetInterface(ApplicationBase, "application", 1, NULL);
    if (IApplication == NULL)
    {
        puts("Zarnopicker ERROR: Can't obtain main interface from application.library");
        return FALSE;
    }
    return TRUE;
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
    if (!OpenLocale() || !OpenGraphics() || !OpenIntuition() || !OpenApplication())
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
    if (MyAppIconPort != NULL)
    {
        IExec->FreeSysObject(ASOT_PORT, MyAppIconPort);
        MyAppIconPort = NULL;
    }
    UnregisterMyApplication();
    if (IApplication != NULL)
    {
        IExec->DropInterface(IApplication);
        IApplication = NULL;
    }
    if (ApplicationBase != NULL)
    {
        IExec->CloseLibrary(ApplicationBase);
        ApplicationBase = NULL;
    }
    if (IIntuition != NULL)
    {
        IExec->DropInterface(IIntuition);
        IIntuition = NULL;
    }
    if (IntuitionBase != NULL)
    {
        IExec->CloseLibrary(IntuitionBase);
        IntuitionBase = NULL;
    }
    if (IGraphics != NULL)
    {
        IExec->DropInterface(IGraphics);
        IGraphics = NULL;
    }
    if (GraphicsBase != NULL)
    {
        IExec->CloseLibrary(GraphicsBase);
        GraphicsBase = NULL;
    }
    if (MyCatalog != NULL)
    {
        ILocale->CloseCatalog(MyCatalog);
        MyCatalog = NULL;
    }
    if (ILocale != NULL)
    {
        IExec->DropInterface(ILocale);
        ILocale = NULL;
    }
    if (LocaleBase != NULL)
    {
        IExec->CloseLibrary(LocaleBase);
        LocaleBase = NULL;
    }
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
