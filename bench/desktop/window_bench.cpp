// Start-up, memory and exit of the picker on files of several sizes,
// against yardsticks on the same files in the same rounds: the bare FLTK
// picker (bare_fltk) at every size, and at 20 lines, where a toolkit's own
// start-up is nearly all there is, the bare Qt list (bare_list), the bare
// Qt window showing a line of text (bare_text: the floor of any window of
// the picker's toolkit that shows text) and rofi's dmenu mode, a picker of
// its own toolkit. Beside a longer list bare FLTK runs a second time
// holding the lines as the picker's program must and releasing them one
// by one as it ends (bare_fltk --entries): the floor of the picker's exit.
//
//   window_bench --picker PATH --fltk PATH --qt PATH --qt-text PATH --rofi PATH [--runs R] SIZE...
//
// A SIZE is a number of lines ("entry 0000001 of the list, some words",
// 38 bytes each), or "line" for one line of 100,000,000 bytes, which only
// the picker opens and which has 10 s to show its window (a list has 60).
// Needs a desktop (DISPLAY) with a window manager, and xdotool.
//
// A run starts a program with its standard output on /dev/null and finds
// its window by process id, in the window manager's client list or, for
// one the manager leaves alone (rofi's), among the top-level windows.
// "window" is the time from the start until the window is viewable,
// "ready" the time at which the program last used the processor (any of
// its threads) before 400 ms without. The picker and bare FLTK are
// then ended by the Return key, which picks the highlighted entry, and
// "exit" is the time from the key to the end; the others are ended by a
// signal. "peak" is the largest resident set of the whole run, as the
// kernel counts it for the ended process.
//
// The sizes are measured one after another from the smallest, each for
// all its rounds: a program that has just freed a large heap leaves the
// kernel's free memory in big pieces, which would favour whichever program
// came next. A round runs every program on the size, in an order reversed
// every other round. The table gives the median of each figure over the
// rounds; a ratio (picker / yardstick) is taken within each round before
// its median.
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "../bench_files.h"

namespace {

using zp::bench::Median;
using zp::bench::WriteLines;
using zp::bench::WriteLongLine;

using Clock = std::chrono::steady_clock;

// Shorter than the half second after which an idle thread of the main
// loop library's pools wakes to end itself, which is no work of a start.
constexpr std::chrono::milliseconds quietSpell{400};
constexpr std::chrono::seconds listLimit{60};
constexpr std::chrono::seconds longLineLimit{10};
constexpr long longLineBytes = 100'000'000;

double MillisecondsBetween(Clock::time_point start, Clock::time_point end)
{
    return std::chrono::duration<double, std::milli>(end - start).count();
}

class Display {
public:
    Display() : connection_(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(connection_) == 0) {
            root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
            clientList_ = Atom("_NET_CLIENT_LIST");
            pidAtom_ = Atom("_NET_WM_PID");
        }
    }
    ~Display() { xcb_disconnect(connection_); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    bool Connected() const { return xcb_connection_has_error(connection_) == 0; }

    // Gives the window the input focus, and returns once it has it.
    bool Focus(xcb_window_t window)
    {
        xcb_set_input_focus(connection_, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        for (int tries = 0; tries < 1000; ++tries) {
            xcb_get_input_focus_reply_t* reply =
                xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr);
            const bool focused = reply != nullptr && reply->focus == window;
            std::free(reply);
            if (focused)
                return true;
            usleep(1000);
        }
        return false;
    }

    // The viewable top-level window of the process, once the window manager
    // has it, or one it does not manage.
    std::optional<xcb_window_t> WindowOf(pid_t pid)
    {
        for (xcb_window_t window : Property(root_, clientList_))
            if (Owned(window, pid))
                return window;
        for (xcb_window_t window : Children(root_))
            if (Owned(window, pid))
                return window;
        return std::nullopt;
    }

private:
    xcb_atom_t Atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply != nullptr ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }

