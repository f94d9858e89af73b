#include "desktop_identity.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <xcb/xcb.h>
#include <xcb/xproto.h>

namespace zp::desktop {

namespace {

// The X11 plugin takes the window class from the application name, which
// also names the program to people (the accessible application, the tray):
// so the class is set on each window as its X11 window is made, before it
// is mapped, when a window manager reads it.
class WindowClassNamer final : public QObject {
public:
    WindowClassNamer(xcb_connection_t* connection, QObject* parent) : QObject(parent), connection_(connection) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::WinIdChange) {
            auto* widget = qobject_cast<QWidget*>(watched);
            if (widget != nullptr && widget->isWindow() && widget->internalWinId() != 0)
                Name(static_cast<xcb_window_t>(widget->internalWinId()));
        }
        return false;
    }

private:
    void Name(xcb_window_t window)
    {
        // Instance and class, each ending in a NUL.
        const QByteArray value = QCoreApplication::applicationName().toLocal8Bit() + '\0' + desktopFileName + '\0';
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            static_cast<std::uint32_t>(value.size()), value.constData());
    }

    xcb_connection_t* connection_;
};

}  // namespace

void ClaimDesktopIdentity(QApplication& application)
{
    QGuiApplication::setDesktopFileName(QString::fromLatin1(desktopFileName));
    if (auto* x11 = application.nativeInterface<QNativeInterface::QX11Application>())
        application.installEventFilter(new WindowClassNamer(x11->connection(), &application));
}

}  // namespace zp::desktop
