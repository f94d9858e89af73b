#include "main_window_view.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionFrame>
#include <QVBoxLayout>
#include <QWindow>
#include <QWindowStateChangeEvent>
#include <qpa/qplatformwindow_p.h>

#include "entry_list_view.h"
#include "entry_rows.h"
#include "entry_text.h"
#include "platform/system/list_keys.h"
#include "platform/system/raw_keys.h"
#include "platform/system/window_input_queue.h"
#include "platform/system/window_placement.h"
#include "qt_keys.h"

namespace zp::desktop {

namespace {

// The toolkit takes a single & as the mark of a mnemonic, so a literal one is doubled.
QString MenuLabel(const char* text)
{
    return text != nullptr ? DisplayText(QByteArrayView(text)).replace(QLatin1Char('&'), QStringLiteral("&&"))
                           : QString();
}

QIcon IconPicture()
{
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setBrush(QApplication::palette().highlight());
    painter.drawRoundedRect(2, 2, 28, 28, 6, 6);
    painter.setPen(QApplication::palette().highlightedText().color());
    painter.drawText(picture.rect(), Qt::AlignCenter, QStringLiteral("Z"));
    return QIcon(picture);
}

// The window's content: the list above the button, which stands in a
// panel drawn here rather than by a frame widget of its own, so that a
// screen reader meets the button beside the list, in no nameless frame.
class WindowBody final : public QWidget {
public:
    explicit WindowBody(QWidget* parent) : QWidget(parent) {}

    // The panel's room around its button is what a framed box of the
    // style's would leave: its frame and a layout's margins.
    void SetPanel(QLayout* panel)
    {
        panel_ = panel;
        const QStyleOptionFrame frame = PanelOption();
        const int line = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
        const auto margin = [this, line](QStyle::PixelMetric metric) {
            return line + style()->pixelMetric(metric, nullptr, this);
        };
        panel->setContentsMargins(margin(QStyle::PM_LayoutLeftMargin), margin(QStyle::PM_LayoutTopMargin),
                                  margin(QStyle::PM_LayoutRightMargin), margin(QStyle::PM_LayoutBottomMargin));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (panel_ == nullptr)
            return;
        const QStyleOptionFrame frame = PanelOption();
        QPainter painter(this);
        style()->drawControl(QStyle::CE_ShapedFrame, &frame, &painter, this);
    }

private:
    QStyleOptionFrame PanelOption() const
    {
        QStyleOptionFrame frame;
        frame.initFrom(this);
        frame.frameShape = QFrame::StyledPanel;
        frame.lineWidth = 1;
        frame.midLineWidth = 0;
        if (panel_ != nullptr)
            frame.rect = panel_->geometry();
        return frame;
    }

