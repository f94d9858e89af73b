/*
 * Builds the window's object tree, opens it on the chosen public screen and takes it down again.
 * OpenMainWindow creates the gadgets, wraps them in layouts and hands the root to a window object,
 * then records the window, its signal mask and the screen that was in front. The window object
 * outlives an iconified window, so ReopenMainWindow only has to open it again. The list, the icon
 * port and the menu texts must be ready beforehand.
 */
#include "main_window.h"

#include <stdio.h>

#include "localisation.h"
#include "program_state.h"

static Object *CreateListBrowser(struct List *list)
{
    // The gadget works on the caller's list itself, so the list must outlive it; ShutDown closes
    // the window before freeing the list.
    return IIntuition->NewObject(IListBrowser->LISTBROWSER_GetClass(), NULL,
                                 GA_ID, 0,
                                 GA_RelVerify, TRUE,
                                 LISTBROWSER_AutoFit, TRUE,
                                 LISTBROWSER_Labels, list,
                                 TAG_END);
}

static Object *CreateCancelButton(void)
{
    // With a NULL catalog this returns the built-in text, so the label needs no check of its own.
    CONST_STRPTR label = ILocale->GetCatalogStr(MyCatalog, MSG_CANCEL_GAD, MSG_CANCEL_GAD_STR);

    return IIntuition->NewObject(NULL, "button.gadget",
                                 GA_ID, 1,
                                 GA_RelVerify, TRUE,
                                 GA_Text, label,
                                 TAG_END);
}

static Object *CreateButtonRow(struct Class *layoutClass, Object *button)
{
    return IIntuition->NewObject(layoutClass, NULL,
                                 LAYOUT_BevelStyle, BVS_GROUP,
                                 LAYOUT_AddChild, button,
                                 CHILD_WeightedWidth, 100,
                                 CHILD_WeightedHeight, 0,
                                 TAG_END);
}

static Object *CreateRootLayout(struct Class *layoutClass, Object *listBrowser, Object *buttonRow)
{
    // The CHILD tags apply to the child added just before them. Height weights of 100 and 0 give
    // spare height to the list, while the button row keeps its minimum.
    return IIntuition->NewObject(layoutClass, NULL,
                                 LAYOUT_Orientation, LAYOUT_ORIENT_VERT,
                                 LAYOUT_BevelStyle, BVS_GROUP,
                                 LAYOUT_AddChild, listBrowser,
                                 CHILD_WeightedWidth, 100,
                                 CHILD_WeightedHeight, 100,
                                 LAYOUT_AddChild, buttonRow,
                                 CHILD_WeightedWidth, 100,
                                 CHILD_WeightedHeight, 0,
                                 TAG_END);
}

static Object *CreateWindowObject(Object *rootLayout)
{
    // Iconifying uses MyAppIconPort, so the port has to exist before this call.
    return IIntuition->NewObject(IWindow->WINDOW_GetClass(), NULL,
                                 WA_PubScreenName, MyPubScreenName,
                                 WA_Width, MainWinW,
                                 WA_Height, MainWinH,
                                 WA_Activate, TRUE,
                                 WA_Title, MainWinTitle,
                                 WA_DragBar, TRUE,
                                 WA_CloseGadget, TRUE,
                                 WA_DepthGadget, TRUE,
                                 WA_SizeGadget, TRUE,
                                 WA_SmartRefresh, TRUE,
                                 WA_IDCMP, IDCMP_RAWKEY,
                                 WA_NewLookMenus, TRUE,
                                 WINDOW_NewMenu, MainMenu,
                                 WINDOW_IconifyGadget, TRUE,
                                 WINDOW_IconTitle, "Zarnopicker",
                                 WINDOW_AppPort, MyAppIconPort,
                                 WINDOW_Position, WPOS_CENTERSCREEN,
                                 WINDOW_Layout, rootLayout,
                                 TAG_END);
}

/* Builds the tree bottom-up. Until the window object has taken the root
 * layout nobody owns the pieces, so a failure disposes of what was made so
 * far; a layout that has taken a child disposes of it along with itself. */
