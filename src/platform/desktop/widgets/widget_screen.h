// The desktop's screens as a screen of the live host: "Workbench" is the
// desktop's default screen, and every screen is public under its own
// name too. A window opened on one of them is a real window there (a
// MainWindowView), the requester a modal dialog; the display is watched
// for the connection lost, and on X11 for a window destroyed from
// outside. The host reaches it through its library's entry
// (screen_library.cpp); it names no widget class.
#pragma once

#include <QtGui/qwindowdefs.h>
#include <functional>
#include <map>
#include <memory>

#include "platform/desktop/screen.h"

class QCoreApplication;

namespace zp::desktop {

class DisplayWatch;
class MainWindowView;
class RequesterDialog;

class WidgetScreen final : public Screen {
public:
    // A new widget application on the platform already chosen, with the
    // picker's identity on the desktop. The application keeps referring
    // to argc and argv for its whole life.
    static std::unique_ptr<QCoreApplication> StartApplication(int& argc, char** argv);
    // Null unless the running application is a widget application.
    // afterPost runs after each event handed to a window object;
    // displayLost once nothing more can be drawn or read on the display.
    static std::unique_ptr<WidgetScreen> Open(std::function<void()> afterPost, std::function<void()> displayLost);
    ~WidgetScreen() override;
    WidgetScreen(const WidgetScreen&) = delete;
    WidgetScreen& operator=(const WidgetScreen&) = delete;

    void AddPublicScreens() override;
    bool OwnsScreen(std::string_view name) const override;
    bool Shows(const WindowObject& window) const override;

    bool ShowWindow(WindowObject& window) override;
    void HideWindow(WindowObject& window) override;
    bool ShowIcon(WindowObject& window) override;
    void HideIcon(WindowObject& window) override;
    void WindowToFront(WindowObject& window) override;
    void ActivateWindow(WindowObject& window) override;
    void ScreenToFront(std::string_view name) override;
    unsigned RunRequester(RequesterObject& requester, WindowObject* parent) override;

    // The window shown for the object, iconified or not; null for none.
    MainWindowView* ViewOf(const WindowObject& window) const;

private:
    WidgetScreen(std::function<void()> afterPost, std::function<void()> displayLost);
    void WindowGone(WId id);
    void DisplayBroken();

    std::function<void()> afterPost_;
    std::function<void()> displayLost_;
    std::map<const WindowObject*, std::unique_ptr<MainWindowView>> views_;
    std::unique_ptr<DisplayWatch> watch_;
    RequesterDialog* requester_ = nullptr;
};

}  // namespace zp::desktop
