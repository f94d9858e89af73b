// The information requester in a terminal: a box centred over the
// window with the title in its top edge, the body line by line and the
// one button, its mnemonic letter marked. It is modal: while it is open
// every key and click is its own, so the window's input waits.
#pragma once

#include <QEventLoop>
#include <vector>

#include "terminal_canvas.h"
#include "terminal_screen.h"

namespace zp {
class RequesterObject;
}

namespace zp::desktop {

class TerminalRequester final : public TerminalLayer {
public:
    TerminalRequester(TerminalScreen& screen, const RequesterObject& requester);
    ~TerminalRequester() override;
    TerminalRequester(const TerminalRequester&) = delete;
    TerminalRequester& operator=(const TerminalRequester&) = delete;

    // Shows the requester and returns once the person has closed it, or
    // it has been closed for them.
    void Run();
    void Close();

    void Draw() override;
    void Handle(const TerminalEvent& event) override;
    bool Interrupt() override;

private:
    CellRect Box() const;
    int ButtonRow(const CellRect& box) const { return box.Bottom() - 1; }

    TerminalScreen& screen_;
    TextCells title_;
    std::vector<TextCells> body_;
    MarkedLabel button_;
    QEventLoop loop_;
    bool open_ = false;
    bool pressed_ = false;  // the button is held down
};

}  // namespace zp::desktop
