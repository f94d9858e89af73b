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
    case TerminalKey::Tab:
    case TerminalKey::BackTab: return rawKeyTab;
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
    // The divisions drop the remainder: 640 by 200 pixels become 80 columns and 200 / 16 = 12
    // rows. PlaceWindow takes columns before rows, while CellRect takes rows before columns, so
    // the order is turned round here.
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

// Only a window that was pushed may be removed. The counting timer, whose callback holds this, is
// owned by the window and goes with it.
TerminalWindow::~TerminalWindow()
{
    if (shown_)
        screen_.Remove(*this);
}

// The first successful call takes the terminal over and decodes the texts; later calls only bring
// an iconified window back and redraw it. After a failed push shown_ is still false, so the next
// call tries again.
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
        // The menu made in the constructor used the character set known before the takeover, so it
        // is built again here.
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

// After the first slice the interval drops to 0, so further slices run whenever the event loop is
// free. Each handles at most 262144 rows and then returns, which lets key presses in between.
void TerminalWindow::CountSlice()
{
    if (rows_.CountFurther(countingSlice))
        counting_->stop();
    else
        counting_->setInterval(0);
}

// The menu is closed as well, or it would still be open when Show brings the window back.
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
    // Four rows go to the top edge, the divider, the button row and the bottom edge. Bottom() is
    // the last row inside the rectangle: a frame of 24 rows from row 0 has its button in row 22,
    // its divider in 21 and its list in rows 1 to 20.
    layout.list = CellRect{frame.top + 1, frame.left + 1, frame.rows - 4, frame.columns - 2};
    layout.buttonRow = frame.Bottom() - 1;
    return layout;
}

CellRect TerminalWindow::IconRect() const
{
    // The two extra columns leave a blank on each side of the title.
    return CellRect{ScreenRows() - 1, 0, 1, CellsWidth(iconTitle_) + 2};
}

// Shown from its first row, a list longer than its rows squared has the
// one-cell thumb at the top whatever its length, so a first screen counts
// no further.
long TerminalWindow::ListCount(const Layout& layout)
{
    const long rows = std::max(0, layout.list.rows);
    return top_ == 0 ? rows_.CountUpTo(rows * rows + 1) : rows_.Count();
}

ScrollThumb TerminalWindow::Thumb(const Layout& layout)
{
    return ThumbOf(layout.list.rows, top_, layout.list.rows, ListCount(layout));
}

TerminalWindow::Hit TerminalWindow::HitAt(const Layout& layout, int row, int column)
{
    if (iconified_)
        return {IconRect().Contains(row, column) ? Part::Icon : Part::None};
    const CellRect& frame = layout.frame;
    const CellRect& list = layout.list;
    if (row == frame.top) {
        if (column > frame.left && column <= frame.left + gadgetWidth)
            return {Part::Close};
        if (column >= frame.Right() - gadgetWidth && column < frame.Right())
            return {Part::Iconify};
        return {};
    }
    if (list.Contains(row, column)) {
        const long entry = top_ + (row - list.top);
        return rows_.CountUpTo(entry + 1) > entry ? Hit{Part::Row, entry} : Hit{};
    }
    if (column == frame.Right() && row >= list.top && row <= list.Bottom()) {
        const ScrollThumb thumb = Thumb(layout);
        if (thumb.length == 0)
            return {};
        const long cell = row - list.top;
        return {cell >= thumb.start && cell < thumb.start + thumb.length ? Part::Thumb : Part::Track};
    }
    if (row == layout.buttonRow && column >= list.left && column <= list.Right())
        return {Part::Cancel};
    return {};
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
    // The menu comes last so that it lies over the frame and the list.
    menu_.Draw();
}

// A gadget held down is drawn pressed while the pointer is over it.
unsigned TerminalWindow::PressedLook(Part part) const
{
    return pressed_.hit.part == part && pressed_.over ? lookReverse : lookPlain;
}

void TerminalWindow::DrawTopEdge(const Layout& layout)
{
    const CellRect& frame = layout.frame;
    DrawAscii(frame.top, frame.left + 1, "[x]", gadgetWidth, PressedLook(Part::Close));
    DrawAscii(frame.top, frame.Right() - gadgetWidth, "[_]", gadgetWidth, PressedLook(Part::Iconify));
    const int room = frame.columns - 2 * (gadgetWidth + 2);
    if (room <= 2 || title_.empty())
        return;
    FillRow(frame.top, frame.left + gadgetWidth + 1, 1, lookPlain);
    const int used = DrawCells(frame.top, frame.left + gadgetWidth + 2, title_, room - 1, lookBold);
    FillRow(frame.top, frame.left + gadgetWidth + 2 + used, 1, lookPlain);
}

