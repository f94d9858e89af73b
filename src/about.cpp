/*
 * Builds the about text in a fixed-size buffer and shows it in an information requester. The text
 * is put together piece by piece, each piece going where the last one ended, with labels from the
 * message catalog and the version number cut out of the embedded version tag. Text that doesn't
 * fit is cut off silently.
 */
#include "about.h"

#include <string.h>

#include "localisation.h"
#include "program_state.h"

// The leading NUL makes this an empty string when read from index 0, so VersionPart starts at
// index 1.
char versiontag[VERSIONTAG_SIZE] = "\0$VER: Zarnopicker 1.0 (27.7.2009)\0";

#define SPACER_LINE "                        \n"
// Each line is padded to 24 characters, the width of the spacer line.
#define MAKER_NOTICE                  \
    "Copyright (c) 2009      \n"      \
    "The Zarnopicker team    \n"      \
    "Free for any use        \n"
#define MAKER_NAME_FRAGMENT ": Zarnopicker team\n"

/* Appends as much of text as fits, keeping the terminator inside. */
static void AppendBounded(STRPTR buffer, CONST_STRPTR text)
{
    size_t used = strlen(buffer);
    // Needs a terminated string of at most ABOUT_TEXT_SIZE - 1 characters in the buffer; a longer
    // one would wrap this unsigned subtraction.
    size_t room = ABOUT_TEXT_SIZE - 1 - used;
    size_t length = strlen(text);

    if (length > room)
    {
        length = room;
    }
    memcpy(&buffer[used], text, length);
    buffer[used + length] = '\0';
}

/* The version text from its second space on: " 1.0 (27.7.2009)". Empty
 * when the text has fewer than two spaces. */
static CONST_STRPTR VersionPart(void)
{
    CONST_STRPTR version = &versiontag[1];
    UWORD position = 0;

    while (version[position] != '\0' && version[position] != ' ')
    {
        position++;
    }
    if (version[position] == '\0')
    {
        return &version[position];
    }
    position++;
    while (version[position] != '\0' && version[position] != ' ')
    {
        position++;
    }
    // For "$VER: Zarnopicker 1.0 ..." the spaces are at 5 and 17, so the result starts at 17 and
    // keeps its leading space as the separator after the label.
    return &version[position];
}

void BuildAboutText(STRPTR buffer)
{
    // AppendBounded finds the end with strlen, and the caller's array arrives uninitialised.
    buffer[0] = '\0';
    AppendBounded(buffer, "Zarnopicker\n");
    AppendBounded(buffer, SPACER_LINE);
    AppendBounded(buffer, MAKER_NOTICE);
    AppendBounded(buffer, SPACER_LINE);
    AppendBounded(buffer, ILocale->GetCatalogStr(MyCatalog, MSG_AUTHOR, MSG_AUTHOR_STR));
    AppendBounded(buffer, MAKER_NAME_FRAGMENT);
    AppendBounded(buffer, SPACER_LINE);
    AppendBounded(buffer, ILocale->GetCatalogStr(MyCatalog, MSG_VERSION, MSG_VERSION_STR));
    AppendBounded(buffer, VersionPart());
}

void OpenInfoWindow(void)
{
    char aboutText[ABOUT_TEXT_SIZE];
    struct Class *requesterClass;
    CONST_STRPTR title;
    CONST_STRPTR buttonText;
    Object *requester;

    BuildAboutText(aboutText);
    requesterClass = IRequester->REQUESTER_GetClass();
    title = ILocale->GetCatalogStr(MyCatalog, MSG_ABOUT_TITLE, MSG_ABOUT_TITLE_STR);
    buttonText = ILocale->GetCatalogStr(MyCatalog, MSG_CONTINUE_GAD, MSG_CONTINUE_GAD_STR);

    requester = IIntuition->NewObject(requesterClass, NULL,
                                      REQ_Type, REQTYPE_INFO,
                                      REQ_TitleText, title,
                                      REQ_BodyText, aboutText,
                                      REQ_GadgetText, buttonText,
                                      TAG_END);
    if (requester == NULL)
    {
        return;
    }
    IIntuition->IDoMethod(requester, RM_OPENREQ, NULL, MainWindow, NULL);
    IIntuition->DisposeObject(requester);
}
