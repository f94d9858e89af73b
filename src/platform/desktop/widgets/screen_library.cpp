// The desktop screen's library as the host loads it (see screen.h): the
// one name it exports for the host, which gives the rest.
#include <QApplication>
#include <QFont>

#include "compositor_sync.h"
#include "platform/desktop/screen.h"
#include "widget_screen.h"

namespace zp::desktop {

namespace {

std::unique_ptr<QCoreApplication> StartApplication(int& argc, char** argv, const char* platform, bool gtkDefaultLook)
{
    std::unique_ptr<QCoreApplication> application = WidgetScreen::StartApplication(argc, argv);
    if (QGuiApplication::platformName() != QLatin1String(platform))
        return nullptr;
    // GTK's font where none is set.
    if (gtkDefaultLook)
        QGuiApplication::setFont(QFont(QStringLiteral("Sans"), 10));
    return application;
}

std::unique_ptr<Screen> Open(std::function<void()> afterPost, std::function<void()> displayLost)
{
    return WidgetScreen::Open(std::move(afterPost), std::move(displayLost));
}

constexpr DesktopScreenLibrary library{StartApplication, Open, WaitForCompositor};

}  // namespace

}  // namespace zp::desktop

extern "C" const zp::desktop::DesktopScreenLibrary* zp_desktop_screen_library()
{
    return &zp::desktop::library;
}