    std::vector<std::uint32_t> Property(xcb_window_t window, xcb_atom_t atom)
    {
        std::vector<std::uint32_t> values;
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection_, xcb_get_property(connection_, 0, window, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096), nullptr);
        if (reply == nullptr)
            return values;
        if (reply->format == 32) {
            const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
            values.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return values;
    }

    bool Owned(xcb_window_t window, pid_t pid)
    {
        const std::vector<std::uint32_t> owner = Property(window, pidAtom_);
        return !owner.empty() && owner.front() == static_cast<std::uint32_t>(pid) && Viewable(window);
    }

    std::vector<xcb_window_t> Children(xcb_window_t window)
    {
        std::vector<xcb_window_t> children;
        xcb_query_tree_reply_t* reply = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr);
        if (reply == nullptr)
            return children;
        const xcb_window_t* first = xcb_query_tree_children(reply);
        children.assign(first, first + xcb_query_tree_children_length(reply));
        std::free(reply);
        return children;
    }

    bool Viewable(xcb_window_t window)
    {
        xcb_get_window_attributes_reply_t* reply =
            xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr);
        const bool viewable = reply != nullptr && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(reply);
        return viewable;
    }

    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
    xcb_atom_t clientList_ = 0;
    xcb_atom_t pidAtom_ = 0;
};