// The highlight is shown in reverse while the list has the focus, and
// underlined while Cancel has it.
void TerminalWindow::DrawList(const Layout& layout)
{
    const CellRect& list = layout.list;
    if (list.rows <= 0)
        return;
    const long rows = list.rows;
    const long count = ListCount(layout);
    top_ = std::max(0L, std::min(top_, count - rows));
    const unsigned highlight = focus_ == Focus::List ? lookReverse : lookUnderline;
    // Of each row only what reaches the right edge is decoded.
    const int reach = left_ + list.columns;
    for (int i = 0; i < list.rows && top_ + i < count; ++i) {
        const long row = top_ + i;
        const unsigned look = row == current_ ? highlight : lookPlain;
        if (look != lookPlain)
            FillRow(list.top + i, list.left, list.columns, look);
        if (const char* text = rows_.TextAt(row)) {
            const TerminalCharset charset = screen_.Charset();
            TextCells cells =
                ScrolledCells(DecodeCells(ShownPrefix(text, reach), charset, reach), left_, list.columns, charset);
            DrawCells(list.top + i, list.left, cells, list.columns, look);
        }
    }
    DrawScrollThumb(layout.frame.Right(), list.top, Thumb(layout));
}

// With the focus, or held down under the pointer, the button is drawn
// pressed from bracket to bracket.
void TerminalWindow::DrawButton(const Layout& layout)
{
    const CellRect& list = layout.list;
    const int row = layout.buttonRow;
    if (list.columns < 2)
        return;
    const unsigned look = focus_ == Focus::Cancel ? lookReverse : PressedLook(Part::Cancel);
    FillRow(row, list.left, list.columns, look);
    DrawAscii(row, list.left, "[", 1, look);
    DrawAscii(row, list.Right(), "]", 1, look);
    const int room = list.columns - 2;
    const int width = std::min(room, CellsWidth(cancel_.cells));
    DrawCells(row, list.left + 1 + (room - width) / 2, cancel_.cells, room, look, cancel_.marked,
              lookUnderline | lookBold);
}

void TerminalWindow::Handle(const TerminalEvent& event)
{
    if (menu_.IsOpen()) {
        HandleMenu(event);
        return;
    }
    switch (event.kind) {
    case TerminalEvent::Kind::Key: HandleKey(event); break;
    case TerminalEvent::Kind::Character: HandleCharacter(event); break;
    case TerminalEvent::Kind::Alt: HandleAlt(event.character); break;
    case TerminalEvent::Kind::Mouse: HandleMouse(event); break;
    case TerminalEvent::Kind::Interrupt: Interrupt(); break;
    case TerminalEvent::Kind::Suspend: break;
    }
}

// Asks for the window to close with the same event as the close gadget, and drops an open menu
// first.
bool TerminalWindow::Interrupt()
{
    menu_.Close();
    PostCloseWindow(window_);
    Posted();
    return true;
}

// Tab and Shift+Tab move the focus between the list and Cancel; Return
// and Enter press what has it. The list's keys take the focus back to
// the list.
void TerminalWindow::HandleKey(const TerminalEvent& event)
{
    if (iconified_) {
        if (IsKey(event, TerminalKey::Return) || IsKey(event, TerminalKey::Enter)) {
            PostUniconify(window_);
            Posted();
        }
        return;
    }
    PostKey(event);
    typing_.Forget();
    if (event.key == TerminalKey::Tab || event.key == TerminalKey::BackTab) {
        focus_ = focus_ == Focus::List ? Focus::Cancel : Focus::List;
        return;
    }
    if (event.key == TerminalKey::Left || event.key == TerminalKey::Right) {
        focus_ = Focus::List;
        ScrollAcross(event.key == TerminalKey::Left ? -1 : 1);
        return;
    }
    const std::optional<ListKey> key = ListKeyOf(event.key);
    if (key == ListKey::Choose && focus_ == Focus::Cancel) {
        PressCancel();
    } else if (key) {
        focus_ = Focus::List;
        const long row = HighlightAfter(*key, current_, Place().list.rows, CountRows());
        if (row < 0)
            return;
        current_ = row;
        Reveal(row);
        if (*key == ListKey::Choose)
            Choose(row);
    } else if (event.key == TerminalKey::Function && event.function == 10) {
        menu_.Open();
    }
}

// Space presses Cancel while it has the focus; any other character is
// typed into the list.
void TerminalWindow::HandleCharacter(const TerminalEvent& event)
{
    if (iconified_)
        return;
    PostKey(event);
    if (focus_ == Focus::Cancel && event.character == U' ') {
        PressCancel();
        return;
    }
    focus_ = Focus::List;
    Type(event.character);
}

void TerminalWindow::HandleMouse(const TerminalEvent& event)
{
    if (event.button == MouseButton::Left) {
        switch (event.action) {
        case MouseAction::Press: Press(event); break;
        case MouseAction::Drag: Drag(event); break;
        case MouseAction::Release: Release(event); break;
        }
        return;
    }
    if (iconified_ || event.action != MouseAction::Press)
        return;
    switch (event.button) {
    case MouseButton::Right: menu_.Open(); return;
    case MouseButton::WheelUp: MoveTo(current_ - wheelStep); return;
    case MouseButton::WheelDown: MoveTo(current_ + wheelStep); return;
    case MouseButton::Left: return;
    }
}

