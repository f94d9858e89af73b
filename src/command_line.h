/* The command line: refusing a Workbench start, the usage line, and the
 * keyword scan that fills in the window settings. */
#ifndef ZARNOPICKER_COMMAND_LINE_H
#define ZARNOPICKER_COMMAND_LINE_H

#include "platform/exec.h"

/* Sets the defaults and reads the command line. TRUE when the program is
 * to go on with the file named by argv[1]; FALSE when it has already said
 * what it had to say and must end. */
BOOL CommandLinePhase(LONG argc, STRPTR *argv);

/* Scans the keywords after the file name into the program state. */
void MyParseArgs(LONG argc, STRPTR *argv);

/* A decimal number as atoi reads it, clamped to the signed 32-bit range. */
LONG ConvertNumber(CONST_STRPTR text);

/* Copies text into a buffer of the given capacity, cutting it to fit; the
 * result is always terminated. */
void CopyBounded(STRPTR target, ULONG capacity, CONST_STRPTR text);

#endif
