#include "window_input.h"

#include <stdio.h>

#include "about.h"
#include "main_window.h"
#include "program_state.h"

enum
{
    LIST_GADGET = 0,
    CANCEL_GADGET = 1
};

enum
{
    RAWKEY_ESC = 0x45 /* pressed; its release is 0xC5 */
};

enum
{
    PROJECT_MENU = 0,
    ABOUT_ITEM = 0,
    ICONIFY_ITEM = 1,
    QUIT_ITEM = 2
};

/* What one call of the handler reads from the list browser and the menu;
 * cleared once per call, not per event. */
struct InputValues
{
    LONG selected;
    struct Node *node;
    ULONG relEvent;
    STRPTR text;
    struct Menu *menuStrip;
};

static void HandleSelection(struct InputValues *values)
{
    IIntuition->GetAttrs(MainGads[0],
                         LISTBROWSER_Selected, &values->selected,
                         LISTBROWSER_SelectedNode, &values->node,
                         LISTBROWSER_RelEvent, &values->relEvent,
                         TAG_END);
    if (values->relEvent != LBRE_NORMAL)
    {
        return;
    }
    if (values->node != NULL && OutputText)
    {
        IListBrowser->GetListBrowserNodeAttrs(values->node, LBNCA_Text, &values->text, TAG_END);
        if (values->text != NULL)
        {
            puts(values->text);
        }
    }
    else
    {
        /* 32-bit wrap-around, as the index is a 32-bit number */
        printf("%ld\n", (long)(LONG)((ULONG)values->selected + 1));
    }
    Quit = 1;
}

static void HandleGadgetUp(struct InputValues *values)
{
    switch (MyClass & WMHI_GADGETMASK)
    {
    case LIST_GADGET:
        HandleSelection(values);
        break;
    case CANCEL_GADGET:
        Quit = 1;
        break;
    default:
        break;
    }
}

/* Only the lower 16 bits of the method's result tell success. */
static BOOL IconifyMainWindow(void)
{
    if ((UWORD)IIntuition->IDoMethod(MainWin_obj, WM_ICONIFY, NULL) == 0)
    {
        return FALSE;
    }
    MainWindow = NULL;
    AppIconified = 1;
    return TRUE;
}

static void HandleProjectItem(UWORD item)
{
    switch (item)
    {
    case ABOUT_ITEM:
        OpenInfoWindow();
        break;
    case ICONIFY_ITEM:
        if (IconifyMainWindow())
        {
            MyCode = MENUNULL;
        }
        break;
    case QUIT_ITEM:
        Quit = 1;
        break;
    default:
        break;
    }
}

/* Every item picked in one menu operation, in order, through NextSelect.
 * A pick is told by its number alone; without an item there is no next
 * pick to follow, so the chain ends there. */
static void HandleMenuPick(struct InputValues *values)
{
    IIntuition->GetAttr(WINDOW_MenuStrip, MainWin_obj, &values->menuStrip);
    while (MyCode != MENUNULL)
    {
        struct MenuItem *item = IIntuition->ItemAddress(values->menuStrip, MyCode);

        if (MENUNUM(MyCode) == PROJECT_MENU)
        {
            HandleProjectItem((UWORD)ITEMNUM(MyCode));
        }
        if (MainWindow == NULL || item == NULL)
        {
            MyCode = MENUNULL;
        }
        else
        {
            MyCode = item->NextSelect;
        }
    }
}

static void HandleInputEvent(struct InputValues *values)
{
    switch (MyClass & WMHI_CLASSMASK)
    {
    case WMHI_CLOSEWINDOW:
        Quit = 1;
        break;
    case WMHI_GADGETUP:
        HandleGadgetUp(values);
        break;
    case WMHI_RAWKEY:
        if (MyCode == RAWKEY_ESC)
        {
            Quit = 1;
        }
        break;
    case WMHI_ICONIFY:
        IconifyMainWindow();
        break;
    case WMHI_UNICONIFY:
        ReopenMainWindow();
        break;
    case WMHI_MENUPICK:
        HandleMenuPick(values);
        break;
    default:
        break;
    }
}

/* Drains the window object completely; events after Quit are handled
 * like any other. */
void HandleMainIDCMPMessages(void)
{
    struct InputValues values = {0, NULL, 0, NULL, NULL};

    while ((MyClass = (ULONG)IIntuition->IDoMethod(MainWin_obj, WM_HANDLEINPUT, &MyCode)) != WMHI_LASTMSG)
    {
        HandleInputEvent(&values);
    }
}
