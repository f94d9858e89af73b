// In-process tests of the desktop host on the toolkit's offscreen
// platform: a freshly booted system with the desktop host installed, and
// the main window's object tree built the way the program builds it.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <string>
#include <vector>

#include "platform/intuition.h"
#include "platform/system/boot.h"
#include "platform/system/window_object.h"
#include "platform/desktop/desktop_host.h"
#include "platform/desktop/widgets/main_window_view.h"

namespace zp::desktop::test {

// The window the desktop's screen shows for the object; null where the
// host shows it nowhere, or not on the desktop.
MainWindowView* ViewOf(const DesktopHost& host, const WindowObject& window);

// The desktop host, with the model's reports of broken ownership kept.
class RecordingHost : public DesktopHost {
public:
    void Breach(std::string_view what) override { breaches.emplace_back(what); }
    std::vector<std::string> breaches;
};

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The list browser over `list`, the Cancel button and the window
    // object, from the template `menu`.
    Object* BuildWindow(const char* title = "Picker", long width = 200, long height = 200,
                        const char* screen = "Workbench");
    // Opens the window and returns its view on the desktop.
    MainWindowView* OpenWindow();
    void Dispose();
    void FreeList();

    // The next event the window object hands out, and its code.
    ULONG NextInput(UWORD* code = nullptr);

    static constexpr struct NewMenu menuTemplate[] = {
        {NM_TITLE, "Project", nullptr, 0, 0, nullptr}, {NM_ITEM, "About...", "?", 0, 0, nullptr},
        {NM_ITEM, "Iconify", "I", 0, 0, nullptr},      {NM_ITEM, "Quit", "Q", 0, 0, nullptr},
        {NM_TITLE, "More", nullptr, 0, 0, nullptr},    {NM_ITEM, "Other", nullptr, 0, 0, nullptr},
        {NM_END, nullptr, nullptr, 0, 0, nullptr},
    };

    RecordingHost host;
    IntuitionIFace* intuition = nullptr;
    struct List* list = nullptr;
    std::vector<struct Node*> nodes;
    std::vector<std::string> texts{"apple", "banana", "cherry", "date"};
    Object* window = nullptr;
    Object* browser = nullptr;
};

}  // namespace zp::desktop::test
