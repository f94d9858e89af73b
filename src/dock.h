/* Registration with the application library, so that the dock can ask
 * the program to quit or to come to the front. */
#ifndef ZARNOPICKER_DOCK_H
#define ZARNOPICKER_DOCK_H

/* Registers under the program's name. A refusal is silent: the program
 * then runs unregistered, with MyAppID and DockPort_sig both 0. */
void RegisterMyApplication(void);

/* Handles and replies every message pending at the application port. */
void HandleDockMessages(void);

/* Withdraws the registration, if there is one. */
void UnregisterMyApplication(void);

#endif
