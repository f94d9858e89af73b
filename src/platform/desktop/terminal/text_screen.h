// The terminal as a screen of the live host. "Terminal" is the
// controlling terminal on any machine; where no desktop can be reached,
// "Workbench" is the terminal too. Windows opened on either are drawn in
// the terminal (TerminalScreen, the terminal itself under curses), and
// the toolkit's event loop reads it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string_view>

#include "platform/desktop/screen.h"

namespace zp::desktop {

class TerminalRequester;
class TerminalScreen;
class TerminalWindow;

inline constexpr std::string_view terminalScreenName = "Terminal";

class TextScreen final : public Screen {
public:
    // Null when the process has no controlling terminal. With
    // `workbench`, "Workbench" is the terminal as well. afterPost runs
    // after each event handed to a window object.
    static std::unique_ptr<TextScreen> Open(bool workbench, std::function<void()> afterPost);
    ~TextScreen() override;
    TextScreen(const TextScreen&) = delete;
    TextScreen& operator=(const TextScreen&) = delete;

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
    void DisplayGone() override;

private:
    TextScreen(std::unique_ptr<TerminalScreen> terminal, bool workbench, std::function<void()> afterPost);

    std::unique_ptr<TerminalScreen> terminal_;
    bool workbench_;
    std::function<void()> afterPost_;
    std::map<const WindowObject*, std::unique_ptr<TerminalWindow>> windows_;
    TerminalRequester* requester_ = nullptr;  // while one is open
};

}  // namespace zp::desktop
