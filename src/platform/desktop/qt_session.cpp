#include "qt_session.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "desktop_library.h"
#include "display_probe.h"
#include "font_language.h"
#include "platform_theme.h"

namespace zp::desktop {

namespace {

// The application keeps references to its arguments for its whole life.
int applicationArgc = 1;
char applicationName[] = "Zarnopicker";
char* applicationArgv[] = {applicationName, nullptr};

constexpr const char* displaylessPlatform = "minimal";

void DropMessage(QtMsgType, const QMessageLogContext&, const QString&)
{
}

}  // namespace

void SilenceQt()
{
    static bool silenced = false;
    if (silenced)
        return;
    silenced = true;
    qInstallMessageHandler(DropMessage);
    // The default category's warnings still reach the handler, where a
    // platform plugin's last word is heard (see widgets/display_watch.h).
    ::setenv("QT_LOGGING_RULES", "*=false;default.warning=true", 1);
}

std::unique_ptr<QCoreApplication> StartApplication()
{
    SilenceQt();
    std::optional<PlatformChoice> choice = ChoosePlatform(CurrentDisplayEnvironment());
    const DesktopScreenLibrary* desktop = choice ? DesktopLibrary() : nullptr;
    if (desktop == nullptr)
        return nullptr;
    // Where the chosen plugin cannot connect after all (the display gone
    // since the probe), the toolkit would end the process; it goes on to
    // the next plugin of the list instead, one that needs no display, and
    // the start is then taken as one without a display.
    const std::string plugins = choice->platform + ";" + displaylessPlatform;
    ::setenv("QT_QPA_PLATFORM", plugins.c_str(), 1);
    SettleFontLanguage();
    const ThemeChoice theme = ChoosePlatformTheme(choice->platform, choice->held.get());
    std::unique_ptr<QCoreApplication> application = desktop->startApplication(
        applicationArgc, applicationArgv, choice->platform.c_str(), theme == ThemeChoice::GtkDefault);
    // The toolkit has a connection of its own now, or none at all.
    choice->held.reset();
    if (application)
        QCoreApplication::setApplicationName(applicationName);
    return application;
}

std::unique_ptr<QCoreApplication> StartTerminalApplication()
{
    SilenceQt();
    auto application = std::make_unique<QCoreApplication>(applicationArgc, applicationArgv);
    QCoreApplication::setApplicationName(applicationName);
    return application;
}

}  // namespace zp::desktop
