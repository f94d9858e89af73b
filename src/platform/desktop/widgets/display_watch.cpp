#include "display_watch.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <X11/Xlib.h>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <glib.h>
#include <wayland-client-core.h>
#include <xcb/xcb.h>

#include "compositor_sync.h"

namespace zp::desktop {

// A main-loop source of a higher priority than the toolkit's own. Once
// the connection has broken it stays ready, and while a source is ready
// the main loop dispatches none of a lower priority: the X plugin's
// source, which would end the process, never runs again. Neither do the
// toolkit's timers and posted events, so the host has the program end
// straight away. On Wayland the source polls the connection for the
// compositor hanging up; the plugin finds that out at the same moment on
// threads of its own. Whichever comes first ends the program with status
// 0 (see HearLastWord), as does the X plugin where a loaded machine lets
// its source read the broken connection first.
struct DisplayWatch::BreakSource {
    GSource base;
    DisplayWatch* watch;
    gpointer hangUpTag;  // the connection polled for its end; null on X11

    static gboolean Check(GSource* source);
};

namespace {

constexpr GIOCondition hangUp = static_cast<GIOCondition>(G_IO_HUP | G_IO_ERR);

gboolean PrepareBreak(GSource* source, gint* timeout)
{
    *timeout = -1;
    return reinterpret_cast<DisplayWatch::BreakSource*>(source)->watch->IsBroken();
}

gboolean DispatchBreak(GSource*, GSourceFunc callback, gpointer data)
{
    return callback(data);
}

GSourceFuncs breakFunctions = {PrepareBreak, DisplayWatch::BreakSource::Check, DispatchBreak, nullptr, nullptr,
                               nullptr};

QNativeInterface::QX11Application* X11Application()
{
    auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (application == nullptr || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    return application->nativeInterface<QNativeInterface::QX11Application>();
}

// The toolkit reaches the display through the X library too, which on a
// broken connection prints a line and ends the process. Here it does
// neither; the connection's error is then the watch's to act on.
int QuietIOError(Display*)
{
    return 0;
}

void StayAfterIOError(Display*, void*)
{
}

void KeepXlibQuiet(Display* display)
{
    if (display == nullptr)
        return;
    XSetIOErrorHandler(QuietIOError);
    XSetIOErrorExitHandler(display, StayAfterIOError, nullptr);
}

// The GTK platform theme, where the toolkit uses it, holds a connection of
// its own to the same display, through the X library too; it breaks with
// the toolkit's and must not end the process either. Its library is the
// theme's, reached only if the theme loaded it.
Display* GtkDisplay()
{
    void* gdk = dlopen("libgdk-3.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (gdk == nullptr)
        return nullptr;
    using DefaultDisplay = void* (*)();
    using XDisplayOf = Display* (*)(void*);
    const auto defaultDisplay = reinterpret_cast<DefaultDisplay>(dlsym(gdk, "gdk_display_get_default"));
    const auto xDisplayOf = reinterpret_cast<XDisplayOf>(dlsym(gdk, "gdk_x11_display_get_xdisplay"));
    void* display = defaultDisplay != nullptr ? defaultDisplay() : nullptr;
    Display* xDisplay = display != nullptr && xDisplayOf != nullptr ? xDisplayOf(display) : nullptr;
    dlclose(gdk);
    return xDisplay;
}

// The connection being watched, for the message handler, which runs on
// whichever thread the toolkit says something on.
std::atomic<xcb_connection_t*> watchedX11{nullptr};
std::atomic<wl_display*> watchedWayland{nullptr};
QtMessageHandler handlerBefore = nullptr;
// Set for good once a watch has seen its connection broken: the plugins
// may still speak after the watch has gone, while the toolkit is torn down.
std::atomic<bool> connectionBroke{false};

bool WatchedConnectionBroken()
{
    if (connectionBroke.load())
        return true;
    if (xcb_connection_t* x11 = watchedX11.load(); x11 != nullptr && xcb_connection_has_error(x11) != 0)
        return true;
    wl_display* wayland = watchedWayland.load();
    return wayland != nullptr && wl_display_get_error(wayland) != 0;
}

// Whatever a platform plugin says once its connection has broken is its
// last word: it ends the process straight after, with a failure status.
// The X plugin speaks only when it reads the broken connection before
// the watch's source has seen it, which a loaded machine makes possible.
// The quick exit skips the exit handlers, which would tear down windows
// on the broken connection, and runs only what a screen registered to give
// its device back at once (the terminal, where a window is shown there).
void HearLastWord(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (WatchedConnectionBroken()) {
        std::fflush(stdout);
        std::quick_exit(0);
    }
    if (handlerBefore != nullptr)
        handlerBefore(type, context, message);
}

// The toolkit runs its main thread's loop on the default main context
// when it was built with the main loop library; otherwise there is
// nothing to join.
bool LoopIsJoinable()
{
    const QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    return dispatcher != nullptr && dispatcher->inherits("QEventDispatcherGlib");
}

}  // namespace

gboolean DisplayWatch::BreakSource::Check(GSource* source)
{
    auto* watched = reinterpret_cast<BreakSource*>(source);
    if (watched->hangUpTag != nullptr && (g_source_query_unix_fd(source, watched->hangUpTag) & hangUp) != 0)
        watched->watch->HungUp();
    return watched->watch->IsBroken();
}

std::optional<WId> DestroyedWindow(const QByteArray& eventType, const void* message)
{
    if (eventType != "xcb_generic_event_t")
        return std::nullopt;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The high bit marks an event sent by another client, which is the same to us.
    if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY)
        return std::nullopt;
    return static_cast<WId>(static_cast<const xcb_destroy_notify_event_t*>(message)->window);
}

std::unique_ptr<DisplayWatch> DisplayWatch::Start(WindowGone windowGone, Broken broken)
{
    if (!LoopIsJoinable())
        return nullptr;
    if (QNativeInterface::QX11Application* x11 = X11Application()) {
        xcb_connection_t* connection = x11->connection();
        if (connection == nullptr)
            return nullptr;
        KeepXlibQuiet(x11->display());
        KeepXlibQuiet(GtkDisplay());
        return std::unique_ptr<DisplayWatch>(
            new DisplayWatch(connection, nullptr, std::move(windowGone), std::move(broken)));
    }
    if (wl_display* wayland = ToolkitWaylandDisplay())
        return std::unique_ptr<DisplayWatch>(
            new DisplayWatch(nullptr, wayland, std::move(windowGone), std::move(broken)));
    return nullptr;
}

DisplayWatch::DisplayWatch(xcb_connection_t* x11, wl_display* wayland, WindowGone windowGone, Broken broken)
    : x11_(x11), wayland_(wayland), windowGone_(std::move(windowGone)), broken_(std::move(broken))
{
    GSource* source = g_source_new(&breakFunctions, sizeof(BreakSource));
    source_ = reinterpret_cast<BreakSource*>(source);
    source_->watch = this;
    source_->hangUpTag =
        wayland_ != nullptr ? g_source_add_unix_fd(source, wl_display_get_fd(wayland_), hangUp) : nullptr;
    g_source_set_priority(source, G_PRIORITY_HIGH);
    g_source_set_callback(
        source,
        [](gpointer data) -> gboolean {
            static_cast<DisplayWatch*>(data)->Break();
            return G_SOURCE_CONTINUE;
        },
        this, nullptr);
    g_source_attach(source, g_main_context_default());
    if (x11_ != nullptr)
        QCoreApplication::instance()->installNativeEventFilter(this);
    watchedX11.store(x11_);
    watchedWayland.store(wayland_);
    handlerBefore = qInstallMessageHandler(HearLastWord);
}

DisplayWatch::~DisplayWatch()
{
    if (IsBroken())
        connectionBroke.store(true);
    else
        qInstallMessageHandler(handlerBefore);
    watchedWayland.store(nullptr);
    watchedX11.store(nullptr);
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
    GSource* source = reinterpret_cast<GSource*>(source_);
    g_source_destroy(source);
    g_source_unref(source);
}

bool DisplayWatch::IsBroken() const
{
    if (x11_ != nullptr)
        return xcb_connection_has_error(x11_) != 0;
    return hungUp_ || wl_display_get_error(wayland_) != 0;
}

void DisplayWatch::HungUp()
{
    hungUp_ = true;
}

void DisplayWatch::Break()
{
    if (reported_)
        return;
    reported_ = true;
    connectionBroke.store(true);
    broken_();
}

bool DisplayWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (const std::optional<WId> destroyed = DestroyedWindow(eventType, message))
        windowGone_(*destroyed);
    return false;
}

}  // namespace zp::desktop
