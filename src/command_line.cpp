/*
 * Turns the argument vector into settings in the shared program state. CommandLinePhase writes the
 * defaults first, ends the run when no file name was given, and passes longer command lines to
 * MyParseArgs. That scan matches an argument against a table of keyword spellings, finds the value
 * behind an equals sign or in the next argument, and stores it clamped or cut to size. Quit also
 * decides the result of the phase, so it is cleared before the checks.
 */
#include "command_line.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "program_state.h"

enum KeywordKind
{
    KEYWORD_TEXT,
    KEYWORD_WIDTH,
    KEYWORD_HEIGHT,
    KEYWORD_TITLE,
    KEYWORD_PUBSCREEN
};

// Matching is case-sensitive, so an accepted spelling needs a row of its own: "width" has one,
// "Width" has none and is skipped.
struct KeywordForm
{
    CONST_STRPTR form;
    enum KeywordKind kind;
};

/* Tested in this order; the first form the argument begins with wins. */
static const struct KeywordForm KeywordForms[] = {
    {"TEXT", KEYWORD_TEXT},
    {"text", KEYWORD_TEXT},
    {"Text", KEYWORD_TEXT},
    {"WIDTH", KEYWORD_WIDTH},
    {"width", KEYWORD_WIDTH},
    {"HEIGHT", KEYWORD_HEIGHT},
    {"height", KEYWORD_HEIGHT},
    {"TITLE", KEYWORD_TITLE},
    {"title", KEYWORD_TITLE},
    {"PUBSCREEN", KEYWORD_PUBSCREEN},
    {"pubscreen", KEYWORD_PUBSCREEN},
};

static void PrintUsage(void)
{
    puts("Zarnopicker: Usage Zarnopicker <filename> TEXT/S WIDTH/N HEIGHT/N TITLE/K PUBSCREEN/K");
}

BOOL CommandLinePhase(LONG argc, STRPTR *argv)
{
    // Defaults go in before the scan, which overwrites only what a keyword names.
    strcpy(MyPubScreenName, "Workbench");
    strcpy(MainWinTitle, "Zarnopicker");
    Quit = 0;

    if (argc <= 0)
    {
        puts("Zarnopicker: Start from CLI/Shell only");
        Quit = 1;
        return FALSE;
    }
    if (argc == 1)
    {
        PrintUsage();
        Quit = 1;
        return FALSE;
    }
    if (argv[1][0] == '?')
    {
        PrintUsage();
        Quit = 1;
    }
    // Also reached after a question mark; the scan doesn't touch Quit, so the result stays FALSE.
    if (argc > 2)
    {
        MyParseArgs(argc, argv);
    }
    return Quit ? FALSE : TRUE;
}

LONG ConvertNumber(CONST_STRPTR text)
{
    long value = strtol(text, NULL, 10);

    // Matters where long has 64 bits: "3000000000" becomes 2147483647. Text without leading digits
    // gives 0.
    if (value > INT32_MAX)
    {
        return INT32_MAX;
    }
    if (value < INT32_MIN)
    {
        return INT32_MIN;
    }
    return (LONG)value;
}

void CopyBounded(STRPTR target, ULONG capacity, CONST_STRPTR text)
{
    // strncpy writes no terminator when the text fills the space, hence the next line. With
    // capacity 4, "abcdef" becomes "abc". The capacity must be at least 1, or the subtraction
    // wraps.
    strncpy(target, text, capacity - 1);
    target[capacity - 1] = '\0';
}

static const struct KeywordForm *FindKeyword(CONST_STRPTR argument)
{
    ULONG i;

    for (i = 0; i < sizeof(KeywordForms) / sizeof(KeywordForms[0]); i++)
    {
        if (strncmp(argument, KeywordForms[i].form, strlen(KeywordForms[i].form)) == 0)
        {
            return &KeywordForms[i];
        }
    }
    return NULL;
}

/* The value of a keyword: what follows "=" right after the keyword, or
 * else the whole next argument; NULL when there is none. */
static CONST_STRPTR KeywordValue(LONG argc, STRPTR *argv, LONG position, size_t formLength)
{
    // With "WIDTH=300" formLength is 5 and the value is "300"; "TITLE=" yields an empty string,
    // not NULL.
    if (argv[position][formLength] == '=')
    {
        return &argv[position][formLength + 1];
    }
    if (position + 1 < argc)
    {
        return argv[position + 1];
    }
    return NULL;
}

static void StoreKeywordValue(enum KeywordKind kind, CONST_STRPTR value)
{
    switch (kind)
    {
    case KEYWORD_WIDTH:
        MainWinW = ConvertNumber(value);
        break;
    case KEYWORD_HEIGHT:
        MainWinH = ConvertNumber(value);
        break;
    case KEYWORD_TITLE:
        CopyBounded(MainWinTitle, MAINWINTITLE_SIZE, value);
        break;
    case KEYWORD_PUBSCREEN:
        CopyBounded(MyPubScreenName, MYPUBSCREENNAME_SIZE, value);
        break;
    case KEYWORD_TEXT:
        break;
    }
}

void MyParseArgs(LONG argc, STRPTR *argv)
{
    LONG position;

    /* A value just used is examined again as a keyword of its own. */
    for (position = 2; position < argc; position++)
    {
        const struct KeywordForm *keyword = FindKeyword(argv[position]);
        CONST_STRPTR value;

        if (keyword == NULL)
        {
            continue;
        }
        // TEXT takes no value, so it is settled before KeywordValue could look at the next
        // argument.
        if (keyword->kind == KEYWORD_TEXT)
        {
            OutputText = 1;
            continue;
        }
        value = KeywordValue(argc, argv, position, strlen(keyword->form));
        if (value != NULL)
        {
            StoreKeywordValue(keyword->kind, value);
        }
    }
}