    QLayout* panel_ = nullptr;
};

// Tiling window managers float a dialog and tile a plain window. On X11
// the window says it is a dialog, yet belongs to no other window, so it
// keeps its frame, its minimise button and its place in a task bar. On
// Wayland no such word reaches the compositor for a window of its own.
void MarkAsDialog(QWidget& window)
{
    window.winId();
    using QNativeInterface::Private::QXcbWindow;
    if (auto* x11 = window.windowHandle()->nativeInterface<QXcbWindow>())
        x11->setWindowType(QXcbWindow::Dialog);
}

}  // namespace

// PlaceWindow works within an area that starts at 0, so the area's corner is added afterwards: on
// a screen that begins at x 1920, a left of 100 becomes 2020.
QRect OuterWindowFrame(long width, long height, QSize smallest, QRect area)
{
    const WindowFrame frame =
        PlaceWindow(width, height, smallest.width(), smallest.height(), area.width(), area.height());
    return {area.x() + static_cast<int>(frame.left), area.y() + static_cast<int>(frame.top),
            static_cast<int>(frame.width), static_cast<int>(frame.height)};
}

// Only the first underscore marks a mnemonic and later ones are shown: "a_b_c" becomes "a&b_c",
// and "R&D" becomes "R&&D".
QString MnemonicLabel(const char* label)
{
    QString shown;
    if (label == nullptr)
        return shown;
    bool marked = false;
    for (QChar c : DisplayText(QByteArrayView(label))) {
        if (c == QLatin1Char('_') && !marked) {
            shown += QLatin1Char('&');
            marked = true;
        } else if (c == QLatin1Char('&')) {
            shown += QStringLiteral("&&");
        } else {
            shown += c;
        }
    }
    return shown;
}

MainWindowView::MainWindowView(WindowObject& window, std::function<void()> afterPost)
    : window_(window), afterPost_(std::move(afterPost))
{
    setWindowTitle(DisplayText(QByteArrayView(window.Title().c_str())));
    setWindowIcon(IconPicture());
    BuildMenus();

    auto* central = new WindowBody(this);
    auto* column = new QVBoxLayout(central);
    const auto choose = [this](int row) { Choose(row); };
    list_ = new EntryListView(EntryRows(window.ShownList(), zp::NodeText), choose, central);
    // The list has no label of its own; the title is what the script says
    // the choice is about, so a screen reader announces the list by it.
    list_->setAccessibleName(windowTitle());
    column->addWidget(list_, 100);

    auto* panel = new QVBoxLayout;
    const Object* button = window.Button();
    cancel_ = new QPushButton(MnemonicLabel(button != nullptr ? button->Text(GA_Text) : nullptr), central);
    // Return and Enter press the button while it has the focus, as in
    // every dialog; the list takes them for itself while it has it.
    cancel_->setAutoDefault(true);
    panel->addWidget(cancel_);
    column->addLayout(panel, 0);
    central->SetPanel(panel);
    connect(cancel_, &QPushButton::clicked, this, [this] {
        PostGadgetUp(window_, 1);
        Posted();
    });
    setCentralWidget(central);

    for (QWidget* receiver : {static_cast<QWidget*>(list_), static_cast<QWidget*>(cancel_)})
        receiver->installEventFilter(this);
    installEventFilter(this);
}

MainWindowView::~MainWindowView() = default;

void MainWindowView::BuildMenus()
{
    UWORD menuNumber = 0;
    for (const struct Menu* menu = window_.MenuStrip(); menu != nullptr; menu = menu->NextMenu, ++menuNumber) {
        QMenu* shown = menuBar()->addMenu(MenuLabel(menu->MenuName));
        UWORD itemNumber = 0;
        // The number rises for separators too, since it counts places in the menu: in Open,
        // separator, Quit, the last is item 2.
        for (const struct MenuItem* item = menu->FirstItem; item != nullptr; item = item->NextItem, ++itemNumber) {
            if (item->ItemText == nullptr) {
                shown->addSeparator();
                continue;
            }
            QAction* action = shown->addAction(MenuLabel(item->ItemText));
            // Only the first byte of the command is used as the shortcut key.
            if (item->Command != nullptr && item->Command[0] != '\0')
                action->setShortcut(
                    QKeySequence(QStringLiteral("Ctrl+") + DisplayText(QByteArrayView(item->Command, 1))));
            action->setShortcutContext(Qt::WindowShortcut);
            const UWORD code = FULLMENUNUM(menuNumber, itemNumber, NOSUB);
            connect(action, &QAction::triggered, this, [this, code] {
                PostMenuPick(window_, {code});
                Posted();
            });
        }
    }
}

void MainWindowView::Choose(int row)
{
    ChooseRow(window_, row, list_->Rows().NodeAt(row), afterPost_);
}

// Called after the message has been posted, so that the callback finds it waiting; without a
// callback nothing more happens.
void MainWindowView::Posted()
{
    if (afterPost_)
        afterPost_();
}

void MainWindowView::ShowOn(QScreen* screen)
{
    iconified_ = false;
    HideTrayIcon();
    if (isVisible()) {
        if (isMinimized())
            showNormal();
        BringToFront();
        return;
    }
    setScreen(screen);
    area_ = screen->availableGeometry();
    Place();
    MarkAsDialog(*this);
    show();
    BringToFront();
    list_->setFocus(Qt::ActiveWindowFocusReason);
}

// Until the window manager has framed the window its frame is unknown: the
// window starts as if it had none, and is placed again once the frame is
// known, so that the frame has the outer size and is centred.
void MainWindowView::Place()
{
    const QSize smallest = minimumSizeHint() + frame_;
    outer_ = OuterWindowFrame(window_.Width(), window_.Height(), smallest, area_);
    // The sizes asked for are outer ones: 800 by 600 with a frame taking 4 by 30 leaves 796 by 570
    // for the inside.
    const QSize inner = outer_.size() - frame_;
    // On a screen smaller than the smallest window the window is cut to
    // the screen, below what its layout would allow.
    setMinimumSize(inner.boundedTo(minimumSizeHint()));
    resize(inner);
    move(outer_.topLeft());
}

// Runs on each move, show and resize until the frame differs from the inside, which means the
// window has been framed.
void MainWindowView::FitFrame()
{
    if (frameFitted_ || !isVisible())
        return;
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    if (frame == inner)
        return;
    // Set before Place, whose resize and move send events that lead back here.
    frameFitted_ = true;
    frame_ = frame.size() - inner.size();
    Place();
}

void MainWindowView::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    FitFrame();
}

