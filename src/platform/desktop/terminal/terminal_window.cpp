#include "terminal_window.h"

#include <algorithm>
#include <chrono>

#include "platform/system/letter_case.h"
#include "platform/system/list_keys.h"
#include "platform/system/raw_keys.h"
#include "platform/system/type_to_find.h"
#include "platform/system/window_input_queue.h"
#include "platform/system/window_object.h"
#include "platform/system/window_placement.h"

namespace zp::desktop {

namespace {

constexpr long wheelStep = 3;
// Rows counted at a time while the window waits: about a millisecond's walk.
constexpr long countingSlice = 1L << 18;
// The terminal showing the first screen shares the machine with the
// counting, which therefore waits this long before it starts.
constexpr std::chrono::milliseconds countingDelay{100};
constexpr int gadgetWidth = 3;

// The raw code of the key that gave the event, as the system's keyboard
// would send it.
std::optional<UWORD> RawKeyOf(const TerminalEvent& event)
{
    if (event.kind == TerminalEvent::Kind::Character)
        return RawKeyOfCharacter(event.character);
    if (event.kind != TerminalEvent::Kind::Key)
        return std::nullopt;
    switch (event.key) {
    case TerminalKey::Up: return rawKeyUp;
    case TerminalKey::Down: return rawKeyDown;
    case TerminalKey::Left: return rawKeyLeft;
    case TerminalKey::Right: return rawKeyRight;
    case TerminalKey::Return: return rawKeyReturn;
    case TerminalKey::Enter: return rawKeyEnter;
    case TerminalKey::Escape: return rawKeyEscape;
    case TerminalKey::Tab: return rawKeyTab;
    case TerminalKey::Backspace: return rawKeyBackspace;
    case TerminalKey::Delete: return rawKeyDelete;
    case TerminalKey::Function: return RawKeyOfFunctionKey(event.function);
    default: return std::nullopt;
    }
}

std::optional<ListKey> ListKeyOf(TerminalKey key)
{
    switch (key) {
    case TerminalKey::Up: return ListKey::Up;
    case TerminalKey::Down: return ListKey::Down;
    case TerminalKey::PageUp: return ListKey::PageUp;
    case TerminalKey::PageDown: return ListKey::PageDown;
    case TerminalKey::Home: return ListKey::Home;
    case TerminalKey::End: return ListKey::End;
    case TerminalKey::Return:
    case TerminalKey::Enter: return ListKey::Choose;
    default: return std::nullopt;
    }
}

}  // namespace

CellRect TerminalWindowFrame(long width, long height, int screenRows, int screenColumns)
{
    const WindowFrame cells = PlaceWindow(width / pixelsPerColumn, height / pixelsPerRow, smallestFrameColumns,
                                          smallestFrameRows, screenColumns, screenRows);
    return CellRect{static_cast<int>(cells.top), static_cast<int>(cells.left), static_cast<int>(cells.height),
                    static_cast<int>(cells.width)};
}

TerminalWindow::TerminalWindow(TerminalScreen& screen, WindowObject& window, std::function<void()> afterPost)
    : screen_(screen),
      window_(window),
      afterPost_(std::move(afterPost)),
      rows_(window.ShownList()),
      menu_(window.MenuStrip(), screen.Charset())
{
}

TerminalWindow::~TerminalWindow()
{
    if (shown_)
        screen_.Remove(*this);
}

bool TerminalWindow::Show()
{
    if (!shown_) {
        // The texts are decoded for the terminal's character set, which is
        // known once the terminal has been taken over.
        if (!screen_.Push(*this))
            return false;
        shown_ = true;
        const TerminalCharset charset = screen_.Charset();
        title_ = DecodeCells(window_.Title(), charset);
        iconTitle_ = DecodeCells(window_.IconTitle(), charset);
        const Object* button = window_.Button();
        const char* label = button != nullptr ? button->Text(GA_Text) : nullptr;
        cancel_ = DecodeMarkedLabel(label != nullptr ? label : "", charset);
        menu_ = TerminalMenu(window_.MenuStrip(), charset);
        CountLater();
    }
    iconified_ = false;
    screen_.Redraw();
    return true;
}

// The first screen needs only its own rows counted. The rest of the list
// is counted in slices while the window waits for the person, so that
// the first letter typed, End or a scroll need not walk a long list then.
void TerminalWindow::CountLater()
{
    counting_ = std::make_unique<QTimer>();
    QObject::connect(counting_.get(), &QTimer::timeout, [this] { CountSlice(); });
    counting_->start(countingDelay);
}

void TerminalWindow::CountSlice()
{
    if (rows_.CountFurther(countingSlice))
        counting_->stop();
    else
        counting_->setInterval(0);
}

void TerminalWindow::Iconify()
{
    iconified_ = true;
    menu_.Close();
    screen_.Redraw();
}

TerminalWindow::Layout TerminalWindow::Place() const
{
    Layout layout;
    layout.frame = TerminalWindowFrame(window_.Width(), window_.Height(), ScreenRows(), ScreenColumns());
    const CellRect& frame = layout.frame;
    layout.list = CellRect{frame.top + 1, frame.left + 1, frame.rows - 4, frame.columns - 2};
    layout.buttonRow = frame.Bottom() - 1;
    return layout;
}

CellRect TerminalWindow::IconRect() const
{
    return CellRect{ScreenRows() - 1, 0, 1, CellsWidth(iconTitle_) + 2};
}

void TerminalWindow::Draw()
{
    if (iconified_) {
        const CellRect icon = IconRect();
        FillRow(icon.top, icon.left, icon.columns, lookReverse);
        DrawCells(icon.top, icon.left + 1, iconTitle_, icon.columns - 2, lookReverse);
        return;
    }
    const Layout layout = Place();
    DrawFrame(layout.frame, lookPlain);
    DrawTopEdge(layout);
    DrawList(layout);
    DrawDivider(layout.frame, layout.buttonRow - 1, lookPlain);
    DrawButton(layout);
    menu_.Draw();
}

void TerminalWindow::DrawTopEdge(const Layout& layout)
{
    const CellRect& frame = layout.frame;
    DrawAscii(frame.top, frame.left + 1, "[x]", gadgetWidth, lookPlain);
    DrawAscii(frame.top, frame.Right() - gadgetWidth, "[_]", gadgetWidth, lookPlain);
    const int room = frame.columns - 2 * (gadgetWidth + 2);
    if (room <= 2 || title_.empty())
        return;
    FillRow(frame.top, frame.left + gadgetWidth + 1, 1, lookPlain);
    const int used = DrawCells(frame.top, frame.left + gadgetWidth + 2, title_, room - 1, lookBold);
    FillRow(frame.top, frame.left + gadgetWidth + 2 + used, 1, lookPlain);
}

void TerminalWindow::DrawList(const Layout& layout)
{
    const CellRect& list = layout.list;
    if (list.rows <= 0)
        return;
    if (current_ < top_)
        top_ = current_;
    if (current_ >= top_ + list.rows)
        top_ = current_ - list.rows + 1;
    // Shown from its first row, a list longer than its rows squared has
    // the one-cell thumb at the top whatever its length, so a first
    // screen counts no further.
    const long rows = list.rows;
    const long count = top_ == 0 ? rows_.CountUpTo(rows * rows + 1) : rows_.Count();
    top_ = std::max(0L, std::min(top_, count - rows));
    for (int i = 0; i < list.rows && top_ + i < count; ++i) {
        const long row = top_ + i;
        const unsigned look = row == current_ ? lookReverse : lookPlain;
        if (look != lookPlain)
            FillRow(list.top + i, list.left, list.columns, look);
        if (const char* text = rows_.TextAt(row)) {
            const TextCells cells = DecodeCells(ShownPrefix(text, list.columns), screen_.Charset(), list.columns);
            DrawCells(list.top + i, list.left, cells, list.columns, look);
        }
    }
    DrawScrollThumb(layout.frame, list.top, list.Bottom(), top_, list.rows, count);
}

void TerminalWindow::DrawButton(const Layout& layout)
{
    const CellRect& list = layout.list;
    const int row = layout.buttonRow;
    if (list.columns < 2)
        return;
    DrawAscii(row, list.left, "[", 1, lookPlain);
    DrawAscii(row, list.Right(), "]", 1, lookPlain);
    const int room = list.columns - 2;
    const int width = std::min(room, CellsWidth(cancel_.cells));
    DrawCells(row, list.left + 1 + (room - width) / 2, cancel_.cells, room, lookPlain, cancel_.marked,
              lookUnderline | lookBold);
}

void TerminalWindow::Handle(const TerminalEvent& event)
{
    if (iconified_) {
        HandleIcon(event);
        return;
    }
    if (menu_.IsOpen()) {
        HandleMenu(event);
        return;
    }
    switch (event.kind) {
    case TerminalEvent::Kind::Key: HandleKey(event); break;
    case TerminalEvent::Kind::Character:
        PostKey(event);
        Type(event.character);
        break;
    case TerminalEvent::Kind::Alt: HandleAlt(event.character); break;
    case TerminalEvent::Kind::Mouse: HandleMouse(event); break;
    case TerminalEvent::Kind::Interrupt: Interrupt(); break;
    }
}

bool TerminalWindow::Interrupt()
{
    menu_.Close();
    PostCloseWindow(window_);
    Posted();
    return true;
}

void TerminalWindow::HandleIcon(const TerminalEvent& event)
{
    const bool opened = IsKey(event, TerminalKey::Return) || IsKey(event, TerminalKey::Enter) ||
                        (event.kind == TerminalEvent::Kind::Mouse && event.press && event.button == MouseButton::Left &&
                         IconRect().Contains(event.row, event.column));
    if (!opened)
        return;
    PostUniconify(window_);
    Posted();
}

void TerminalWindow::HandleKey(const TerminalEvent& event)
{
    PostKey(event);
    typing_.Forget();
    if (const std::optional<ListKey> key = ListKeyOf(event.key)) {
        const long row = HighlightAfter(*key, current_, Place().list.rows, CountRows());
        if (row < 0)
            return;
        current_ = row;
        if (*key == ListKey::Choose)
            Choose(row);
    } else if (event.key == TerminalKey::Function && event.function == 10) {
        menu_.Open();
    }
}

void TerminalWindow::HandleMouse(const TerminalEvent& event)
{
    if (!event.press)
        return;
    switch (event.button) {
    case MouseButton::Right: menu_.Open(); return;
    case MouseButton::WheelUp: MoveTo(current_ - wheelStep); return;
    case MouseButton::WheelDown: MoveTo(current_ + wheelStep); return;
    case MouseButton::Left: break;
    }
    const Layout layout = Place();
    const CellRect& frame = layout.frame;
    if (event.row == frame.top) {
        if (event.column > frame.left && event.column <= frame.left + gadgetWidth) {
            PostCloseWindow(window_);
            Posted();
        } else if (event.column >= frame.Right() - gadgetWidth && event.column < frame.Right()) {
            PostIconify(window_);
            Posted();
        }
        return;
    }
    typing_.Forget();
    if (layout.list.Contains(event.row, event.column)) {
        const long row = top_ + (event.row - layout.list.top);
        if (rows_.CountUpTo(row + 1) > row) {
            MoveTo(row);
            Choose(row);
        }
        return;
    }
    if (event.row == layout.buttonRow && event.column >= layout.list.left && event.column <= layout.list.Right()) {
        PostGadgetUp(window_, 1);
        Posted();
    }
}

void TerminalWindow::HandleMenu(const TerminalEvent& event)
{
    if (event.kind == TerminalEvent::Kind::Interrupt) {
        Interrupt();
        return;
    }
    const TerminalMenu::Outcome outcome = menu_.Handle(event);
    if (outcome.kind == TerminalMenu::Outcome::Kind::None)
        return;
    menu_.Close();
    if (outcome.kind == TerminalMenu::Outcome::Kind::Pick)
        PostMenuPick(window_, {outcome.code});
    else
        PostMenuPick(window_, {});
    Posted();
}

// Alt with a key: a menu item's command key, or the Cancel button's
// mnemonic.
void TerminalWindow::HandleAlt(char32_t key)
{
    if (const std::optional<UWORD> code = menu_.CommandFor(key)) {
        PostMenuPick(window_, {*code});
        Posted();
    } else if (cancel_.key != 0 && SameLetter(key, cancel_.key)) {
        PostGadgetUp(window_, 1);
        Posted();
    }
}

void TerminalWindow::Type(char32_t character)
{
    const auto textAt = [this](long row) { return rows_.TextAt(row); };
    const std::optional<long> found =
        typing_.Type(character, TypeToFind::Clock::now(), current_, rows_.Count(), textAt);
    if (found)
        MoveTo(*found);
}

// The list is counted no further than the highlight needs.
CountUpTo TerminalWindow::CountRows()
{
    return [this](long enough) { return rows_.CountUpTo(enough); };
}

void TerminalWindow::MoveTo(long row)
{
    current_ = std::max(0L, KeptRow(row, CountRows()));
}

void TerminalWindow::Choose(long row)
{
    ChooseRow(window_, row, rows_.NodeAt(row), afterPost_);
}

// Every key with a raw code reaches the window object as the system's
// keyboard would send it: pressed, then released, since a terminal
// reports no release.
void TerminalWindow::PostKey(const TerminalEvent& event)
{
    const std::optional<UWORD> code = RawKeyOf(event);
    if (!code)
        return;
    PostRawKey(window_, *code);
    PostRawKey(window_, static_cast<UWORD>(*code | rawKeyRelease));
    Posted();
}

void TerminalWindow::Posted()
{
    if (afterPost_)
        afterPost_();
}

}  // namespace zp::desktop
