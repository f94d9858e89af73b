#include "qt_session.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "display_probe.h"
#include "font_language.h"
#include "platform_theme.h"
#include "widgets/widget_screen.h"

namespace zp::desktop {

namespace {

// The application keeps references to its arguments for its whole life.
int applicationArgc = 1;
char applicationName[] = "Zarnopicker";
char* applicationArgv[] = {applicationName, nullptr};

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
    ::setenv("QT_LOGGING_RULES", "*=false", 1);
}

std::unique_ptr<QCoreApplication> StartApplication()
{
    SilenceQt();
    const std::optional<std::string> platform = ChoosePlatform(CurrentDisplayEnvironment());
    if (!platform)
        return nullptr;
    ::setenv("QT_QPA_PLATFORM", platform->c_str(), 1);
    SettleFontLanguage();
    ChoosePlatformTheme();
    std::unique_ptr<QCoreApplication> application = WidgetScreen::StartApplication(applicationArgc, applicationArgv);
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
