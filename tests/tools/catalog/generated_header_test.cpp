// The program's identifiers and built-in texts, as the header generated
// from catalogs/Zarnopicker.cd gives them: installed catalogs and the
// program's own texts rely on exactly these.
#include <gtest/gtest.h>

#include <string>

#include "catalog_texts.h"

namespace {

// Checks a table of generated identifiers and their _STR macros against numbers and texts written
// out by hand. The two arrays are matched by position, so a new row needs its text at the same
// place in the second one. The numbers skip 8, 12 and 13: they are fixed values, not positions in
// the table.
TEST(GeneratedHeader, GivesTheProgramsIdentifiersAndBuiltInTexts)
{
    struct Case {
        int id;
        int number;
        // A std::string makes the comparison below go by content; two char pointers would be
        // compared by address.
        std::string text;
    };
    const Case cases[] = {
        {MSG_PROJECT_MENU, 0, MSG_PROJECT_MENU_STR},  {MSG_ABOUT_ITEM, 1, MSG_ABOUT_ITEM_STR},
        {MSG_ABOUT_KEY, 2, MSG_ABOUT_KEY_STR},        {MSG_ICONIFY_ITEM, 3, MSG_ICONIFY_ITEM_STR},
        {MSG_ICONIFY_KEY, 4, MSG_ICONIFY_KEY_STR},    {MSG_QUIT_ITEM, 5, MSG_QUIT_ITEM_STR},
        {MSG_QUIT_KEY, 6, MSG_QUIT_KEY_STR},          {MSG_CANCEL_GAD, 7, MSG_CANCEL_GAD_STR},
        {MSG_CONTINUE_GAD, 9, MSG_CONTINUE_GAD_STR},  {MSG_AUTHOR, 10, MSG_AUTHOR_STR},
        {MSG_VERSION, 11, MSG_VERSION_STR},           {MSG_ABOUT_TITLE, 14, MSG_ABOUT_TITLE_STR},
    };
    const char* const expected[] = {"Project", "About...", "?",         "Iconify", "I",        "Quit",
                                    "Q",       "_Cancel",  "_Continue", "Author",  "Version:", "About Zarnopicker"};
    // Stops the build when one array grows without the other, which would make the loop read past
    // the shorter one or leave rows unchecked.
    static_assert(std::size(cases) == std::size(expected));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(expected[i]);
        EXPECT_EQ(cases[i].id, cases[i].number);
        EXPECT_EQ(cases[i].text, expected[i]);
    }
}

}  // namespace
