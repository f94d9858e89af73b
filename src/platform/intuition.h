/* intuition: screens, windows, menus, and the toolkit's object classes
 * (window, layout, list browser, button, requester).
 *
 * Objects, classes and windows are opaque: the program holds them and
 * hands them back, and reads only the few fields declared here. */
#ifndef ZARNOPICKER_PLATFORM_INTUITION_H
#define ZARNOPICKER_PLATFORM_INTUITION_H

#include "exec.h"

struct Object;
struct Class;
struct Window;

struct Screen
{
    struct Screen *NextScreen; /* next screen in the system's list, front to back */
    CONST_STRPTR Title;
};

/* Menus, as built from a NewMenu template. */
struct MenuItem
{
    struct MenuItem *NextItem;
    CONST_STRPTR ItemText;
    CONST_STRPTR Command;
    UWORD Flags;
    UWORD NextSelect; /* menu number of the next item picked, MENUNULL after the last */
};

struct Menu
{
    struct Menu *NextMenu;
    CONST_STRPTR MenuName;
    struct MenuItem *FirstItem;
};

struct NewMenu
{
    UBYTE nm_Type;
    CONST_STRPTR nm_Label;
    CONST_STRPTR nm_CommKey;
    UWORD nm_Flags;
    LONG nm_MutualExclude;
    APTR nm_UserData;
};

enum
{
    NM_END = 0,
    NM_TITLE = 1,
    NM_ITEM = 2,
    NM_SUB = 3
};

/* A menu number packs the menu (5 bits), the item (6 bits) and the
 * sub-item (5 bits) of a pick. */
#define MENUNUM(code) ((UWORD)(code) & 0x1F)
#define ITEMNUM(code) (((UWORD)(code) >> 5) & 0x3F)
#define SUBNUM(code) (((UWORD)(code) >> 11) & 0x1F)
#define FULLMENUNUM(menu, item, sub) ((UWORD)(((menu) & 0x1F) | (((item) & 0x3F) << 5) | (((sub) & 0x1F) << 11)))
#define NOMENU 0x1F
#define NOITEM 0x3F
#define NOSUB 0x1F
#define MENUNULL 0xFFFF

/* Input classes a window asks for itself. */
#define IDCMP_RAWKEY 0x00000400UL

/* Gadget attributes, common to every gadget class. */
#define GA_Dummy (TAG_USER + 0x1000)
#define GA_ID (GA_Dummy + 1)
#define GA_RelVerify (GA_Dummy + 2)
#define GA_Text (GA_Dummy + 3)

/* Layout attributes. */
#define LAYOUT_Dummy (TAG_USER + 0x2000)
#define LAYOUT_Orientation (LAYOUT_Dummy + 1)
#define LAYOUT_BevelStyle (LAYOUT_Dummy + 2)
#define LAYOUT_AddChild (LAYOUT_Dummy + 3)
#define CHILD_WeightedWidth (LAYOUT_Dummy + 4)
#define CHILD_WeightedHeight (LAYOUT_Dummy + 5)

enum
{
    LAYOUT_ORIENT_HORIZ = 0, /* the layout class's default */
    LAYOUT_ORIENT_VERT = 1
};

enum
{
    BVS_NONE = 0,
    BVS_GROUP = 1
};

/* List browser attributes. */
#define LISTBROWSER_Dummy (TAG_USER + 0x3000)
#define LISTBROWSER_Labels (LISTBROWSER_Dummy + 1)       /* struct List *, shown, never owned */
#define LISTBROWSER_AutoFit (LISTBROWSER_Dummy + 2)      /* BOOL: column width follows the texts */
#define LISTBROWSER_Selected (LISTBROWSER_Dummy + 3)     /* LONG: index of the selected node, -1 for none */
#define LISTBROWSER_SelectedNode (LISTBROWSER_Dummy + 4) /* struct Node *, or NULL */
#define LISTBROWSER_RelEvent (LISTBROWSER_Dummy + 5)     /* ULONG: LBRE_... of the last release */

