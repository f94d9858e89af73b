// A window object drawn in a terminal: a frame with the title in its top
// edge, the close gadget at its top left and the iconify gadget at its
// top right, the list browser's entries with the scroll bar down the
// right side, and a row holding the Cancel button. Only the rows in view
// are read, and of each only what fits is decoded and drawn, so a list of
// any length, or an entry of any length, opens at once; an entry cut at
// the edge ends with an ellipsis. Iconified, the window is a one-line
// icon at the bottom left of the terminal. What the person does becomes
// input events of the window object, exactly as on the desktop: a click
// acts where the button is pressed and released, Tab moves the focus
// between the list and Cancel, and Return presses what has the focus.
#pragma once

#include <QTimer>
#include <functional>
#include <memory>

#include "platform/system/list_keys.h"
#include "platform/system/type_to_find.h"
#include "terminal_canvas.h"
#include "terminal_menu.h"
#include "terminal_rows.h"
#include "terminal_screen.h"

namespace zp {
class WindowObject;
}

namespace zp::desktop {

// The window's frame on a screen of the given size: its outer size in
// the system's pixels taken as cells of 8 by 16, kept between the
// smallest usable frame and the screen, and centred.
CellRect TerminalWindowFrame(long width, long height, int screenRows, int screenColumns);

inline constexpr int pixelsPerColumn = 8;
inline constexpr int pixelsPerRow = 16;
inline constexpr int smallestFrameRows = 5;
inline constexpr int smallestFrameColumns = 12;

class TerminalWindow final : public TerminalLayer {
public:
    // afterPost runs after each event handed to the window object.
    TerminalWindow(TerminalScreen& screen, WindowObject& window, std::function<void()> afterPost);
    ~TerminalWindow() override;
    TerminalWindow(const TerminalWindow&) = delete;
    TerminalWindow& operator=(const TerminalWindow&) = delete;

    // False when the terminal cannot be taken over.
    bool Show();
    void Iconify();
    bool Iconified() const { return iconified_; }

    void Draw() override;
    void Handle(const TerminalEvent& event) override;
    bool Interrupt() override;

private:
    struct Layout {
        CellRect frame;
        CellRect list;  // the rows of entries, inside the frame
        int buttonRow = 0;
    };
    enum class Focus { List, Cancel };
    // What a mouse button is pressed on.
    enum class Part { None, Close, Iconify, Row, Track, Thumb, Cancel, Icon };
    struct Hit {
        Part part = Part::None;
        long row = -1;  // a Row's
    };
    struct Held {
        Hit hit;
        long grab = 0;      // where on the thumb it was taken
        bool over = false;  // the pointer is still over the part pressed
    };

    Layout Place() const;
    CellRect IconRect() const;
    long ListCount(const Layout& layout);
    ScrollThumb Thumb(const Layout& layout);
    Hit HitAt(const Layout& layout, int row, int column);
    void DrawTopEdge(const Layout& layout);
    void DrawList(const Layout& layout);
    void DrawButton(const Layout& layout);
    unsigned PressedLook(Part part) const;
    void HandleKey(const TerminalEvent& event);
    void HandleCharacter(const TerminalEvent& event);
    void HandleMouse(const TerminalEvent& event);
    void Press(const TerminalEvent& event);
    void Drag(const TerminalEvent& event);
    void Release(const TerminalEvent& event);
    void HandleMenu(const TerminalEvent& event);
    void HandleAlt(char32_t key);
    void Type(char32_t character);
    CountUpTo CountRows();
    void MoveTo(long row);
    void Reveal(long row);
    void ScrollAcross(int direction);
    bool RowInViewReaches(int column);
    void Choose(long row);
    void PressCancel();
    void PostKey(const TerminalEvent& event);
    void Posted();
    void CountLater();
    void CountSlice();

    TerminalScreen& screen_;
    WindowObject& window_;
    std::function<void()> afterPost_;
    TerminalRows rows_;
    std::unique_ptr<QTimer> counting_;
    TextCells title_;
    TextCells iconTitle_;
    MarkedLabel cancel_;
    TerminalMenu menu_;
    long current_ = 0;
    long top_ = 0;
    int left_ = 0;  // columns scrolled across
    Focus focus_ = Focus::List;
    Held pressed_;
    bool shown_ = false;
    bool iconified_ = false;
    TypeToFind typing_;
};

}  // namespace zp::desktop
