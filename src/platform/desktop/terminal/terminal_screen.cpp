#include "terminal_screen.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "terminal_held_output.h"
#include "terminal_signals.h"

#define NCURSES_NOMACROS
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

namespace zp::desktop {

namespace {

// The locale variable that decides the character type, as the C library
// reads them; empty when none is set.
std::string CharacterLocaleName()
{
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return value;
    }
    return {};
}

bool NamesUtf8(std::string name)
{
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name.find("utf-8") != std::string::npos || name.find("utf8") != std::string::npos;
}

TerminalCharset LocaleCharset()
{
    // A locale the machine does not have (de_DE.UTF-8 without its locale
    // data) leaves the C locale; its name still says that the terminal
    // speaks UTF-8, and C.UTF-8 has the same character types.
    if (std::setlocale(LC_CTYPE, "") == nullptr && NamesUtf8(CharacterLocaleName()))
        std::setlocale(LC_CTYPE, "C.UTF-8");
    return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0 ? TerminalCharset::Utf8 : TerminalCharset::Ascii;
}

std::string Capability(const char* name)
{
    const char* text = tigetstr(name);
    if (text == nullptr || text == reinterpret_cast<const char*>(-1))
        return {};
    return text;
}

// What tputs writes for a capability: its padding ("$<50>") taken as
// the terminal needs it, never written as it stands.
std::string* expanding = nullptr;

int Expand(int byte)
{
    expanding->push_back(static_cast<char>(byte));
    return byte;
}

std::string Output(const char* name)
{
    const std::string text = Capability(name);
    if (text.empty())
        return {};
    std::string output;
    expanding = &output;
    tputs(text.c_str(), 1, Expand);
    expanding = nullptr;
    return output;
}

// Whether the terminal's description can move the cursor. An editor's
// shell buffer or a dumb console cannot: a drawing would run together
// on one line. Asked before curses writes anything.
bool CursorAddressable(int fd)
{
    int error = 0;
    if (setupterm(nullptr, fd, &error) != OK)
        return false;
    const bool addressable = !Capability("cup").empty();
    del_curterm(cur_term);
    return addressable;
}

// A terminal without an alternate screen (the text console) would keep
// the drawing after curses has gone; it is cleared instead.
std::string LeaveText()
{
    return Capability("rmcup").empty() ? Output("clear") : std::string();
}

// What takes the screen down when there is no time for curses to do it:
// mouse reports off, the keypad back in its normal mode, the cursor
// shown, the screen the terminal had before.
std::string ResetText()
{
    std::string reset;
    if (!Capability("kmous").empty())
        reset += "\033[?1006l\033[?1002l\033[?1000l";
    for (const char* name : {"rmkx", "cnorm", "sgr0", "rmcup"})
        reset += Output(name);
    reset += LeaveText();
    return reset;
}

std::FILE* Stream(int fd, const char* mode)
{
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return nullptr;
    std::FILE* stream = ::fdopen(copy, mode);
    if (stream == nullptr)
        ::close(copy);
    return stream;
}

}  // namespace

std::unique_ptr<TerminalScreen> TerminalScreen::Open()
{
    const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    termios modes{};
    if (::tcgetattr(fd, &modes) != 0) {
        ::close(fd);
        return nullptr;
    }
    std::unique_ptr<TerminalScreen> opened(new TerminalScreen(fd));
    opened->found_ = modes;
    return opened;
}

TerminalScreen::TerminalScreen(int fd) : fd_(fd)
{
}

TerminalScreen::~TerminalScreen()
{
    layers_.clear();
    if (Started())
        Stop();
    ::close(fd_);
}

bool TerminalScreen::Push(TerminalLayer& layer)
{
    if (!Started() && !Start())
        return false;
    layers_.push_back(&layer);
    Redraw();
    return true;
}

void TerminalScreen::Remove(TerminalLayer& layer)
{
    const auto found = std::find(layers_.begin(), layers_.end(), &layer);
    if (found == layers_.end())
        return;
    layers_.erase(found);
    if (layers_.empty())
        Stop();
    else
        Redraw();
}

bool TerminalScreen::Start()
{
    if (!CursorAddressable(fd_))
        return false;
    charset_ = LocaleCharset();
    // Installed before curses starts, so that curses installs none of its own.
    signals_ = std::make_unique<TerminalSignals>(fd_, found_);
    in_ = Stream(fd_, "r");
    out_ = Stream(fd_, "w");
    if (in_ != nullptr && out_ != nullptr)
        screen_ = newterm(nullptr, out_, in_);
    if (screen_ == nullptr) {
        if (in_ != nullptr)
            std::fclose(in_);
        if (out_ != nullptr)
            std::fclose(out_);
        in_ = out_ = nullptr;
        signals_.reset();
        ::tcsetattr(fd_, TCSADRAIN, &found_);
        return false;
    }
    set_term(screen_);
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    // Input is read by the screen, never by curses; a drawing is finished
    // even when keys wait to be read.
    typeahead(-1);
    keypad(stdscr, TRUE);
    curs_set(0);
    mouse_ = EnableTerminalMouse();
    decoder_ = std::make_unique<TerminalDecoder>(DescribeKeyboard(Capability, tigetflag("km") > 0, charset_));
    signals_->SetReset(ResetText());
    leave_ = LeaveText();
    held_ = std::make_unique<HeldOutput>();

    input_ = std::make_unique<QSocketNotifier>(fileno(in_), QSocketNotifier::Read);
    QObject::connect(input_.get(), &QSocketNotifier::activated, [this] { ReadInput(); });
    if (signals_->Installed()) {
        signalInput_ = std::make_unique<QSocketNotifier>(signals_->Descriptor(), QSocketNotifier::Read);
        QObject::connect(signalInput_.get(), &QSocketNotifier::activated, [this] { TakeSignals(); });
    }
    return true;
}

