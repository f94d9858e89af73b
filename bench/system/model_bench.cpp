// The content list's work through the system model against the same
// records made with plain new and delete, in the same run:
//   model_bench [LINES] [RUNS] [JOURNAL-RUNS]
// Each run makes one entry per line of a buffer of LINES lines of 28
// bytes (a text block of its own, copied from the line, and a one-column
// list browser node added at the tail of a list), then releases them the
// way the program does: RemHead, the node's text, FreeVec,
// FreeListBrowserNode. Each run also reads the same lines from a file
// whole, the way the program does (Open, GetFileSize, AllocVecTags of
// the file's size, Read, FreeVec, Close), against open, malloc and read
// with nothing between. The model runs with a host that only counts its
// blocks, as the desktop does; with one that checks them in full but
// keeps no journal, as the simulated host without one; and in a few runs
// (3 unless told) with one that keeps it. The figures
// are medians over the runs; the ratios are taken run by run against the
// plain records before their median. The resident memory an entry costs
// is measured once each, in a fresh child process.
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "platform/dos.h"
#include "platform/exec.h"
#include "platform/intuition.h"
#include "platform/system/boot.h"
#include "platform/system/host.h"

#include "../bench_files.h"

namespace {

using zp::bench::Median;

using Clock = std::chrono::steady_clock;

// How much the model keeps of what the program holds.
enum class Checks { Counted, Full, Journaled };

// Everything exists and nothing fails.
class BenchHost final : public zp::QuietHost {
public:
    explicit BenchHost(Checks checks) : checks_(checks) {}

    bool ChecksInFull() const override { return checks_ != Checks::Counted; }
    bool KeepsJournal() const override { return checks_ == Checks::Journaled; }
    void Journal(std::string_view line) override { journalBytes += line.size(); }
    void Breach(std::string_view what) override
    {
        std::fprintf(stderr, "model_bench: breach: %.*s\n", static_cast<int>(what.size()), what.data());
        std::exit(1);
    }

    std::size_t journalBytes = 0;

private:
    Checks checks_;
};

std::string Lines(long count)
{
    std::string buffer;
    buffer.reserve(static_cast<std::size_t>(count) * 28);
    char line[64];
    for (long i = 1; i <= count; ++i) {
        std::snprintf(line, sizeof line, "entry %07ld of the long list\n", i);
        buffer += line;
    }
    return buffer;
}

struct Phases {
    double build = 0;
    double release = 0;
    double Total() const { return build + release; }
};

double Since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The model, from a freshly booted system.
class Model {
public:
    explicit Model(Checks checks) : host_(checks)
    {
        std::string missing;
        if (!zp::BootSystem(host_, &missing)) {
            std::fprintf(stderr, "model_bench: %s missing\n", missing.c_str());
            std::exit(1);
        }
        list_ = static_cast<struct List*>(IExec->AllocSysObjectTags(ASOT_LIST, ASO_NoTrack, FALSE, TAG_END));
    }
    ~Model() { zp::HaltSystem(); }
    Model(const Model&) = delete;
    Model& operator=(const Model&) = delete;

    void Build(const std::string& buffer)
    {
        std::size_t start = 0;
        for (std::size_t at = buffer.find('\n'); at != std::string::npos; at = buffer.find('\n', start)) {
            const auto length = static_cast<ULONG>(at - start);
            auto* text = static_cast<STRPTR>(IExec->AllocVecTags(length + 1, TAG_END));
            std::strncpy(text, buffer.data() + start, length);
            text[length] = '\0';
            struct Node* node = IListBrowser->AllocListBrowserNode(1, LBNA_Column, 0, LBNCA_Text, text, TAG_END);
            IExec->AddTail(list_, node);
            start = at + 1;
        }
    }

    // The first byte read, so that the read cannot be left out.
    char ReadFile(const char* path)
    {
        const BPTR file = IDOS->Open(path, MODE_OLDFILE);
        const auto size = static_cast<ULONG>(IDOS->GetFileSize(file));
        auto* buffer = static_cast<STRPTR>(IExec->AllocVecTags(size, TAG_END));
        if (IDOS->Read(file, buffer, static_cast<LONG>(size)) != static_cast<LONG>(size)) {
            std::fprintf(stderr, "model_bench: cannot read %s\n", path);
            std::exit(1);
        }
        const char first = buffer[0];
        IExec->FreeVec(buffer);
        IDOS->Close(file);
        return first;
    }

