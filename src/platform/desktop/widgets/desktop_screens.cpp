#include "desktop_screens.h"

#include <QApplication>
#include <QWidget>

#include "platform/system/screens.h"

namespace zp::desktop {

QScreen* DesktopScreen(std::string_view name)
{
    if (name == defaultScreenName)
        return QGuiApplication::primaryScreen();
    if (name.empty())
        return nullptr;
    const QString wanted = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->name() == wanted)
            return screen;
    return nullptr;
}

std::vector<std::string> PublicScreenNames()
{
    std::vector<std::string> names;
    if (QGuiApplication::primaryScreen() == nullptr)
        return names;
    names.emplace_back(defaultScreenName);
    for (QScreen* screen : QGuiApplication::screens()) {
        const std::string name = screen->name().toStdString();
        if (!name.empty() && name != defaultScreenName)
            names.push_back(name);
    }
    return names;
}

QScreen* FrontDesktopScreen()
{
    if (const QWidget* active = QApplication::activeWindow(); active != nullptr && active->screen() != nullptr)
        return active->screen();
    return QGuiApplication::primaryScreen();
}

}  // namespace zp::desktop
