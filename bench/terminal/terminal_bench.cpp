// First full draw of the picker in a tmux pane of 120 by 40, against fzf
// on the same file in the same pane size, round by round; or the picker
// alone on a file of one long line.
//
//   terminal_bench --picker PATH --fzf PATH [--baseline PATH] [--lines N] [--runs R]
//   terminal_bench --picker PATH --long-line BYTES [--runs R]
//
// A baseline is another build of the picker (the one before a change, say)
// measured in the same rounds.
//
// Each run has a tmux server of its own. Its pane runs this program as a
// launcher, which waits until a watcher reads the pane's output through
// pipe-pane, then notes the time and starts the program measured with
// standard output going to a file, as in a script. The watcher notes the
// time at which the full first screen has come out of the pane: the
// picker's Cancel button (the rows above it come first), or fzf's counter
// showing the whole list read. Return then picks, and the launcher
// reports the program's exit status and peak resident memory. Both clocks
// are the machine's monotonic one.
//
// The comparison turns the programs' order round by round, after a round
// that only warms up, and R is rounded up so that each program takes each
// place equally often. Figures are medians over the rounds; each ratio is
// taken within a round (picker / fzf) before its median. A long line is
// picked with TEXT, and the printed text checked to be complete.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "../bench_files.h"

namespace {

using zp::bench::Median;
using zp::bench::WriteLines;
using zp::bench::WriteLongLine;

using Clock = std::chrono::steady_clock;

constexpr int paneColumns = 120;
constexpr int paneRows = 40;
constexpr auto longestWait = std::chrono::seconds(120);

long long Now()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

std::string Quote(const std::string& word)
{
    std::string quoted = "'";
    for (char c : word) {
        if (c == '\'')
            quoted.append("'\\''");
        else
            quoted.push_back(c);
    }
    quoted.push_back('\'');
    return quoted;
}

// Written whole or not at all, so that a reader polling for it never sees
// half of it.
void WriteFileAtomically(const std::string& path, const std::string& text)
{
    const std::string partial = path + ".partial";
    {
        std::ofstream out(partial);
        out << text;
    }
    std::rename(partial.c_str(), path.c_str());
}

// Nothing when `unless` comes first (a program that ended without its
// drawing) or nothing comes in time.
std::optional<std::string> WaitForFile(const std::string& path, const std::string& unless = "")
{
    const Clock::time_point give_up = Clock::now() + longestWait;
    while (Clock::now() < give_up) {
        std::ifstream in(path);
        if (in) {
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            return text;
        }
        if (!unless.empty() && std::ifstream(unless))
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::nullopt;
}

bool RunCommand(const std::vector<std::string>& words)
{
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        // tmux's complaint about a server that has already gone with its pane.
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDERR_FILENO);
        ::close(null);
        std::vector<char*> argv;
        for (const std::string& word : words)
            argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// In the pane: waits for the watcher, then runs the command and reports
// "START STATUS PEAK-KB" in DIR/result.
int Launch(const std::string& dir, const std::string& input, const std::string& output, char** command)
{
    const int go = ::open((dir + "/go").c_str(), O_RDONLY);
    char byte = 0;
    if (go < 0 || ::read(go, &byte, 1) != 1)
        return 1;
    ::close(go);
    const long long start = Now();
    const pid_t child = ::fork();
    if (child < 0)
        return 1;
    if (child == 0) {
        if (!input.empty()) {
            const int in = ::open(input.c_str(), O_RDONLY);
            ::dup2(in, STDIN_FILENO);
            ::close(in);
        }
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, STDOUT_FILENO);
        ::close(out);
        ::execv(command[0], command);
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    WriteFileAtomically(dir + "/result", std::to_string(start) + " " + std::to_string(code) + " " +
                                             std::to_string(usage.ru_maxrss) + "\n");
    return 0;
}

// Fed the pane's output by pipe-pane: lets the launcher go, then notes in
// DIR/drawn when `marker` has come out.
int Watch(const std::string& dir, const std::string& marker)
{
    const int go = ::open((dir + "/go").c_str(), O_WRONLY);
    if (go < 0 || ::write(go, "g", 1) != 1)
        return 1;
    ::close(go);
    std::string seen;
    char buffer[65536];
    bool found = false;
    for (;;) {
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0)
            return found ? 0 : 1;
        if (found)
            continue;
        seen.append(buffer, static_cast<std::size_t>(count));
        if (seen.find(marker) != std::string::npos) {
            WriteFileAtomically(dir + "/drawn", std::to_string(Now()) + "\n");
            found = true;
        } else if (seen.size() > marker.size()) {
            seen.erase(0, seen.size() - marker.size());
        }
    }
}

struct Measured {
    double milliseconds = 0;
    double peakMegabytes = 0;
};

struct Pane {
    std::string self;       // this program, as launcher and watcher
    std::string directory;  // where the run's files go
};

std::optional<Measured> RunInPane(const Pane& pane, const std::vector<std::string>& command, const std::string& input,
                                  const std::string& output, const std::string& marker)
{
    const std::string dir = pane.directory + "/run";
    const std::string socket = pane.directory + "/tmux.socket";
    ::mkdir(dir.c_str(), 0700);
    if (::mkfifo((dir + "/go").c_str(), 0600) != 0)
        return std::nullopt;
    std::string launcher = Quote(pane.self) + " --launch " + Quote(dir) + " " + Quote(input) + " " + Quote(output);
    for (const std::string& word : command)
        launcher.append(" ").append(Quote(word));
    const std::vector<std::string> tmux = {"tmux", "-S", socket, "-f", "/dev/null"};
    auto with = [&tmux](std::vector<std::string> words) {
        words.insert(words.begin(), tmux.begin(), tmux.end());
        return words;
    };
    std::optional<Measured> measured;
    const bool started = RunCommand(with({"new-session", "-d", "-s", "bench", "-x", std::to_string(paneColumns), "-y",
                                          std::to_string(paneRows), launcher}));
    if (started && RunCommand(with({"pipe-pane", "-O", "-t", "bench",
                                    Quote(pane.self) + " --watch " + Quote(dir) + " " + Quote(marker)}))) {
        const std::optional<std::string> drawn = WaitForFile(dir + "/drawn", dir + "/result");
        if (drawn)
            RunCommand(with({"send-keys", "-t", "bench", "Enter"}));
        const std::optional<std::string> result = drawn ? WaitForFile(dir + "/result") : std::nullopt;
        long long start = 0;
        int status = -1;
        long peak = 0;
        if (result && std::sscanf(result->c_str(), "%lld %d %ld", &start, &status, &peak) == 3 && status == 0)
            measured = Measured{static_cast<double>(std::atoll(drawn->c_str()) - start) / 1e6,
                                static_cast<double>(peak) / 1024.0};
    }
    if (started)
        RunCommand(with({"kill-server"}));
    std::remove(socket.c_str());
    for (const char* name : {"/go", "/drawn", "/result"})
        std::remove((dir + name).c_str());
    ::rmdir(dir.c_str());
    return measured;
}

const char* Option(int argc, char** argv, const char* name, const char* fallback)
{
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return argv[i + 1];
    return fallback;
}

long long FileSize(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 ? static_cast<long long>(info.st_size) : -1;
}

// One program in the comparison, with what its rounds gave.
struct Contender {
    std::string name;
    std::vector<std::string> command;
    std::string input;
    std::string marker;
    std::vector<double> times, peaks, timeRatios, peakRatios;
};

int CompareWithFzf(const Pane& pane, const std::vector<std::string>& pickers, const std::string& fzf, long lines,
                   int runs)
{
    const std::string file = pane.directory + "/lines.txt";
    const std::string output = pane.directory + "/output";
    if (!WriteLines(file, lines)) {
        std::fprintf(stderr, "terminal_bench: could not write %s\n", file.c_str());
        return 1;
    }
    std::vector<Contender> contenders;
    for (const std::string& picker : pickers)
        contenders.push_back(Contender{picker, {picker, file}, "", "ancel", {}, {}, {}, {}});
    contenders.push_back(
        Contender{"fzf", {fzf}, file, std::to_string(lines) + "/" + std::to_string(lines), {}, {}, {}, {}});
    const std::size_t count = contenders.size();
    int failed = 0;
    // The order turns round by round, and every program takes every place
    // equally often: the one after fzf, say, finds the machine busy
    // giving back fzf's memory. Round 0 only warms up and is not counted.
    const int rounds = (runs + static_cast<int>(count) - 1) / static_cast<int>(count) * static_cast<int>(count);
    for (int run = 0; run <= rounds && failed == 0; ++run) {
        std::vector<std::optional<Measured>> measured(count);
        for (std::size_t turn = 0; turn < count && failed == 0; ++turn) {
            const std::size_t which = (turn + static_cast<std::size_t>(run)) % count;
            const Contender& c = contenders[which];
            measured[which] = RunInPane(pane, c.command, c.input, output, c.marker);
            if (!measured[which]) {
                std::fprintf(stderr, "terminal_bench: round %d failed (%s)\n", run, c.name.c_str());
                failed = 1;
            }
        }
        if (failed != 0 || run == 0)
            continue;
        const Measured& theirs = *measured.back();
        for (std::size_t i = 0; i < count; ++i) {
            Contender& c = contenders[i];
            c.times.push_back(measured[i]->milliseconds);
            c.peaks.push_back(measured[i]->peakMegabytes);
            c.timeRatios.push_back(measured[i]->milliseconds / theirs.milliseconds);
            c.peakRatios.push_back(measured[i]->peakMegabytes / theirs.peakMegabytes);
        }
    }
    if (failed == 0) {
        const Contender& theirs = contenders.back();
        std::printf("%ld lines, first full draw in %dx%d, median of %d rounds: fzf %.1f ms, peak RSS %.1f MB\n", lines,
                    paneColumns, paneRows, rounds, Median(theirs.times), Median(theirs.peaks));
        for (std::size_t i = 0; i + 1 < count; ++i) {
            const Contender& c = contenders[i];
            std::printf("  %s: %.1f ms, ratio %.2f; peak RSS %.1f MB, ratio %.2f\n", c.name.c_str(), Median(c.times),
                        Median(c.timeRatios), Median(c.peaks), Median(c.peakRatios));
        }
    }
    std::remove(file.c_str());
    std::remove(output.c_str());
    return failed;
}

int PickLongLine(const Pane& pane, const std::string& picker, long long bytes, int runs)
{
    const std::string file = pane.directory + "/line.txt";
    const std::string output = pane.directory + "/output";
    if (!WriteLongLine(file, bytes)) {
        std::fprintf(stderr, "terminal_bench: could not write %s\n", file.c_str());
        return 1;
    }
    const double fileMegabytes = static_cast<double>(FileSize(file)) / (1024.0 * 1024.0);
    std::vector<double> times, peaks;
    int failed = 0;
    // Run 0 only warms the machine up and is not counted.
    for (int run = 0; run <= runs; ++run) {
        const std::optional<Measured> measured = RunInPane(pane, {picker, file, "TEXT"}, "", output, "ancel");
        if (!measured || FileSize(output) != FileSize(file)) {
            std::fprintf(stderr, "terminal_bench: run %d failed (%s)\n", run,
                         !measured ? "no draw or a failed pick" : "the printed text is not the whole line");
            failed = 1;
            break;
        }
        if (run == 0)
            continue;
        times.push_back(measured->milliseconds);
        peaks.push_back(measured->peakMegabytes);
    }
    if (failed == 0)
        std::printf(
            "one line of %lld bytes, first full draw: Zarnopicker %7.1f ms; peak RSS %6.1f MB, "
            "%.2f times the file (median of %d runs)\n",
            bytes, Median(times), Median(peaks), Median(peaks) / fileMegabytes, runs);
    std::remove(file.c_str());
    std::remove(output.c_str());
    return failed;
}

std::string SelfPath(const char* argv0)
{
    char path[4096];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? std::string(path, static_cast<std::size_t>(length)) : std::string(argv0);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 6 && std::strcmp(argv[1], "--launch") == 0)
        return Launch(argv[2], argv[3], argv[4], argv + 5);
    if (argc == 4 && std::strcmp(argv[1], "--watch") == 0)
        return Watch(argv[2], argv[3]);