    void Release()
    {
        while (struct Node* node = IExec->RemHead(list_)) {
            STRPTR text = nullptr;
            IListBrowser->GetListBrowserNodeAttrs(node, LBNCA_Text, &text, TAG_END);
            IExec->FreeVec(text);
            IListBrowser->FreeListBrowserNode(node);
        }
    }

private:
    BenchHost host_;
    struct List* list_ = nullptr;
};

class CountedModel : public Model {
public:
    CountedModel() : Model(Checks::Counted) {}
};

// The same records with nothing between the program and the heap.
class Plain {
public:
    struct Record {
        struct Node node;
        const char* text;
    };

    Plain()
    {
        // The model's blocks freed last may still be in the heap.
        ::malloc_trim(0);
        list_.lh_Head = reinterpret_cast<struct Node*>(&list_.lh_Tail);
        list_.lh_TailPred = reinterpret_cast<struct Node*>(&list_.lh_Head);
    }
    // The model gives its memory back to the system at every reset, so the
    // heap does the same, untimed, before and after: each run starts on
    // untouched pages.
    ~Plain() { ::malloc_trim(0); }
    Plain(const Plain&) = delete;
    Plain& operator=(const Plain&) = delete;

    void Build(const std::string& buffer)
    {
        std::size_t start = 0;
        for (std::size_t at = buffer.find('\n'); at != std::string::npos; at = buffer.find('\n', start)) {
            const std::size_t length = at - start;
            char* text = new char[length + 1];
            std::strncpy(text, buffer.data() + start, length);
            text[length] = '\0';
            auto* record = new Record{{}, text};
            struct Node* last = list_.lh_TailPred;
            record->node.ln_Succ = reinterpret_cast<struct Node*>(&list_.lh_Tail);
            record->node.ln_Pred = last;
            last->ln_Succ = &record->node;
            list_.lh_TailPred = &record->node;
            start = at + 1;
        }
    }

    char ReadFile(const char* path)
    {
        const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
        struct stat status = {};
        ::fstat(fd, &status);
        const auto size = static_cast<std::size_t>(status.st_size);
        auto* buffer = static_cast<char*>(std::malloc(size));
        std::size_t done = 0;
        for (ssize_t got = 1; done < size && got > 0; done += static_cast<std::size_t>(got))
            got = ::read(fd, buffer + done, size - done);
        if (done != size) {
            std::fprintf(stderr, "model_bench: cannot read %s\n", path);
            std::exit(1);
        }
        const char first = buffer[0];
        std::free(buffer);
        ::close(fd);
        return first;
    }

    void Release()
    {
        while (list_.lh_Head->ln_Succ != nullptr) {
            struct Node* first = list_.lh_Head;
            list_.lh_Head = first->ln_Succ;
            first->ln_Succ->ln_Pred = reinterpret_cast<struct Node*>(&list_.lh_Head);
            auto* record = reinterpret_cast<Record*>(first);
            delete[] record->text;
            delete record;
        }
    }

private:
    struct List list_ = {};
};

template <typename Maker>
double TimeRead(const char* path, Maker& maker)
{
    const Clock::time_point start = Clock::now();
    if (maker.ReadFile(path) != 'e') {
        std::fprintf(stderr, "model_bench: %s reads wrong\n", path);
        std::exit(1);
    }
    return Since(start);
}

// The lines in a file of their own, removed again by the destructor.
class LinesFile {
public:
    explicit LinesFile(const std::string& buffer)
    {
        const char* directory = std::getenv("TMPDIR");
        path_ = std::string(directory != nullptr && *directory != '\0' ? directory : "/tmp") + "/model_bench.XXXXXX";
        const int fd = ::mkstemp(path_.data());
        if (fd < 0 || ::write(fd, buffer.data(), buffer.size()) != static_cast<ssize_t>(buffer.size())) {
            std::fprintf(stderr, "model_bench: cannot write %s\n", path_.c_str());
            std::exit(1);
        }
        ::close(fd);
    }
    ~LinesFile() { ::unlink(path_.c_str()); }
    LinesFile(const LinesFile&) = delete;
    LinesFile& operator=(const LinesFile&) = delete;

    const char* Path() const { return path_.c_str(); }

private:
    std::string path_;
};

template <typename Maker>
Phases Time(const std::string& buffer, Maker& maker)
{
    Phases phases;
    Clock::time_point start = Clock::now();
    maker.Build(buffer);
    phases.build = Since(start);
    start = Clock::now();
    maker.Release();
    phases.release = Since(start);
    return phases;
}

long ResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return 0;
}

