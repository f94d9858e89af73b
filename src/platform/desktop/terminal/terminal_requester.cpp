/*
 * Shows a requester as a layer on the terminal screen and holds its caller until it is closed. Run
 * pushes the layer and enters a nested Qt event loop; Handle or Interrupt then leads to Close,
 * which removes the layer and quits that loop, so that Run returns. The box is worked out anew
 * from the content and the screen's size for each drawing and each mouse event, so both use the
 * same layout.
 */
#include "terminal_requester.h"

#include <algorithm>
#include <utility>

#include "platform/system/letter_case.h"
#include "platform/system/window_object.h"

namespace zp::desktop {

namespace {

constexpr int padding = 2;  // columns between the frame and the body

std::vector<TextCells> BodyLines(const std::string& text, TerminalCharset charset)
{
    // The result has at least one line: empty text gives one empty line, and a line break at the
    // end gives an empty line after it.
    std::vector<TextCells> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        const std::size_t length = (end == std::string::npos ? text.size() : end) - start;
        lines.push_back(DecodeCells(std::string_view(text).substr(start, length), charset));
        if (end == std::string::npos)
            return lines;
        start = end + 1;
    }
}

}  // namespace

TerminalRequester::TerminalRequester(TerminalScreen& screen, const RequesterObject& requester)
    : screen_(screen),
      title_(DecodeCells(requester.TitleText(), screen.Charset())),
      body_(BodyLines(requester.BodyText(), screen.Charset())),
      button_(DecodeMarkedLabel(requester.GadgetText(), screen.Charset()))
{
}

TerminalRequester::~TerminalRequester()
{
    // Also covers a requester destroyed while it is still on the screen.
    screen_.Remove(*this);
}

void TerminalRequester::Run()
{
    // When the screen does not take the layer, Run returns at once; waiting would leave a loop
    // that no input to this requester could end.
    if (!screen_.Push(*this))
        return;
    open_ = true;
    loop_.exec();
}

void TerminalRequester::Close()
{
    // Makes a second call, or one before Run, do nothing.
    if (!open_)
        return;
    open_ = false;
    // Off the screen at once, so that input still to be read goes to the
    // window below.
    screen_.Remove(*this);
    loop_.quit();
}

// Laid out from its content, then centred on the screen and cut to it.
CellRect TerminalRequester::Box() const
{
    // The title needs a blank on each side, and the button 4 columns for its brackets. A title of
    // 11, a longest line of 30 and a button of 2 give 30, so 30 + 4 + 2 = 36 columns, starting at
    // column 22 of 80.
    int inner = CellsWidth(title_) + 2;
    for (const TextCells& line : body_)
        inner = std::max(inner, CellsWidth(line));
    inner = std::max(inner, CellsWidth(button_.cells) + 4);
    const int columns = std::min(inner + 2 * padding + 2, ScreenColumns());
    // Frame, a blank row, the body, a blank row, the button, frame.
    const int rows = std::min(static_cast<int>(body_.size()) + 5, ScreenRows());
    // Since the size was cut to the screen, neither offset can be negative.
    return CellRect{(ScreenRows() - rows) / 2, (ScreenColumns() - columns) / 2, rows, columns};
}

void TerminalRequester::Draw()
{
    const CellRect box = Box();
    for (int row = box.top; row <= box.Bottom(); ++row)
        FillRow(row, box.left, box.columns, lookPlain);
    DrawFrame(box, lookPlain);
    const int inner = box.columns - 2;
    const int titleWidth = std::min(CellsWidth(title_), inner - 2);
    if (titleWidth > 0) {
        const int column = box.left + 1 + (inner - titleWidth - 2) / 2;
        FillRow(box.top, column, 1, lookPlain);
        // The closing blank goes after the cells really drawn, which is why the returned width is
        // used.
        const int used = DrawCells(box.top, column + 1, title_, titleWidth, lookBold);
        FillRow(box.top, column + 1 + used, 1, lookPlain);
    }
    const int textRoom = box.columns - 2 * padding - 2;
    for (std::size_t i = 0; i < body_.size(); ++i) {
        const int row = box.top + 2 + static_cast<int>(i);
        // On a low screen the last body lines are dropped, so that the button and the blank row
        // above it remain. Ten lines on 12 rows get a box of 12, with the button on row 10 and the
        // body on rows 2 to 8: seven lines show.
        if (row >= ButtonRow(box) - 1)
            break;
        DrawCells(row, box.left + 1 + padding, body_[i], textRoom, lookPlain);
    }
    const int labelWidth = std::min(CellsWidth(button_.cells), inner - 4);
    const int column = box.left + 1 + (inner - labelWidth - 4) / 2;
    const int row = ButtonRow(box);
    DrawAscii(row, column, "[ ", 2, lookReverse);
    DrawCells(row, column + 2, button_.cells, labelWidth, lookReverse, button_.marked, lookUnderline | lookBold);
    DrawAscii(row, column + 2 + labelWidth, " ]", 2, lookReverse);
}

void TerminalRequester::Handle(const TerminalEvent& event)
{
    bool closes = false;
    switch (event.kind) {
    case TerminalEvent::Kind::Key:
        closes =
            event.key == TerminalKey::Return || event.key == TerminalKey::Enter || event.key == TerminalKey::Escape;
        break;
    case TerminalEvent::Kind::Character:
    case TerminalEvent::Kind::Alt:
        // The marked letter works with or without Alt. A label without one has key 0, which is
        // kept from matching.
        closes = event.character == ' ' || (button_.key != 0 && SameLetter(event.character, button_.key));
        break;
    case TerminalEvent::Kind::Mouse: {
        // A click on the button closes it when it is let go there.
        const CellRect box = Box();
        const bool onButton = event.row == ButtonRow(box) && box.Contains(event.row, event.column);
        if (IsMouse(event, MouseButton::Left, MouseAction::Press))
            pressed_ = onButton;
        else if (IsMouse(event, MouseButton::Left, MouseAction::Release))
            closes = std::exchange(pressed_, false) && onButton;
        break;
    }
    case TerminalEvent::Kind::Interrupt:
    case TerminalEvent::Kind::Suspend: break;
    }
    if (closes)
        Close();
}

// Ending the program closes the requester first; the window below then
// takes the request.
bool TerminalRequester::Interrupt()
{
    Close();
    return false;
}

}  // namespace zp::desktop