enum
{
    LBRE_NORMAL = 1,
    LBRE_HIDECHILDREN = 2,
    LBRE_SHOWCHILDREN = 4,
    LBRE_EDITSTART = 8,
    LBRE_EDITEND = 16,
    LBRE_DOUBLECLICK = 32,
    LBRE_CHECKED = 64,
    LBRE_UNCHECKED = 128,
    LBRE_TITLECLICK = 256,
    LBRE_COLUMNADJUST = 512
};

/* List browser node attributes. */
#define LBNA_Dummy (TAG_USER + 0x3100)
#define LBNA_Column (LBNA_Dummy + 1) /* the column the LBNCA_ tags after it describe */
#define LBNCA_Text (LBNA_Dummy + 2)  /* STRPTR: the column's text, not copied */

/* Window attributes. */
#define WA_Dummy (TAG_USER + 0x4000)
#define WA_PubScreenName (WA_Dummy + 1)
#define WA_Width (WA_Dummy + 2)
#define WA_Height (WA_Dummy + 3)
#define WA_Activate (WA_Dummy + 4)
#define WA_Title (WA_Dummy + 5)
#define WA_DragBar (WA_Dummy + 6)
#define WA_CloseGadget (WA_Dummy + 7)
#define WA_DepthGadget (WA_Dummy + 8)
#define WA_SizeGadget (WA_Dummy + 9)
#define WA_SmartRefresh (WA_Dummy + 10)
#define WA_IDCMP (WA_Dummy + 11)
#define WA_NewLookMenus (WA_Dummy + 12)

#define WINDOW_Dummy (TAG_USER + 0x5000)
#define WINDOW_NewMenu (WINDOW_Dummy + 1)       /* struct NewMenu *: the menu strip's template */
#define WINDOW_IconifyGadget (WINDOW_Dummy + 2) /* BOOL */
#define WINDOW_IconTitle (WINDOW_Dummy + 3)     /* CONST_STRPTR: label of the iconify icon */
#define WINDOW_AppPort (WINDOW_Dummy + 4)       /* struct MsgPort *: where the icon's events arrive */
#define WINDOW_Position (WINDOW_Dummy + 5)
#define WINDOW_Layout (WINDOW_Dummy + 6) /* Object *: the root layout, owned from then on */
#define WINDOW_SigMask (WINDOW_Dummy + 7)   /* ULONG, get only: one mask for the object's life */
#define WINDOW_MenuStrip (WINDOW_Dummy + 8) /* struct Menu *, get only */
#define WINDOW_Window (WINDOW_Dummy + 9)    /* struct Window *, get only: NULL while not open */

enum
{
    WPOS_CENTERSCREEN = 1
};

/* Window methods. */
enum
{
    WM_OPEN = 0x570001,        /* (NULL) -> struct Window *, or NULL */
    WM_CLOSE = 0x570002,       /* (NULL) */
    WM_HANDLEINPUT = 0x570003, /* (UWORD *code) -> WMHI_... */
    WM_ICONIFY = 0x570004      /* (NULL) -> non-zero on success */
};

/* Results of WM_HANDLEINPUT: the class in the upper 16 bits, a detail
 * such as the gadget ID in the lower 16. */
#define WMHI_LASTMSG 0UL
#define WMHI_CLASSMASK 0xFFFF0000UL
#define WMHI_GADGETMASK 0x0000FFFFUL
#define WMHI_CLOSEWINDOW (1UL << 16)
#define WMHI_GADGETUP (2UL << 16)
#define WMHI_RAWKEY (3UL << 16)
#define WMHI_MENUPICK (4UL << 16)
#define WMHI_ICONIFY (5UL << 16)
#define WMHI_UNICONIFY (6UL << 16)

/* Requester attributes and method. */
#define REQ_Dummy (TAG_USER + 0x6000)
#define REQ_Type (REQ_Dummy + 1)
#define REQ_TitleText (REQ_Dummy + 2)
#define REQ_BodyText (REQ_Dummy + 3)
#define REQ_GadgetText (REQ_Dummy + 4)

