// Launch-to-window time of the picker in a terminal against the same file
// on the simulated host, measured in turn in the same run.
//
//   terminal_bench --picker PATH --sim PATH [--lines N] [--runs R]
//
// A terminal run starts the picker on a pseudo-terminal of 80 by 24 that
// becomes its controlling terminal (standard output goes to /dev/null, as
// in a script), and counts the window drawn when the Cancel button's
// label (after its marked letter) has reached the terminal; then Esc ends
// it. A simulated run starts the simulated picker on the same file with a
// scenario whose only event is the close gadget, and lasts until it has
// ended. The figures are medians over the runs; the ratio is taken run by
// run (terminal / simulated) before its median.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void ToNull(int fd)
{
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, fd);
    ::close(null);
}

// Reads the terminal until `marker` has come; false on the picker's end.
bool ReadUntil(int master, const std::string& marker)
{
    std::string seen;
    char buffer[65536];
    for (;;) {
        pollfd watched{master, POLLIN, 0};
        if (::poll(&watched, 1, 60000) <= 0)
            return false;
        const ssize_t count = ::read(master, buffer, sizeof buffer);
        if (count <= 0)
            return false;
        seen.append(buffer, static_cast<std::size_t>(count));
        if (seen.find(marker) != std::string::npos)
            return true;
        if (seen.size() > marker.size())
            seen.erase(0, seen.size() - marker.size());
    }
}

void Drain(int master)
{
    char buffer[4096];
    while (::read(master, buffer, sizeof buffer) > 0) {
    }
}

std::optional<double> TerminalRun(const char* picker, const std::string& file)
{
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 80;
    int master = -1;
    const Clock::time_point start = Clock::now();
    const pid_t child = ::forkpty(&master, nullptr, nullptr, &size);
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        ToNull(STDOUT_FILENO);
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::unsetenv("QT_QPA_PLATFORM");
        ::setenv("TERM", "xterm-256color", 1);
        ::setenv("LANG", "C.UTF-8", 1);
        ::execl(picker, picker, file.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const bool drawn = ReadUntil(master, "ancel");
    const double milliseconds = Since(start);
    const char escape = '\033';
    if (::write(master, &escape, 1) != 1)
        ::kill(child, SIGTERM);
    Drain(master);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(master);
    if (!drawn || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return milliseconds;
}

std::optional<double> SimulatedRun(const char* sim, const std::string& file, const std::string& scenario)
{
    const Clock::time_point start = Clock::now();
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        ToNull(STDOUT_FILENO);
        ::setenv("ZARNOPICKER_SCENARIO", scenario.c_str(), 1);
        ::execl(sim, sim, file.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    const double milliseconds = Since(start);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return milliseconds;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

const char* Option(int argc, char** argv, const char* name, const char* fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return argv[i + 1];
    return fallback;
}

}  // namespace

int main(int argc, char** argv)
{
    const char* picker = Option(argc, argv, "--picker", nullptr);
    const char* sim = Option(argc, argv, "--sim", nullptr);
    const long lines = std::atol(Option(argc, argv, "--lines", "20"));
    const int runs = std::atoi(Option(argc, argv, "--runs", "11"));
    if (picker == nullptr || sim == nullptr || lines < 0 || runs < 1) {
        std::fprintf(stderr, "usage: terminal_bench --picker PATH --sim PATH [--lines N] [--runs R]\n");
        return 2;
    }
    char directory[] = "/tmp/zp-terminal-bench.XXXXXX";
    if (::mkdtemp(directory) == nullptr)
        return 1;
    const std::string file = std::string(directory) + "/lines.txt";
    const std::string scenario = std::string(directory) + "/close.scn";
    {
        std::ofstream out(file);
        for (long i = 1; i <= lines; ++i)
            out << "entry number " << i << " of the list\n";
        std::ofstream(scenario) << "wake close\n";
    }

    std::vector<double> terminal, simulated, ratios;
    for (int run = 0; run < runs; ++run) {
        // In turn, so that both see the same machine.
        const std::optional<double> t = TerminalRun(picker, file);
        const std::optional<double> s = SimulatedRun(sim, file, scenario);
        if (!t || !s) {
            std::fprintf(stderr, "terminal_bench: run %d failed (%s)\n", run, !t ? "terminal" : "simulated");
            return 1;
        }
        terminal.push_back(*t);
        simulated.push_back(*s);
        ratios.push_back(*t / *s);
    }
    std::printf("%8ld lines: terminal %8.1f ms, simulated %8.1f ms, ratio %.2f (median of %d)\n", lines,
                Median(terminal), Median(simulated), Median(ratios), runs);
    std::remove(file.c_str());
    std::remove(scenario.c_str());
    ::rmdir(directory);
    return 0;
}