void MainWindowView::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    FitFrame();
}

void MainWindowView::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FitFrame();
}

// A window another client unmapped is still visible to the toolkit, but
// the window manager no longer manages it: only showing it anew brings it
// back.
void MainWindowView::ShowIfUnmapped()
{
    if (!isVisible() || isMinimized() || iconified_ || windowHandle() == nullptr || windowHandle()->isExposed())
        return;
    // Showing a window the toolkit believes visible does nothing, so it is hidden first.
    hide();
    show();
}

void MainWindowView::BringToFront()
{
    raise();
    activateWindow();
}

void MainWindowView::Iconify()
{
    // Set before the window is minimised, so that changeEvent does not report the program's own
    // request as the user's.
    iconified_ = true;
    // With a tray the window is hidden behind an icon, made on first use and kept; without one it
    // is minimised, and restoring it leads to Uniconify through changeEvent.
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        if (!tray_) {
            tray_ = std::make_unique<QSystemTrayIcon>(IconPicture());
            tray_->setToolTip(DisplayText(QByteArrayView(window_.IconTitle().c_str())));
            connect(tray_.get(), &QSystemTrayIcon::activated, this, [this] { Uniconify(); });
        }
        hide();
        tray_->show();
        return;
    }
    if (!isMinimized())
        showMinimized();
}

// The user asks for the window back; the program reopens it.
void MainWindowView::Uniconify()
{
    // The flag stays set here; ShowOn clears it when the window is really shown.
    if (!iconified_)
        return;
    PostUniconify(window_);
    Posted();
}

void MainWindowView::HideTrayIcon()
{
    if (tray_)
        tray_->hide();
}

void MainWindowView::closeEvent(QCloseEvent* event)
{
    // The program decides whether the window goes away.
    event->ignore();
    PostClose();
}

void MainWindowView::PostClose()
{
    PostCloseWindow(window_);
    Posted();
}

void MainWindowView::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange)
        return;
    const bool minimised = isMinimized();
    const bool wasMinimised = static_cast<QWindowStateChangeEvent*>(event)->oldState().testFlag(Qt::WindowMinimized);
    // A minimising that Iconify did not start is the user's and is posted; a restoring counts only
    // while the program holds the window iconified.
    if (minimised && !wasMinimised && !iconified_) {
        PostIconify(window_);
        Posted();
    } else if (!minimised && wasMinimised && iconified_) {
        Uniconify();
    }
}

bool MainWindowView::eventFilter(QObject* watched, QEvent* event)
{
    const bool press = event->type() == QEvent::KeyPress;
    // A key its widget ignores is passed on to the parents, which may be watched too; taking it
    // only at the focus widget posts it once.
    if ((press || event->type() == QEvent::KeyRelease) && watched == QApplication::focusWidget()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // A held key repeats as presses, which are posted, and as releases, which are dropped: the
        // program sees many presses and one release.
        if (!key->isAutoRepeat() || press) {
            if (const std::optional<UWORD> code = RawKeyOfQtKey(key->key())) {
                PostRawKey(window_, press ? *code : static_cast<UWORD>(*code | rawKeyRelease));
                Posted();
            }
        }
    }
    // The key still goes on to its widget, so the raw key is posted before anything the widget
    // posts in answer to it.
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace zp::desktop
