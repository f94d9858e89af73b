// Launch-to-window time and peak memory of the picker against the bare
// list window, over the same file, measured in turn in the same run.
//
//   window_bench --picker PATH --bare PATH [--lines N] [--runs R]
//
// Needs a desktop (DISPLAY) with a window manager. A run starts the
// program, finds its window through the window manager's client list
// (by process id), and counts it shown when the highlighted first entry
// appears in the window's pixels; the peak resident memory is read then,
// and the program is ended: the bare list by a signal, the picker by the
// Return key (through xdotool), which picks the highlighted entry, timed
// from the key to the picker's exit. Beside a list of more than 20 lines
// the picker also runs on 20 lines, for the time its exit takes on a list
// of next to nothing. The figures are medians over the runs, and the
// ratios are taken run by run (picker / bare, long exit / short exit)
// before their median.
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Figures {
    double milliseconds = 0;
    double peakMegabytes = 0;
    double exitMilliseconds = 0;
};

class Display {
public:
    Display() : connection_(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(connection_) != 0) {
            std::fprintf(stderr, "window_bench: no display\n");
            std::exit(2);
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        clientList_ = Atom("_NET_CLIENT_LIST");
        pidAtom_ = Atom("_NET_WM_PID");
    }
    ~Display() { xcb_disconnect(connection_); }

    // The mapped top-level window of the process, if the window manager has it.
    std::optional<xcb_window_t> WindowOf(pid_t pid)
    {
        for (xcb_window_t window : Property(root_, clientList_))
            if (const std::vector<std::uint32_t> owner = Property(window, pidAtom_);
                !owner.empty() && owner.front() == static_cast<std::uint32_t>(pid))
                return window;
        return std::nullopt;
    }

    // True once a strongly blue (highlighted) pixel shows in the window.
    bool ShowsHighlight(xcb_window_t window)
    {
        xcb_get_geometry_reply_t* geometry =
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr);
        if (geometry == nullptr)
            return false;
        const std::uint16_t width = geometry->width;
        const std::uint16_t height = geometry->height;
        std::free(geometry);
        xcb_get_image_reply_t* image = xcb_get_image_reply(
            connection_, xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, width, height, ~0u),
            nullptr);
        if (image == nullptr)
            return false;
        const std::uint8_t* pixels = xcb_get_image_data(image);
        const int length = xcb_get_image_data_length(image);
        bool lit = false;
        for (int i = 0; i + 3 < length && !lit; i += 4)
            lit = pixels[i] - pixels[i + 2] > 80;  // BGRX: blue well above red
        std::free(image);
        return lit;
    }

private:
    xcb_atom_t Atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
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

    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
    xcb_atom_t clientList_ = 0;
    xcb_atom_t pidAtom_ = 0;
};

double PeakMegabytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return 0;
}

