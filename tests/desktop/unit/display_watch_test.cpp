// What the display watch makes of the X events the toolkit hands it, with
// no display: the events are built here as the server would send them.
#include <QByteArray>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <optional>

#include "platform/desktop/widgets/display_watch.h"

namespace zp::desktop::test {
namespace {

// Sent by another client rather than by the server: the event's type has its high bit set.
constexpr std::uint8_t sentByAClient = 0x80;

TEST(DisplayWatch, ADestroyedWindowIsRecognisedWhoeverReportsIt)
{
    struct Case {
        const char* name;
        std::uint8_t responseType;
        std::optional<WId> destroyed;
    };
    const Case cases[] = {
        {"destroyed, reported by the server", XCB_DESTROY_NOTIFY, WId(0x2a00007)},
        {"destroyed, reported by another client", XCB_DESTROY_NOTIFY | sentByAClient, WId(0x2a00007)},
        {"unmapped", XCB_UNMAP_NOTIFY, std::nullopt},
        {"unmapped, reported by another client", XCB_UNMAP_NOTIFY | sentByAClient, std::nullopt},
        {"a client message", XCB_CLIENT_MESSAGE | sentByAClient, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reported to the parent, as a window manager's frame hears it:
        // the window destroyed is the child, not the one told.
        xcb_destroy_notify_event_t event{};
        event.response_type = c.responseType;
        event.event = 0x1e00003;
        event.window = 0x2a00007;
        EXPECT_EQ(DestroyedWindow(QByteArray("xcb_generic_event_t"), &event), c.destroyed);
    }
    xcb_destroy_notify_event_t event{};
    event.response_type = XCB_DESTROY_NOTIFY;
    EXPECT_EQ(DestroyedWindow(QByteArray("windows_generic_MSG"), &event), std::nullopt) << "not an X event";
}

}  // namespace
}  // namespace zp::desktop::test