// One xdotool for the whole benchmark, reading its commands from a pipe,
// so that a key press costs no process start of its own.
class Keyboard {
public:
    Keyboard()
    {
        // Close-on-exec: no program under test may hold xdotool's input open.
        int commands[2];
        if (pipe2(commands, O_CLOEXEC) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(commands[0], STDIN_FILENO);
            execlp("xdotool", "xdotool", "-", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(commands[0]);
        commands_ = commands[1];
    }
    ~Keyboard()
    {
        if (commands_ >= 0)
            close(commands_);
        if (pid_ > 0)
            waitpid(pid_, nullptr, 0);
    }
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // Presses Return in the window that has the input focus.
    bool PressReturn()
    {
        const std::string command = "key Return\n";
        return commands_ >= 0 &&
               write(commands_, command.data(), command.size()) == static_cast<ssize_t>(command.size());
    }

private:
    pid_t pid_ = -1;
    int commands_ = -1;
};

// Processor time used so far by all the threads of the process, in nanoseconds.
std::uint64_t ProcessorTime(pid_t pid)
{
    std::error_code error;
    std::uint64_t total = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream schedstat(task.path() / "schedstat");
        std::uint64_t nanoseconds = 0;
        if (schedstat >> nanoseconds)
            total += nanoseconds;
    }
    return total;
}

pid_t Launch(const std::vector<std::string>& command)
{
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (const std::string& word : command)
            argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        if (std::freopen("/dev/null", "r", stdin) == nullptr || std::freopen("/dev/null", "w", stdout) == nullptr)
            _exit(127);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

// Reaps the process if it has ended, keeping its resource use.
bool Ended(pid_t pid, rusage& usage)
{
    int status = 0;
    return wait4(pid, &status, WNOHANG, &usage) == pid;
}

rusage Stop(pid_t pid)
{
    rusage usage{};
    kill(pid, SIGTERM);
    const Clock::time_point start = Clock::now();
    while (!Ended(pid, usage)) {
        if (Clock::now() - start > std::chrono::seconds(10)) {
            kill(pid, SIGKILL);
            wait4(pid, nullptr, 0, &usage);
            break;
        }
        usleep(200);
    }
    return usage;
}

// Waits until the process has used no processor for the spell, and gives
// the time it last did (or the start of the wait, if it did not at all).
std::optional<Clock::time_point> LastBusy(pid_t pid, std::chrono::milliseconds spell, Clock::time_point deadline)
{
    Clock::time_point busy = Clock::now();
    std::uint64_t used = ProcessorTime(pid);
    for (Clock::time_point now = busy; now - busy < spell; now = Clock::now()) {
        if (now > deadline)
            return std::nullopt;
        usleep(1000);
        // A thread that has ended takes its time out of the sum: what it did
        // was seen before.
        const std::uint64_t sample = ProcessorTime(pid);
        if (sample > used)
            busy = Clock::now();
        used = sample;
    }
    return busy;
}

struct Figures {
    double windowMs = 0;
    double readyMs = 0;
    double exitMs = 0;
    double peakMb = 0;
};

// One of the figures, picked out of each round alike.
using Figure = double Figures::*;

enum class Ending { Signal, ReturnKey };

struct Outcome {
    Figures figures;  // only the peak, when the window did not show in time
    bool shown = false;
    const char* failure = nullptr;
};

Outcome Run(Display& display, Keyboard& keyboard, const std::vector<std::string>& command, Ending ending,
            std::chrono::seconds windowLimit)
{
    const Clock::time_point start = Clock::now();
    const pid_t pid = Launch(command);
    rusage usage{};
    std::optional<xcb_window_t> window;
    while (!(window = display.WindowOf(pid))) {
        if (Ended(pid, usage))
            return {{}, false, "ended before its window showed"};
        if (Clock::now() - start > windowLimit) {
            Outcome late;
            late.figures.peakMb = static_cast<double>(Stop(pid).ru_maxrss) / 1024.0;
            return late;
        }
        usleep(500);
    }
    Figures figures;
    figures.windowMs = MillisecondsBetween(start, Clock::now());
    const Clock::time_point deadline = start + listLimit;
    const std::optional<Clock::time_point> ready = LastBusy(pid, quietSpell, deadline);
    if (!ready) {
        Stop(pid);
        return {{}, false, "was still busy a minute after its start"};
    }
    figures.readyMs = std::max(figures.windowMs, MillisecondsBetween(start, *ready));
    if (ending == Ending::Signal) {
        const Clock::time_point signalled = Clock::now();
        usage = Stop(pid);
        figures.exitMs = MillisecondsBetween(signalled, Clock::now());
    } else {
        // Focusing may make the window repaint; let that pass before the key.
        if (!display.Focus(*window)) {
            Stop(pid);
            return {{}, false, "could not be given the input focus"};
        }
        if (!LastBusy(pid, std::chrono::milliseconds(100), deadline)) {
            Stop(pid);
            return {{}, false, "was still busy a minute after its start"};
        }
        const Clock::time_point pressed = Clock::now();
        if (!keyboard.PressReturn()) {
            Stop(pid);
            return {{}, false, "could not be sent Return"};
        }
        while (!Ended(pid, usage)) {
            if (Clock::now() > deadline) {
                Stop(pid);
                return {{}, false, "did not end on Return"};
            }
            usleep(200);
        }
        figures.exitMs = MillisecondsBetween(pressed, Clock::now());
    }
    figures.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return {figures, true};
}

enum Program { picker, fltk, qt, qtText, rofi, floor, programCount };
constexpr std::array<const char*, programCount> programNames{"Zarnopicker",  "bare FLTK",   "bare Qt",
                                                             "Qt, one line", "rofi -dmenu", "FLTK, freeing"};

struct Size {
    explicit Size(long count) : lines(count) {}

    long lines;  // 0: the one long line
    std::string file;
    std::array<std::vector<Figures>, programCount> rounds;
    std::optional<double> lateMb;  // the long line's window did not show in time: the peak by then
};

// The programs of a round.
std::vector<Program> ProgramsOf(const Size& size)
{
    if (size.lines == 0)
        return {picker};
    if (size.lines == 20)
        return {picker, fltk, qt, qtText, rofi};
    return {picker, fltk, floor};
}

// The ones that pick on Return; the rest are ended by a signal.
bool EndsOnReturn(Program program)
{
    return program == picker || program == fltk || program == floor;
}

std::string TemporaryFile()
{
    const char* directory = std::getenv("TMPDIR");
    std::string path =
        std::string(directory != nullptr && *directory != '\0' ? directory : "/tmp") + "/zp-window-bench-XXXXXX";
    const int fd = mkstemp(path.data());
    if (fd < 0)
        return {};
    close(fd);
    return path;
}

bool WriteFile(Size& size)
{
    size.file = TemporaryFile();
    if (size.file.empty())
        return false;
    return size.lines > 0 ? WriteLines(size.file, size.lines) : WriteLongLine(size.file, longLineBytes);
}

std::vector<std::string> CommandOf(Program program, const std::array<std::string, programCount>& paths,
                                   const std::string& file)
{
    if (program == picker)
        return {paths[picker], file, "WIDTH", "400", "HEIGHT", "500"};
    if (program == rofi)
        return {paths[rofi], "-dmenu", "-input", file};
    if (program == floor)
        return {paths[floor], "--entries", file};
    return {paths[program], file};
}

std::string LabelOf(const Size& size)
{
    return size.lines > 0 ? std::to_string(size.lines) + " lines" : "1 line of " + std::to_string(longLineBytes) + " B";
}

// One figure of each round.
std::vector<double> Column(const std::vector<Figures>& rounds, Figure figure)
{
    std::vector<double> values;
    for (const Figures& figures : rounds)
        values.push_back(figures.*figure);
    return values;
}

// The median over the rounds of one column divided by another.
double RatioMedian(const std::vector<double>& numerators, const std::vector<double>& denominators)
{
    std::vector<double> ratios;
    for (std::size_t round = 0; round < numerators.size() && round < denominators.size(); ++round)
        ratios.push_back(numerators[round] / denominators[round]);
    return Median(ratios);
}

std::string Cell(std::optional<double> value)
{
    char text[16];
    std::snprintf(text, sizeof text, value ? "%.2f" : "-", value.value_or(0));
    return text;
}

void PrintTable(const std::vector<Size>& sizes, int runs)
{
    std::printf("%d rounds; figures are medians, ratios the medians of the ratios within a round\n", runs);
    std::printf("%-26s %-13s %9s %9s %8s %8s  %10s %8s %9s %10s %8s %6s %10s %11s\n", "size", "program", "window ms",
                "ready ms", "exit ms", "peak MB", "ready/FLTK", "RSS/FLTK", "exit/FLTK", "exit/floor", "ready/Qt",
                "RSS/Qt", "ready/rofi", "ready/floor");
    for (const Size& size : sizes) {
        if (size.lateMb) {
            std::printf("%-26s %-13s did not show within %lld s, peak %.1f MB by then\n", LabelOf(size).c_str(),
                        programNames[picker], static_cast<long long>(longLineLimit.count()), *size.lateMb);
            continue;
        }
        for (int program = picker; program < programCount; ++program) {
            const std::vector<Figures>& rounds = size.rounds[program];
            if (rounds.empty())
                continue;
            const auto median = [&rounds](Figure figure) { return Median(Column(rounds, figure)); };
            std::printf("%-26s %-13s %9.1f %9.1f ", LabelOf(size).c_str(), programNames[program],
                        median(&Figures::windowMs), median(&Figures::readyMs));
            std::printf("%8.1f %8.1f", median(&Figures::exitMs), median(&Figures::peakMb));
            if (program == picker) {
                const auto against = [&](Program other, Figure figure) -> std::optional<double> {
                    if (size.rounds[other].empty())
                        return std::nullopt;
                    return RatioMedian(Column(rounds, figure), Column(size.rounds[other], figure));
                };
                std::printf(
                    "  %10s %8s %9s %10s %8s %6s %10s %11s", Cell(against(fltk, &Figures::readyMs)).c_str(),
                    Cell(against(fltk, &Figures::peakMb)).c_str(), Cell(against(fltk, &Figures::exitMs)).c_str(),
                    Cell(against(floor, &Figures::exitMs)).c_str(), Cell(against(qt, &Figures::readyMs)).c_str(),
                    Cell(against(qt, &Figures::peakMb)).c_str(), Cell(against(rofi, &Figures::readyMs)).c_str(),
                    Cell(against(qtText, &Figures::readyMs)).c_str());
                if (size.lines == 0)
                    std::printf("  peak %.1fx the file", median(&Figures::peakMb) * 1024 * 1024 / longLineBytes);
            }
            std::printf("\n");
        }
    }
}

void RemoveFiles(const std::vector<Size>& sizes)
{
    for (const Size& size : sizes)
        if (!size.file.empty())
            std::remove(size.file.c_str());
}

// Runs all the rounds of one size; false after a run that failed.
bool Measure(Display& display, Keyboard& keyboard, const std::array<std::string, programCount>& paths, int runs,
             Size& size)
{
    std::vector<Program> programs = ProgramsOf(size);
    for (int round = 1; round <= runs && !size.lateMb; ++round) {
        for (const Program program : programs) {
            const Outcome outcome = Run(display, keyboard, CommandOf(program, paths, size.file),
                                        EndsOnReturn(program) ? Ending::ReturnKey : Ending::Signal,
                                        size.lines > 0 ? listLimit : longLineLimit);
            if (outcome.shown) {
                size.rounds[program].push_back(outcome.figures);
            } else if (size.lines == 0 && outcome.failure == nullptr) {
                size.lateMb = outcome.figures.peakMb;
            } else {
                std::fprintf(stderr, "window_bench: round %d: %s on %s %s\n", round, programNames[program],
                             LabelOf(size).c_str(), outcome.failure != nullptr ? outcome.failure : "showed no window");
                return false;
            }
        }
        std::reverse(programs.begin(), programs.end());
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    std::array<std::string, programCount> paths;
    int runs = 11;
    std::vector<Size> sizes;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        const bool valued = i + 1 < argc;
        if (word == "--picker" && valued)
            paths[picker] = argv[++i];
        else if (word == "--fltk" && valued)
            paths[fltk] = paths[floor] = argv[++i];
        else if (word == "--qt" && valued)
            paths[qt] = argv[++i];
        else if (word == "--qt-text" && valued)
            paths[qtText] = argv[++i];
        else if (word == "--rofi" && valued)
            paths[rofi] = argv[++i];
        else if (word == "--runs" && valued)
            runs = std::atoi(argv[++i]);
        else if (word == "line")
            sizes.emplace_back(0);
        else if (const long lines = std::strtol(word.c_str(), nullptr, 10); lines > 0)
            sizes.emplace_back(lines);
        else
            runs = 0;
    }
    if (std::ranges::any_of(paths, &std::string::empty) || runs <= 0 || sizes.empty()) {
        std::fprintf(stderr,
                     "usage: window_bench --picker PATH --fltk PATH --qt PATH --qt-text PATH --rofi PATH [--runs R] "
                     "SIZE...\n"
                     "  SIZE: a number of lines, or \"line\" for one line of 100,000,000 bytes\n");
        return 2;
    }
    Display display;
    if (!display.Connected()) {
        std::fprintf(stderr, "window_bench: no display\n");
        return 2;
    }
    Keyboard keyboard;
    // From the smallest, the long line (0) last.
    std::ranges::sort(sizes, {}, [](const Size& size) { return size.lines > 0 ? size.lines : LONG_MAX; });
    bool written = true;
    for (Size& size : sizes)
        written = written && WriteFile(size);
    if (!written) {
        std::fprintf(stderr, "window_bench: could not write the lists in the temporary directory\n");
        RemoveFiles(sizes);
        return 1;
    }
    for (Size& size : sizes)
        if (!Measure(display, keyboard, paths, runs, size)) {
            RemoveFiles(sizes);
            return 1;
        }
    RemoveFiles(sizes);
    PrintTable(sizes, runs);
    return 0;
}
