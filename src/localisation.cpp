/*
 * Keeps the menu template, filled with built-in texts, and swaps in catalog texts on request.
 * StartUp does this before the window object is created from the template.
 */
#include "localisation.h"

#include "program_state.h"

struct NewMenu MainMenu[MAINMENU_RECORDS] = {
    {NM_TITLE, MSG_PROJECT_MENU_STR, NULL, 0, 0, NULL},
    {NM_ITEM, MSG_ABOUT_ITEM_STR, MSG_ABOUT_KEY_STR, 0, 0, NULL},
    {NM_ITEM, MSG_ICONIFY_ITEM_STR, MSG_ICONIFY_KEY_STR, 0, 0, NULL},
    {NM_ITEM, MSG_QUIT_ITEM_STR, MSG_QUIT_KEY_STR, 0, 0, NULL},
    {NM_END, NULL, NULL, 0, 0, NULL},
};

void LocalizeMenus(void)
{
    // The indices follow the record order above, so moving a record means changing them too. The
    // strings belong to the catalog, which must stay open while the menu uses them.
    MainMenu[0].nm_Label = ILocale->GetCatalogStr(MyCatalog, MSG_PROJECT_MENU, MSG_PROJECT_MENU_STR);
    MainMenu[1].nm_Label = ILocale->GetCatalogStr(MyCatalog, MSG_ABOUT_ITEM, MSG_ABOUT_ITEM_STR);
    MainMenu[1].nm_CommKey = ILocale->GetCatalogStr(MyCatalog, MSG_ABOUT_KEY, MSG_ABOUT_KEY_STR);
    MainMenu[2].nm_Label = ILocale->GetCatalogStr(MyCatalog, MSG_ICONIFY_ITEM, MSG_ICONIFY_ITEM_STR);
    MainMenu[2].nm_CommKey = ILocale->GetCatalogStr(MyCatalog, MSG_ICONIFY_KEY, MSG_ICONIFY_KEY_STR);
    MainMenu[3].nm_Label = ILocale->GetCatalogStr(MyCatalog, MSG_QUIT_ITEM, MSG_QUIT_ITEM_STR);
    MainMenu[3].nm_CommKey = ILocale->GetCatalogStr(MyCatalog, MSG_QUIT_KEY, MSG_QUIT_KEY_STR);
}