// A press on a row highlights it, and a press on the scroll bar's track
// turns a page; what else a click does waits for the release. The second
// press of a double click only highlights: the first click has chosen.
void TerminalWindow::Press(const TerminalEvent& event)
{
    const Layout layout = Place();
    pressed_ = Held{HitAt(layout, event.row, event.column), 0, true};
    switch (pressed_.hit.part) {
    case Part::Row:
        typing_.Forget();
        focus_ = Focus::List;
        MoveTo(pressed_.hit.row);
        if (event.secondClick)
            pressed_ = {};
        break;
    case Part::Track: {
        const long page = layout.list.rows;
        top_ += event.row - layout.list.top < Thumb(layout).start ? -page : page;
        break;
    }
    case Part::Thumb: pressed_.grab = event.row - layout.list.top - Thumb(layout).start; break;
    default: break;
    }
}

// A press on a row dragged along the list moves the highlight with it,
// and past an edge a row at each move; the thumb follows its drag.
void TerminalWindow::Drag(const TerminalEvent& event)
{
    const Layout layout = Place();
    const CellRect& list = layout.list;
    switch (pressed_.hit.part) {
    case Part::Row:
        if (event.row < list.top)
            MoveTo(current_ - 1);
        else if (event.row > list.Bottom())
            MoveTo(current_ + 1);
        else
            MoveTo(top_ + (event.row - list.top));
        break;
    case Part::Thumb:
        top_ = FirstRowAt(event.row - list.top - pressed_.grab, list.rows, list.rows, rows_.Count());
        break;
    default: pressed_.over = HitAt(layout, event.row, event.column).part == pressed_.hit.part; break;
    }
}

// A click acts on what it was pressed and released on: the same row, or
// the same gadget.
void TerminalWindow::Release(const TerminalEvent& event)
{
    const Hit pressed = pressed_.hit;
    pressed_ = {};
    const Hit released = HitAt(Place(), event.row, event.column);
    if (released.part != pressed.part || released.row != pressed.row)
        return;
    switch (pressed.part) {
    case Part::Row: Choose(pressed.row); return;
    case Part::Cancel: PressCancel(); return;
    case Part::Close: PostCloseWindow(window_); break;
    case Part::Iconify: PostIconify(window_); break;
    case Part::Icon: PostUniconify(window_); break;
    default: return;
    }
    Posted();
}

void TerminalWindow::HandleMenu(const TerminalEvent& event)
{
    // An interrupt closes the window even while the menu is open, so it is taken before the menu
    // can see it.
    if (event.kind == TerminalEvent::Kind::Interrupt) {
        Interrupt();
        return;
    }
    const TerminalMenu::Outcome outcome = menu_.Handle(event);
    if (outcome.kind == TerminalMenu::Outcome::Kind::None)
        return;
    // The menu is closed before the post, so the owner's callback finds it closed already.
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
    if (iconified_)
        return;
    if (const std::optional<UWORD> code = menu_.CommandFor(key)) {
        PostMenuPick(window_, {*code});
        Posted();
    } else if (cancel_.key != 0 && SameLetter(key, cancel_.key)) {
        PressCancel();
    }
}

// The search is given the full count, so a letter typed before the background counting is done
// makes this call finish it.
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
    Reveal(current_);
}

// Left and Right scroll the list across by half its width, as far as a
// row in view goes on, so that a row cut at the edge can be read whole.
void TerminalWindow::ScrollAcross(int direction)
{
    const int columns = Place().list.columns;
    const int step = std::max(1, columns / 2);
    if (direction < 0)
        left_ = std::max(0, left_ - step);
    else if (RowInViewReaches(left_ + columns))
        left_ += step;
}

// Whether a row in view goes on past the column; only that far of each is
// decoded.
bool TerminalWindow::RowInViewReaches(int column)
{
    const long count = rows_.CountUpTo(top_ + Place().list.rows);
    for (long row = top_; row < count; ++row)
        if (const char* text = rows_.TextAt(row))
            if (CellsWidth(DecodeCells(ShownPrefix(text, column), screen_.Charset(), column)) > column)
                return true;
    return false;
}

// The list scrolls as little as brings the row into view; a scroll by
// the scroll bar leaves the highlight where it is.
void TerminalWindow::Reveal(long row)
{
    const long rows = std::max(1, Place().list.rows);
    if (row < top_)
        top_ = row;
    else if (row >= top_ + rows)
        top_ = row - rows + 1;
}

void TerminalWindow::Choose(long row)
{
    ChooseRow(window_, row, rows_.NodeAt(row), afterPost_);
}

void TerminalWindow::PressCancel()
{
    PostGadgetUp(window_, 1);
    Posted();
}

// Every key with a raw code reaches the window object as the system's
// keyboard would send it: pressed, then released, since a terminal
// reports no release.
void TerminalWindow::PostKey(const TerminalEvent& event)
{
    const std::optional<UWORD> code = RawKeyOf(event);
    // A character without a raw code posts nothing here, though Handle still uses it for the
    // search.
    if (!code)
        return;
    PostRawKey(window_, *code);
    PostRawKey(window_, static_cast<UWORD>(*code | rawKeyRelease));
    Posted();
}

void TerminalWindow::Posted()
{
    // Calling an empty std::function would throw, so an owner may pass none.
    if (afterPost_)
        afterPost_();
}

}  // namespace zp::desktop
