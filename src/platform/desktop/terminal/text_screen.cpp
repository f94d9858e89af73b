#include "text_screen.h"

#include "platform/system/screens.h"
#include "terminal_requester.h"
#include "terminal_screen.h"
#include "terminal_window.h"

namespace zp::desktop {

std::unique_ptr<TextScreen> TextScreen::Open(bool workbench, std::function<void()> afterPost)
{
    std::unique_ptr<TerminalScreen> terminal = TerminalScreen::Open();
    if (!terminal)
        return nullptr;
    return std::unique_ptr<TextScreen>(new TextScreen(std::move(terminal), workbench, std::move(afterPost)));
}

TextScreen::TextScreen(std::unique_ptr<TerminalScreen> terminal, bool workbench, std::function<void()> afterPost)
    : terminal_(std::move(terminal)), workbench_(workbench), afterPost_(std::move(afterPost))
{
}

// The windows give the terminal back before it is closed.
TextScreen::~TextScreen()
{
    windows_.clear();
}

void TextScreen::AddPublicScreens()
{
    if (workbench_)
        AddPublicScreen(defaultScreenName);
    AddPublicScreen(terminalScreenName);
}

bool TextScreen::OwnsScreen(std::string_view name) const
{
    return name == terminalScreenName || (workbench_ && name == defaultScreenName);
}

bool TextScreen::Shows(const WindowObject& window) const
{
    return windows_.count(&window) != 0;
}

bool TextScreen::ShowWindow(WindowObject& window)
{
    std::unique_ptr<TerminalWindow>& shown = windows_[&window];
    if (!shown)
        shown = std::make_unique<TerminalWindow>(*terminal_, window, afterPost_);
    if (shown->Show())
        return true;
    windows_.erase(&window);
    return false;
}

// As on the desktop: hiding a window that has just become its icon keeps
// it; any other hiding is the window going away.
void TextScreen::HideWindow(WindowObject& window)
{
    auto found = windows_.find(&window);
    if (found != windows_.end() && !found->second->Iconified())
        windows_.erase(found);
}

bool TextScreen::ShowIcon(WindowObject& window)
{
    auto found = windows_.find(&window);
    if (found == windows_.end())
        return false;
    found->second->Iconify();
    return true;
}

// The icon goes because the window came back, or because the window
// object is disposed of while iconified.
void TextScreen::HideIcon(WindowObject& window)
{
    auto found = windows_.find(&window);
    if (found != windows_.end() && found->second->Iconified())
        windows_.erase(found);
}

// What the terminal shows last is in front and takes the keys: there is
// nothing to raise or activate.
void TextScreen::WindowToFront(WindowObject&)
{
}

void TextScreen::ActivateWindow(WindowObject&)
{
}

void TextScreen::ScreenToFront(std::string_view)
{
}

// Drawn over whatever the terminal shows, the parent included.
unsigned TextScreen::RunRequester(RequesterObject& requester, WindowObject*)
{
    TerminalRequester shown(*terminal_, requester);
    requester_ = &shown;
    shown.Run();
    requester_ = nullptr;
    return 0;
}

void TextScreen::DisplayGone()
{
    if (requester_ != nullptr)
        requester_->Close();
}

}  // namespace zp::desktop