// The resident bytes an entry adds while all of them are held, measured
// in a child so that nothing of an earlier run is reused.
template <typename Maker>
double BytesPerEntry(const std::string& buffer, long lines)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return 0;
    const pid_t child = ::fork();
    if (child == 0) {
        Maker maker;
        const long before = ResidentKilobytes();
        maker.Build(buffer);
        const long grown = ResidentKilobytes() - before;
        (void)!::write(ends[1], &grown, sizeof grown);
        ::_exit(0);
    }
    long grown = 0;
    (void)!::read(ends[0], &grown, sizeof grown);
    ::waitpid(child, nullptr, 0);
    ::close(ends[0]);
    ::close(ends[1]);
    return static_cast<double>(grown) * 1024.0 / static_cast<double>(lines);
}

}  // namespace

int main(int argc, char** argv)
{
    const long lines = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1000000;
    const int runs = argc > 2 ? static_cast<int>(std::strtol(argv[2], nullptr, 10)) : 11;
    if (lines <= 0 || runs <= 0) {
        std::fprintf(stderr, "usage: model_bench [LINES] [RUNS] [JOURNAL-RUNS]\n");
        return 2;
    }
    const std::string buffer = Lines(lines);
    // Before any run, so that neither child inherits memory freed by one.
    const double plainBytes = BytesPerEntry<Plain>(buffer, lines);
    const double leanBytes = BytesPerEntry<CountedModel>(buffer, lines);
    const LinesFile file(buffer);

    std::vector<double> plainBuild, plainRelease, plainTotal;
    std::vector<double> leanBuild, leanRelease, leanTotal, leanRatio;
    std::vector<double> fullBuild, fullRelease, fullTotal, fullRatio;
    // A journal costs far more than the rest; a few runs show it.
    const int journalRuns = std::min(runs, argc > 3 ? static_cast<int>(std::strtol(argv[3], nullptr, 10)) : 3);
    std::vector<double> journalTotal, journalRatio;
    std::vector<double> plainRead, leanRead, readRatio;
    for (int run = 0; run < runs; ++run) {
        Phases p;
        {
            Plain plain;
            plainRead.push_back(TimeRead(file.Path(), plain));
            p = Time(buffer, plain);
        }
        Phases lean;
        {
            Model model(Checks::Counted);
            leanRead.push_back(TimeRead(file.Path(), model));
            readRatio.push_back(leanRead.back() / plainRead.back());
            lean = Time(buffer, model);
        }
        Phases full;
        {
            Model model(Checks::Full);
            full = Time(buffer, model);
        }
        if (run < journalRuns) {
            Model model(Checks::Journaled);
            const Phases journaled = Time(buffer, model);
            journalTotal.push_back(journaled.Total());
            journalRatio.push_back(journaled.Total() / p.Total());
        }
        plainBuild.push_back(p.build);
        plainRelease.push_back(p.release);
        plainTotal.push_back(p.Total());
        leanBuild.push_back(lean.build);
        leanRelease.push_back(lean.release);
        leanTotal.push_back(lean.Total());
        leanRatio.push_back(lean.Total() / p.Total());
        fullBuild.push_back(full.build);
        fullRelease.push_back(full.release);
        fullTotal.push_back(full.Total());
        fullRatio.push_back(full.Total() / p.Total());
    }

    std::printf("%ld entries, %d runs, medians (build + release)\n", lines, runs);
    std::printf("  plain new/delete        %8.1f ms  (%.1f + %.1f)\n", Median(plainTotal), Median(plainBuild),
                Median(plainRelease));
    std::printf("  model, counted          %8.1f ms  (%.1f + %.1f)   ratio %.2f\n", Median(leanTotal),
                Median(leanBuild), Median(leanRelease), Median(leanRatio));
    std::printf("  model, checked in full  %8.1f ms  (%.1f + %.1f)   ratio %.2f\n", Median(fullTotal),
                Median(fullBuild), Median(fullRelease), Median(fullRatio));
    if (journalRuns > 0)
        std::printf("  model, with journal     %8.1f ms  (%d runs)          ratio %.2f\n", Median(journalTotal),
                    journalRuns, Median(journalRatio));
    std::printf("  file read whole: plain %.1f ms, model, counted %.1f ms, ratio %.2f\n", Median(plainRead),
                Median(leanRead), Median(readRatio));
    std::printf("  resident bytes an entry: plain %.1f, model %.1f, ratio %.2f\n", plainBytes, leanBytes,
                leanBytes / plainBytes);
    return 0;
}