    const char* picker = Option(argc, argv, "--picker", nullptr);
    const char* baseline = Option(argc, argv, "--baseline", nullptr);
    const char* fzf = Option(argc, argv, "--fzf", nullptr);
    const long lines = std::atol(Option(argc, argv, "--lines", "1000000"));
    const long long longLine = std::atoll(Option(argc, argv, "--long-line", "0"));
    const int runs = std::atoi(Option(argc, argv, "--runs", "11"));
    if (picker == nullptr || (fzf == nullptr && longLine <= 0) || lines < 1 || runs < 1) {
        std::fprintf(stderr,
                     "usage: terminal_bench --picker PATH --fzf PATH [--lines N] [--runs R]\n"
                     "       terminal_bench --picker PATH --long-line BYTES [--runs R]\n");
        return 2;
    }
    // The pane has no display, so the picker takes the terminal; fzf
    // reads none of its settings from the environment.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "FZF_DEFAULT_OPTS", "FZF_DEFAULT_COMMAND",
                             "TMUX", "TMUX_PANE"})
        ::unsetenv(name);
    ::setenv("LANG", "C.UTF-8", 1);
    ::setenv("LC_ALL", "C.UTF-8", 1);

    char directory[] = "/tmp/zp-terminal-bench.XXXXXX";
    if (::mkdtemp(directory) == nullptr)
        return 1;
    const Pane pane{SelfPath(argv[0]), directory};
    std::vector<std::string> pickers = {picker};
    if (baseline != nullptr)
        pickers.push_back(baseline);
    const int failed =
        longLine > 0 ? PickLongLine(pane, picker, longLine, runs) : CompareWithFzf(pane, pickers, fzf, lines, runs);
    ::rmdir(directory);
    return failed;
}