void TerminalScreen::Stop()
{
    input_.reset();
    signalInput_.reset();
    StopDragReports();
    endwin();
    Write(leave_);
    delscreen(screen_);
    screen_ = nullptr;
    std::fclose(in_);
    std::fclose(out_);
    in_ = out_ = nullptr;
    ::tcsetattr(fd_, TCSADRAIN, &found_);
    signals_.reset();
    held_.reset();
    decoder_.reset();
    queued_.clear();
}

void TerminalScreen::Redraw()
{
    if (!Started())
        return;
    werase(stdscr);
    for (TerminalLayer* layer : layers_)
        layer->Draw();
    wnoutrefresh(stdscr);
    doupdate();
    if (mouse_ && !drags_) {
        Write(dragReportsOn);
        drags_ = true;
    }
}

void TerminalScreen::Write(std::string_view text)
{
    if (text.empty())
        return;
    ssize_t ignored = ::write(fd_, text.data(), text.size());
    (void)ignored;
}

// Before curses switches the mouse off, with everything it has drawn
// already written out.
void TerminalScreen::StopDragReports()
{
    if (drags_)
        Write(dragReportsOff);
    drags_ = false;
}

void TerminalScreen::ReadInput()
{
    if (!decoder_->ReadFrom(*this, [this](const std::vector<TerminalEvent>& events) { return Deliver(events); }))
        HangUp();
    Redraw();
}

// A signal that comes while waiting (a resize) does not cut the wait short.
bool TerminalScreen::CameWithin(int milliseconds)
{
    pollfd watched{fd_, POLLIN, 0};
    int ready;
    do {
        ready = ::poll(&watched, 1, milliseconds);
    } while (ready < 0 && errno == EINTR);
    return ready > 0 && (watched.revents & POLLIN) != 0;
}

// False when the terminal has gone away: it reads as always ready with
// nothing in it.
bool TerminalScreen::Read(TerminalDecoder& decoder)
{
    char bytes[4096];
    const ssize_t count = ::read(fd_, bytes, sizeof bytes);
    if (count > 0)
        decoder.Feed(std::string_view(bytes, static_cast<std::size_t>(count)));
    return count > 0 || (count < 0 && (errno == EAGAIN || errno == EINTR));
}

// Events go one by one to whichever layer is on top when each is reached;
// a requester that opens in between takes the ones after it. False once
// the screen has gone.
bool TerminalScreen::Deliver(const std::vector<TerminalEvent>& events)
{
    queued_.insert(queued_.end(), events.begin(), events.end());
    while (Started() && !queued_.empty()) {
        const TerminalEvent event = queued_.front();
        queued_.pop_front();
        Dispatch(event);
    }
    return Started();
}

// A double click is told by when its presses come, whichever layer each
// of them reaches.
void TerminalScreen::Dispatch(TerminalEvent event)
{
    if (layers_.empty())
        return;
    clicks_.Mark(event, DoubleClicks::Clock::now());
    if (event.kind == TerminalEvent::Kind::Interrupt)
        InterruptLayers();
    else if (event.kind == TerminalEvent::Kind::Suspend)
        Suspend();
    else
        layers_.back()->Handle(event);
}

void TerminalScreen::InterruptLayers()
{
    // A layer may take itself off the screen while it passes the request on.
    const std::vector<TerminalLayer*> offered(layers_.rbegin(), layers_.rend());
    for (TerminalLayer* layer : offered)
        if (layer->Interrupt())
            return;
}

void TerminalScreen::TakeSignals()
{
    for (TerminalSignal taken : signals_->Take()) {
        switch (taken) {
        case TerminalSignal::End: InterruptLayers(); break;
        case TerminalSignal::Resize: Resize(); break;
        case TerminalSignal::Stop: Suspend(); break;
        case TerminalSignal::Continue: Continued(); break;
        }
    }
    Redraw();
}

// The terminal is given back as it was found while the process is
// stopped, so that the shell's prompt works, and taken over again, drawn
// afresh at its size then, once it goes on.
void TerminalScreen::Suspend()
{
    if (!Started() || !signals_->CanStop())
        return;
    StopDragReports();
    endwin();
    Write(leave_);
    ::tcsetattr(fd_, TCSADRAIN, &found_);
    signals_->StopGroup();
    // Curses takes the terminal over again, mouse reports and all, with
    // the next update.
    Continued();
}

// Whatever was done to the terminal while the process was stopped is
// drawn over. Stopped by other means than the screen's own, it was not
// given back: its modes are put back as the screen needs them.
void TerminalScreen::Continued()
{
    if (!Started())
        return;
    if (!isendwin())
        reset_prog_mode();
    Resize();
    clearok(curscr, TRUE);
}

void TerminalScreen::Resize()
{
    winsize size{};
    if (::ioctl(fd_, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0)
        return;
    resizeterm(size.ws_row, size.ws_col);
    clearok(curscr, TRUE);
}

// A terminal that has gone away reads as always ready with nothing in
// it; it is no longer watched, and the program is asked to end.
void TerminalScreen::HangUp()
{
    if (input_)
        input_->setEnabled(false);
    InterruptLayers();
}

}  // namespace zp::desktop
