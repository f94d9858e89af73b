#include "terminal_host.h"

#include "platform/system/events.h"
#include "terminal_requester.h"
#include "terminal_window.h"

namespace zp::desktop {

std::unique_ptr<TerminalHost> TerminalHost::Open(bool workbench, std::function<void()> afterPost)
{
    std::unique_ptr<TerminalScreen> screen = TerminalScreen::Open();
    if (!screen)
        return nullptr;
    return std::unique_ptr<TerminalHost>(new TerminalHost(std::move(screen), workbench, std::move(afterPost)));
}

TerminalHost::TerminalHost(std::unique_ptr<TerminalScreen> screen, bool workbench, std::function<void()> afterPost)
    : screen_(std::move(screen)), workbench_(workbench), afterPost_(std::move(afterPost))
{
}

// The windows give the terminal back before the screen closes it.
TerminalHost::~TerminalHost()
{
    windows_.clear();
}

void TerminalHost::AddScreens()
{
    if (workbench_)
        AddPublicScreen(defaultScreenName);
    AddPublicScreen(terminalScreenName);
}

bool TerminalHost::IsScreen(std::string_view name) const
{
    return name == terminalScreenName || (workbench_ && name == defaultScreenName);
}

bool TerminalHost::Shows(const WindowObject* window) const
{
    return window != nullptr && windows_.count(window) != 0;
}

bool TerminalHost::ShowWindow(WindowObject& window)
{
    std::unique_ptr<TerminalWindow>& shown = windows_[&window];
    if (!shown)
        shown = std::make_unique<TerminalWindow>(*screen_, window, afterPost_);
    if (shown->Show())
        return true;
    windows_.erase(&window);
    return false;
}

// As on the desktop: hiding a window that has just become its icon keeps
// it; any other hiding is the window going away.
void TerminalHost::HideWindow(WindowObject& window)
{
    auto found = windows_.find(&window);
    if (found != windows_.end() && !found->second->Iconified())
        windows_.erase(found);
}

bool TerminalHost::ShowIcon(WindowObject& window)
{
    auto found = windows_.find(&window);
    if (found == windows_.end())
        return false;
    found->second->Iconify();
    return true;
}

// The icon goes because the window came back, or because the window
// object is disposed of while iconified.
void TerminalHost::HideIcon(WindowObject& window)
{
    auto found = windows_.find(&window);
    if (found != windows_.end() && found->second->Iconified())
        windows_.erase(found);
}

unsigned TerminalHost::RunRequester(RequesterObject& requester)
{
    TerminalRequester shown(*screen_, requester);
    shown.Run();
    return 0;
}

}  // namespace zp::desktop
