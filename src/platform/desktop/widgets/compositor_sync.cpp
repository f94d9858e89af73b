#include "compositor_sync.h"

#include <QGuiApplication>
#include <qpa/qplatformnativeinterface.h>
#include <wayland-client-core.h>

namespace zp::desktop {

wl_display* ToolkitWaylandDisplay()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr ||
        QGuiApplication::platformName() != QLatin1String("wayland"))
        return nullptr;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    return native != nullptr ? static_cast<wl_display*>(native->nativeResourceForIntegration("wl_display")) : nullptr;
}

void WaitForCompositor()
{
    if (wl_display* display = ToolkitWaylandDisplay())
        wl_display_roundtrip(display);
}

}  // namespace zp::desktop
