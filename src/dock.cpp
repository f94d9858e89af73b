/*
 * Links the program to the application library: registering yields an id and a message port, the
 * port's signal bit becomes the mask the main loop waits on, and arriving messages set Quit or
 * bring the window forward.
 */
#include "dock.h"

#include <stdio.h>

#include "main_window.h"
#include "program_state.h"

void RegisterMyApplication(void)
{
    MyAppID = 0;
    MyAppID = IApplication->RegisterApplication("Zarnopicker", TAG_END);
    if (MyAppID == 0)
    {
        return;
    }
    IApplication->GetApplicationAttrs(MyAppID, APPATTR_Port, &DockPort, TAG_END);
    if (DockPort == NULL)
    {
        /* Without a port no message could reach us: run unregistered. */
        UnregisterMyApplication();
        MyAppID = 0;
        return;
    }
    // Wait takes a mask, not a bit number: signal bit 5 gives 32.
    DockPort_sig = (ULONG)1 << DockPort->mp_SigBit;
}

static void BringProgramToFront(void)
{
    if (AppIconified)
    {
        ReopenMainWindow();
    }
    else if (MainWindow != NULL)
    {
        IIntuition->WindowToFront(MainWindow);
        IIntuition->ActivateWindow(MainWindow);
    }
}

void HandleDockMessages(void)
{
    // One signal can stand for several messages, so the port is emptied.
    while ((DockMsg = IExec->GetMsg(DockPort)) != NULL)
    {
        switch (((struct ApplicationMsg *)DockMsg)->am_Type)
        {
        case APPLIBMT_Quit:
        case APPLIBMT_ForceQuit:
            Quit = 1;
            break;
        case APPLIBMT_ToFront:
            BringProgramToFront();
            break;
        default:
            break;
        }
        // Replying hands the message back to its sender, so it comes after the last read.
        IExec->ReplyMsg(DockMsg);
    }
}

void UnregisterMyApplication(void)
{
    if (MyAppID == 0)
    {
        return;
    }
    if (!IApplication->UnregisterApplication(MyAppID, TAG_END))
    {
        printf("Zarnopicker ERROR: Can't unregister your application id=%ld\n", (long)(LONG)MyAppID);
    }
}