static BOOL CreateMainObjects(struct List *list)
{
    struct Class *layoutClass;
    Object *buttonRow;

    layoutClass = ILayout->LAYOUT_GetClass();
    MainGads[0] = CreateListBrowser(list);
    if (MainGads[0] == NULL)
    {
        return FALSE;
    }
    MainGads[1] = CreateCancelButton();
    if (MainGads[1] == NULL)
    {
        IIntuition->DisposeObject(MainGads[0]);
        MainGads[0] = NULL;
        return FALSE;
    }
    buttonRow = CreateButtonRow(layoutClass, MainGads[1]);
    if (buttonRow == NULL)
    {
        // The row that would have owned the button wasn't made, so both gadgets are disposed of
        // one by one.
        IIntuition->DisposeObject(MainGads[1]);
        IIntuition->DisposeObject(MainGads[0]);
        MainGads[1] = NULL;
        MainGads[0] = NULL;
        return FALSE;
    }
    MainWin_maingr = CreateRootLayout(layoutClass, MainGads[0], buttonRow);
    if (MainWin_maingr == NULL)
    {
        // The row already owns the Cancel button and takes it along; MainGads[1] is only cleared,
        // since disposing of it as well would free it twice.
        IIntuition->DisposeObject(buttonRow);
        IIntuition->DisposeObject(MainGads[0]);
        MainGads[1] = NULL;
        MainGads[0] = NULL;
        return FALSE;
    }
    MainWin_obj = CreateWindowObject(MainWin_maingr);
    if (MainWin_obj == NULL)
    {
        // The root now owns both gadgets and the row, so this one call releases them all.
        IIntuition->DisposeObject(MainWin_maingr);
        MainWin_maingr = NULL;
        MainGads[1] = NULL;
        MainGads[0] = NULL;
        return FALSE;
    }
    return TRUE;
}

static LONG MainWindowFailed(void)
{
    puts("Zarnopicker ERROR: Can't open main window");
    Quit = 1;
    return 0;
}

static void BringPubScreenToFront(void)
{
    // The lock keeps the screen from closing during the call. When no public screen has that name
    // the result is NULL and the screen order stays as it is.
    struct Screen *screen = IIntuition->LockPubScreen(MyPubScreenName);

    if (screen != NULL)
    {
        IIntuition->ScreenToFront(screen);
        IIntuition->UnlockPubScreen(MyPubScreenName, NULL);
    }
}

LONG OpenMainWindow(struct List *list)
{
    if (!CreateMainObjects(list))
    {
        return MainWindowFailed();
    }
    MainWindow = (struct Window *)IIntuition->IDoMethod(MainWin_obj, WM_OPEN, NULL);
    // The window object stays in MainWin_obj after this failure; CloseMainWindow disposes of it
    // during shutdown.
    if (MainWindow == NULL)
    {
        return MainWindowFailed();
    }
    IIntuition->GetAttr(WINDOW_SigMask, MainWin_obj, &MainWin_sig);

    /* Remembered without a lock: shutdown checks that it still exists. */
    PrevScr = IIntuition->LockScreenList();
    IIntuition->UnlockScreenList();

    // Has to follow the reading of PrevScr: otherwise the list could already begin with the public
    // screen, and shutdown couldn't bring back the one that was in front.
    BringPubScreenToFront();
    return 1;
}

BOOL ReopenMainWindow(void)
{
    MainWindow = (struct Window *)IIntuition->IDoMethod(MainWin_obj, WM_OPEN, NULL);
    if (MainWindow == NULL)
    {
        return FALSE;
    }
    // Cleared only on success, so a later request to come to the front tries again.
    AppIconified = 0;
    return TRUE;
}

void CloseMainWindow(void)
{
    if (MainWindow != NULL)
    {
        // Must precede the disposal, which closes the window this call refers to.
        IIntuition->StripIntuiMessages(NULL, MainWindow);
    }
    if (MainWin_obj != NULL)
    {
        IIntuition->DisposeObject(MainWin_obj);
    }
    // Clearing these makes a second call harmless, and a zero mask adds nothing to a Wait.
    MainWin_obj = NULL;
    MainWindow = NULL;
    MainWin_sig = 0;
}
