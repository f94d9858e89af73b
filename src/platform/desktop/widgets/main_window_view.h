// A window object on the desktop: a top-level window with the Project menu,
// the list browser above a row holding the Cancel button, the title bar's
// close and minimise buttons. Everything the user does becomes an input
// event of the window object; the program reads it when it next waits.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>

#include "platform/system/window_object.h"

class QPushButton;
class QScreen;

namespace zp::desktop {

class EntryListView;

class MainWindowView final : public QMainWindow {
public:
    // afterPost runs after each event handed to the window object, so the
    // host can end a wait that the event satisfies.
    MainWindowView(WindowObject& window, std::function<void()> afterPost);
    ~MainWindowView() override;

    // Shows the window centred on the screen, at its outer size.
    void ShowOn(QScreen* screen);
    // Stands in for the window with an icon: the tray's, where the desktop
    // has a tray, or the minimised window.
    void Iconify();
    void Uniconify();
    void HideTrayIcon();
    bool Iconified() const { return iconified_; }
    void BringToFront();
    void ShowIfUnmapped();
    // What the close gadget tells the program, for a window that went
    // away without it (destroyed by another client, or its display lost).
    void PostClose();

    EntryListView* List() const { return list_; }
    QPushButton* CancelButton() const { return cancel_; }
    QSystemTrayIcon* TrayIcon() const { return tray_.get(); }
    // The outer size asked for, after the rules for odd sizes.
    QSize OuterSize() const { return outer_.size(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void BuildMenus();
    void Choose(int row);
    void Posted();
    void Place();
    void FitFrame();

    WindowObject& window_;
    std::function<void()> afterPost_;
    EntryListView* list_ = nullptr;
    QPushButton* cancel_ = nullptr;
    std::unique_ptr<QSystemTrayIcon> tray_;
    QRect area_;
    QRect outer_;
    QSize frame_;  // what the window manager's frame adds to the window's size
    bool frameFitted_ = false;
    bool iconified_ = false;
};

// The outer frame a window gets on a screen's available area (see
// window_placement.h).
QRect OuterWindowFrame(long width, long height, QSize smallest, QRect area);

// A label with the system's '_' before the mnemonic letter, in the
// toolkit's form ('&' before the letter, a literal '&' doubled).
QString MnemonicLabel(const char* label);

}  // namespace zp::desktop
