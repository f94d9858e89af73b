// Waiting for the Wayland compositor to catch up with the picker. When
// the windows have gone, the compositor answers each object they used;
// if those answers are still arriving while the toolkit ends its
// connection, the toolkit's reader threads can wait on one another for
// ever. So the host waits for the answers before it ends the toolkit.
#pragma once

struct wl_display;

namespace zp::desktop {

// The toolkit's connection to the Wayland compositor; null on any other
// platform.
wl_display* ToolkitWaylandDisplay();

// Returns once the compositor has handled every request made so far and
// its answers have been read; at once on any platform but Wayland.
void WaitForCompositor();

}  // namespace zp::desktop
