/* application: registration of the running program, and the messages
 * that the dock and other programs send it. */
#ifndef ZARNOPICKER_PLATFORM_APPLICATION_H
#define ZARNOPICKER_PLATFORM_APPLICATION_H

#include "exec.h"

/* Tags of GetApplicationAttrs. */
#define APPATTR_Port (TAG_USER + 0x0401) /* data: struct MsgPort ** */

/* Message types. */
enum
{
    APPLIBMT_Quit = 100,
    APPLIBMT_ForceQuit = 101,
    APPLIBMT_Hide = 102,
    APPLIBMT_Unhide = 103,
    APPLIBMT_ToFront = 104
};

/* What arrives at the application's port. */
struct ApplicationMsg
{
    struct Message am_Message;
    ULONG am_SenderID; /* application id of the sender */
    ULONG am_Type;     /* one of APPLIBMT_... or any other value */
};

struct ApplicationIFace : Interface
{
    ULONG RegisterApplicationA(CONST_STRPTR name, const struct TagItem *tags); /* 0 on failure */
    BOOL UnregisterApplicationA(ULONG appID, const struct TagItem *tags);
    ULONG GetApplicationAttrsA(ULONG appID, const struct TagItem *tags);

    template <typename... Args>
    ULONG RegisterApplication(CONST_STRPTR name, Args... tags)
    {
        return RegisterApplicationA(name, TagList(tags...).Items());
    }

    template <typename... Args>
    BOOL UnregisterApplication(ULONG appID, Args... tags)
    {
        return UnregisterApplicationA(appID, TagList(tags...).Items());
    }

    template <typename... Args>
    ULONG GetApplicationAttrs(ULONG appID, Args... tags)
    {
        return GetApplicationAttrsA(appID, TagList(tags...).Items());
    }
};

#endif
