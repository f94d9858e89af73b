// The terminal as public screens of the desktop host. "Terminal" is the
// controlling terminal on any machine; where no desktop can be reached,
// "Workbench" is the terminal too. Windows opened on either are drawn in
// the terminal, and the toolkit's event loop reads it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string_view>

#include "terminal_screen.h"

namespace zp {
class WindowObject;
class RequesterObject;
}  // namespace zp

namespace zp::desktop {

class TerminalWindow;

inline constexpr std::string_view terminalScreenName = "Terminal";

class TerminalHost {
public:
    // Null when the process has no controlling terminal. With
    // `workbench`, "Workbench" is the terminal as well.
    static std::unique_ptr<TerminalHost> Open(bool workbench, std::function<void()> afterPost);
    ~TerminalHost();
    TerminalHost(const TerminalHost&) = delete;
    TerminalHost& operator=(const TerminalHost&) = delete;

    // Makes the terminal's screens public.
    void AddScreens();
    bool IsScreen(std::string_view name) const;
    bool Shows(const WindowObject* window) const;

    bool ShowWindow(WindowObject& window);
    void HideWindow(WindowObject& window);
    bool ShowIcon(WindowObject& window);
    void HideIcon(WindowObject& window);
    unsigned RunRequester(RequesterObject& requester);

private:
    TerminalHost(std::unique_ptr<TerminalScreen> screen, bool workbench, std::function<void()> afterPost);

    std::unique_ptr<TerminalScreen> screen_;
    bool workbench_;
    std::function<void()> afterPost_;
    std::map<const WindowObject*, std::unique_ptr<TerminalWindow>> windows_;
};

}  // namespace zp::desktop