pid_t Launch(const std::vector<std::string>& command)
{
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (const std::string& word : command)
            argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        if (std::freopen("/dev/null", "w", stdout) == nullptr)
            _exit(127);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

// Runs xdotool with the arguments and waits for it.
bool XdoTool(const std::vector<std::string>& arguments)
{
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv{const_cast<char*>("xdotool")};
        for (const std::string& word : arguments)
            argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        execvp("xdotool", argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Presses Return in the shown window and waits for the program to end.
std::optional<double> PressReturn(pid_t pid, xcb_window_t window)
{
    if (!XdoTool({"windowfocus", "--sync", std::to_string(window)}))
        return std::nullopt;
    const Clock::time_point start = Clock::now();
    if (!XdoTool({"key", "Return"}))
        return std::nullopt;
    while (Clock::now() - start < std::chrono::seconds(60)) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        usleep(200);
    }
    return std::nullopt;
}

std::optional<Figures> Measure(Display& display, const std::vector<std::string>& command, bool pressReturn)
{
    const Clock::time_point start = Clock::now();
    const pid_t pid = Launch(command);
    std::optional<Figures> figures;
    std::optional<xcb_window_t> window;
    while (Clock::now() - start < std::chrono::seconds(60)) {
        if (!window)
            window = display.WindowOf(pid);
        if (window && display.ShowsHighlight(*window)) {
            figures = Figures{std::chrono::duration<double, std::milli>(Clock::now() - start).count(),
                              PeakMegabytes(pid)};
            break;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return std::nullopt;
        usleep(500);
    }
    if (figures && pressReturn) {
        const std::optional<double> exit = PressReturn(pid, *window);
        if (exit)
            figures->exitMilliseconds = *exit;
        else
            figures.reset();
    }
    if (!figures || !pressReturn) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    return figures;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string WriteFile(long lines)
{
    char path[] = "/tmp/zp-bench-XXXXXX";
    const int fd = mkstemp(path);
    close(fd);
    std::FILE* file = std::fopen(path, "w");
    for (long i = 1; i <= lines; ++i)
        std::fprintf(file, "entry %07ld of the long list\n", i);  // 28 bytes a line
    std::fclose(file);
    return path;
}

}  // namespace

int main(int argc, char** argv)
{
    std::string picker;
    std::string bare;
    long lines = 20;
    int runs = 11;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--picker")
            picker = argv[i + 1];
        else if (option == "--bare")
            bare = argv[i + 1];
        else if (option == "--lines")
            lines = std::strtol(argv[i + 1], nullptr, 10);
        else if (option == "--runs")
            runs = std::atoi(argv[i + 1]);
    }
    if (picker.empty() || bare.empty() || lines <= 0 || runs <= 0) {
        std::fprintf(stderr, "usage: window_bench --picker PATH --bare PATH [--lines N] [--runs R]\n");
        return 2;
    }
    const std::string file = WriteFile(lines);
    const bool shortToo = lines > 20;
    const std::string shortFile = shortToo ? WriteFile(20) : file;
    Display display;
    std::vector<double> pickerMs, bareMs, pickerMb, bareMb, timeRatio, memoryRatio;
    std::vector<double> exitMs, shortExitMs, exitRatio;
    for (int run = 0; run < runs; ++run) {
        const std::optional<Figures> a = Measure(display, {picker, file}, true);
        const std::optional<Figures> b = Measure(display, {bare, file}, false);
        const std::optional<Figures> c = shortToo ? Measure(display, {picker, shortFile}, true) : a;
        if (!a || !b || !c) {
            std::fprintf(stderr, "window_bench: run %d: %s showed no window or did not end on Return\n", run + 1,
                         !b ? "the bare list" : "the picker");
            std::remove(file.c_str());
            std::remove(shortFile.c_str());
            return 1;
        }
        exitMs.push_back(a->exitMilliseconds);
        shortExitMs.push_back(c->exitMilliseconds);
        exitRatio.push_back(a->exitMilliseconds / c->exitMilliseconds);
        pickerMs.push_back(a->milliseconds);
        bareMs.push_back(b->milliseconds);
        pickerMb.push_back(a->peakMegabytes);
        bareMb.push_back(b->peakMegabytes);
        timeRatio.push_back(a->milliseconds / b->milliseconds);
        memoryRatio.push_back(a->peakMegabytes / b->peakMegabytes);
    }
    std::remove(file.c_str());
    std::remove(shortFile.c_str());
    std::printf("%ld lines, %d runs each, medians\n", lines, runs);
    std::printf("  launch to window   picker %8.1f ms   bare list %8.1f ms   ratio %.2f\n", Median(pickerMs),
                Median(bareMs), Median(timeRatio));
    std::printf("  peak memory        picker %8.1f MB   bare list %8.1f MB   ratio %.2f\n", Median(pickerMb),
                Median(bareMb), Median(memoryRatio));
    if (shortToo)
        std::printf("  Return to exit     picker %8.1f ms   on 20 lines %6.1f ms   ratio %.2f\n", Median(exitMs),
                    Median(shortExitMs), Median(exitRatio));
    else
        std::printf("  Return to exit     picker %8.1f ms\n", Median(exitMs));
    return 0;
}
