#include "display_watch.h"

#include <QAbstractEventDispatcher>
#include <QGuiApplication>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <glib.h>
#include <xcb/xcb.h>

namespace zp::desktop {

// A main-loop source of a higher priority than the toolkit's own. Once
// the connection has broken it stays ready, and while a source is ready
// the main loop dispatches none of a lower priority: the X plugin's
// source, which would end the process, never runs again. Neither do the
// toolkit's timers and posted events, so the host has the program end
// straight away.
struct DisplayWatch::BreakSource {
    GSource base;
    DisplayWatch* watch;
};

namespace {

bool SourceReady(GSource* source)
{
    return reinterpret_cast<DisplayWatch::BreakSource*>(source)->watch->IsBroken();
}

gboolean PrepareBreak(GSource* source, gint* timeout)
{
    *timeout = -1;
    return SourceReady(source);
}

gboolean CheckBreak(GSource* source)
{
    return SourceReady(source);
}

gboolean DispatchBreak(GSource*, GSourceFunc callback, gpointer data)
{
    return callback(data);
}

GSourceFuncs breakFunctions = {PrepareBreak, CheckBreak, DispatchBreak, nullptr, nullptr, nullptr};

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

// The toolkit runs its main thread's loop on the default main context
// when it was built with the main loop library; otherwise there is
// nothing to join.
bool LoopIsJoinable()
{
    const QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    return dispatcher != nullptr && dispatcher->inherits("QEventDispatcherGlib");
}

}  // namespace

std::unique_ptr<DisplayWatch> DisplayWatch::Start(WindowGone windowGone, Broken broken)
{
    QNativeInterface::QX11Application* x11 = X11Application();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr || !LoopIsJoinable())
        return nullptr;
    KeepXlibQuiet(x11->display());
    KeepXlibQuiet(GtkDisplay());
    return std::unique_ptr<DisplayWatch>(new DisplayWatch(connection, std::move(windowGone), std::move(broken)));
}

DisplayWatch::DisplayWatch(xcb_connection_t* connection, WindowGone windowGone, Broken broken)
    : connection_(connection), windowGone_(std::move(windowGone)), broken_(std::move(broken))
{
    GSource* source = g_source_new(&breakFunctions, sizeof(BreakSource));
    source_ = reinterpret_cast<BreakSource*>(source);
    source_->watch = this;
    g_source_set_priority(source, G_PRIORITY_HIGH);
    g_source_set_callback(
        source,
        [](gpointer data) -> gboolean {
            static_cast<DisplayWatch*>(data)->Break();
            return G_SOURCE_CONTINUE;
        },
        this, nullptr);
    g_source_attach(source, g_main_context_default());
    QCoreApplication::instance()->installNativeEventFilter(this);
}

DisplayWatch::~DisplayWatch()
{
    if (QCoreApplication* application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
    GSource* source = reinterpret_cast<GSource*>(source_);
    g_source_destroy(source);
    g_source_unref(source);
}

bool DisplayWatch::IsBroken() const
{
    return xcb_connection_has_error(connection_) != 0;
}

void DisplayWatch::Break()
{
    if (reported_)
        return;
    reported_ = true;
    broken_();
}

bool DisplayWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The high bit marks an event sent by another client, which is the same to us.
    if ((event->response_type & 0x7f) == XCB_DESTROY_NOTIFY) {
        const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
        windowGone_(static_cast<WId>(destroyed->window));
    }
    return false;
}

}  // namespace zp::desktop
