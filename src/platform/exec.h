/* exec: base types, tag lists, lists and nodes, ports and messages,
 * signals, memory, system objects, libraries and interfaces.
 *
 * This is the operating system as the program sees it. Every operation
 * is reached through an interface obtained from a library, as on the real
 * system; the bodies live in platform/system/. */
#ifndef ZARNOPICKER_PLATFORM_EXEC_H
#define ZARNOPICKER_PLATFORM_EXEC_H

#include <stddef.h>
#include <stdint.h>

/* Base types, with the widths the program relies on. */
typedef uint8_t UBYTE;
typedef int8_t BYTE;
typedef uint16_t UWORD;
typedef int16_t WORD;
typedef uint32_t ULONG;
typedef int32_t LONG;
typedef int64_t int64;
typedef int16_t BOOL;
typedef void *APTR;
typedef char *STRPTR;
typedef const char *CONST_STRPTR;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

/* Tag lists. A tag's data is wide enough for a pointer on this host. */
typedef ULONG Tag;

struct TagItem
{
    Tag ti_Tag;
    uintptr_t ti_Data;
};

#define TAG_END 0UL
#define TAG_DONE TAG_END
#define TAG_USER 0x80000000UL

#include "tag_list.h"

/* Lists and nodes: a doubly linked list whose header holds a head and a
 * tail sentinel, so that neither end needs a special case. */
struct Node
{
    struct Node *ln_Succ;
    struct Node *ln_Pred;
    UBYTE ln_Type;
    BYTE ln_Pri;
    STRPTR ln_Name;
};

struct List
{
    struct Node *lh_Head;
    struct Node *lh_Tail; /* always NULL: the tail sentinel's successor */
    struct Node *lh_TailPred;
    UBYTE lh_Type;
    UBYTE l_pad;
};

/* Ports and messages. */
struct Task;

struct MsgPort
{
    struct Node mp_Node;
    UBYTE mp_Flags;
    UBYTE mp_SigBit;
    struct Task *mp_SigTask;
    struct List mp_MsgList;
};

struct Message
{
    struct Node mn_Node;
    struct MsgPort *mn_ReplyPort;
    UWORD mn_Length;
};

/* Libraries and interfaces. */
struct Library
{
    struct Node lib_Node;
    UWORD lib_Version;
    UWORD lib_Revision;
};

struct Interface
{
    struct Library *Data; /* the library this interface belongs to */
    CONST_STRPTR Name;
    ULONG Version;
};

/* System object types for AllocSysObjectTags. */
enum
{
    ASOT_PORT = 1,
    ASOT_LIST = 2
};

/* Tags of AllocSysObjectTags. */
#define ASO_NoTrack (TAG_USER + 0x0101)

/* Tags of AllocVecTags (none is used by the program; the list must still end). */
#define AVT_Type (TAG_USER + 0x0201)

struct ExecIFace : Interface
{
    struct Library *OpenLibrary(CONST_STRPTR name, ULONG version);
    void CloseLibrary(struct Library *library);
    struct Interface *GetInterface(struct Library *library, CONST_STRPTR name, ULONG version,
                                   const struct TagItem *tags);
    void DropInterface(struct Interface *interface);

    ULONG Wait(ULONG signalSet);

    struct Message *GetMsg(struct MsgPort *port);
    void ReplyMsg(struct Message *message);

    void AddTail(struct List *list, struct Node *node);
    struct Node *RemHead(struct List *list);

    APTR AllocVecTagList(ULONG size, const struct TagItem *tags);
    void FreeVec(APTR block);

    APTR AllocSysObject(ULONG type, const struct TagItem *tags);
    void FreeSysObject(ULONG type, APTR object);

    template <typename... Args>
    APTR AllocVecTags(ULONG size, Args... tags)
    {
        return AllocVecTagList(size, TagList(tags...).Items());
    }

    template <typename... Args>
    APTR AllocSysObjectTags(ULONG type, Args... tags)
    {
        return AllocSysObject(type, TagList(tags...).Items());
    }
};

/* Filled in by the run-time start-up before main. */
extern struct ExecIFace *IExec;

#endif