enum
{
    REQTYPE_INFO = 0
};

enum
{
    RM_OPENREQ = 0x520001 /* (struct TagItem *attrs, struct Window *parent, struct Screen *screen) -> button */
};

struct IntuitionIFace : Interface
{
    Object *NewObjectA(struct Class *cls, CONST_STRPTR classID, const struct TagItem *tags);
    void DisposeObject(Object *object);
    uintptr_t IDoMethodA(Object *object, ULONG methodID, const uintptr_t *params, ULONG count);
    /* Stores the attribute in *storage, whose size is given; 0 when the
     * object has no such attribute. */
    ULONG GetAttrSized(ULONG attrID, Object *object, void *storage, size_t size);
    ULONG GetAttrsA(Object *object, const struct TagItem *tags);

    struct MenuItem *ItemAddress(const struct Menu *menuStrip, UWORD menuNumber);

    struct Screen *LockPubScreen(CONST_STRPTR name);
    void UnlockPubScreen(CONST_STRPTR name, struct Screen *screen);
    struct Screen *LockScreenList(void);
    void UnlockScreenList(void);
    void ScreenToFront(struct Screen *screen);
    void WindowToFront(struct Window *window);
    void ActivateWindow(struct Window *window);
    void StripIntuiMessages(struct MsgPort *port, struct Window *window);

    template <typename... Args>
    Object *NewObject(struct Class *cls, CONST_STRPTR classID, Args... tags)
    {
        return NewObjectA(cls, classID, TagList(tags...).Items());
    }

    template <typename... Args>
    uintptr_t IDoMethod(Object *object, ULONG methodID, Args... params)
    {
        const uintptr_t values[] = {0, TagValue(params)...};
        return IDoMethodA(object, methodID, values + 1, sizeof...(Args));
    }

    template <typename T>
    ULONG GetAttr(ULONG attrID, Object *object, T *storage)
    {
        return GetAttrSized(attrID, object, storage, sizeof(T));
    }

    /* (tag, address of storage) pairs ending with TAG_END. */
    template <typename... Args>
    ULONG GetAttrs(Object *object, Args... tags)
    {
        return GetAttrsA(object, TagList(tags...).Items());
    }
};

/* graphics.library is opened and held; none of its operations is used. */
struct GraphicsIFace : Interface
{
};

struct WindowIFace : Interface
{
    struct Class *WINDOW_GetClass(void);
};

struct LayoutIFace : Interface
{
    struct Class *LAYOUT_GetClass(void);
};

struct RequesterIFace : Interface
{
    struct Class *REQUESTER_GetClass(void);
};

struct ListBrowserIFace : Interface
{
    struct Class *LISTBROWSER_GetClass(void);

    struct Node *AllocListBrowserNodeA(UWORD columns, const struct TagItem *tags);
    void FreeListBrowserNode(struct Node *node);
    /* (tag, address of storage) pairs ending with TAG_END. */
    void GetListBrowserNodeAttrsA(struct Node *node, const struct TagItem *tags);

    template <typename... Args>
    struct Node *AllocListBrowserNode(UWORD columns, Args... tags)
    {
        return AllocListBrowserNodeA(columns, TagList(tags...).Items());
    }

    template <typename... Args>
    void GetListBrowserNodeAttrs(struct Node *node, Args... tags)
    {
        GetListBrowserNodeAttrsA(node, TagList(tags...).Items());
    }
};

/* The toolkit classes, opened by the run-time start-up before main and
 * closed after it returns; main never runs without them. */
extern struct Library *WindowBase;
extern struct WindowIFace *IWindow;
extern struct Library *LayoutBase;
extern struct LayoutIFace *ILayout;
extern struct Library *ListBrowserBase;
extern struct ListBrowserIFace *IListBrowser;
extern struct Library *RequesterBase;
extern struct RequesterIFace *IRequester;

#endif
