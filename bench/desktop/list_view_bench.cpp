// The desktop host's own share of showing a long list, without the
// system model: the list browser's view over an exec list of 20 nodes and
// of LINES (a million unless given), against the toolkit's list view with
// its string list model over copies of the same texts, each from nothing
// to its first paint, the four interleaved run by run. Then typing to find
// an entry near the top of a list of SEARCH-LINES (ten million unless
// given), against the same search in a list of 20, and against a frame of
// a 60 Hz screen. Run on a desktop or with QT_QPA_PLATFORM=offscreen:
//   list_view_bench [LINES] [RUNS] [SEARCH-LINES]
#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QStringListModel>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/desktop/widgets/entry_list_view.h"
#include "platform/desktop/widgets/entry_rows.h"
#include "platform/desktop/qt_session.h"

#include "../bench_files.h"

namespace {

using zp::bench::Median;

const char* NameOf(const struct Node* node)
{
    return node->ln_Name;
}

void Ignore(int)
{
}

// Row 10 is the one a search for "z" finds.
constexpr int searchedRow = 10;

// The texts lie end to end in one buffer, as the picker's do.
struct Entries {
    explicit Entries(long count) : nodes(static_cast<std::size_t>(count))
    {
        constexpr std::size_t lineBytes = 48;  // room for the text and its terminating null
        bytes.resize(nodes.size() * lineBytes);
        for (std::size_t i = 0; i < nodes.size(); ++i)
            std::snprintf(&bytes[i * lineBytes], lineBytes, "%s %07zu of the long list",
                          i == searchedRow ? "zebra" : "entry", i + 1);
        auto* head = reinterpret_cast<struct Node*>(&list.lh_Head);
        auto* tail = reinterpret_cast<struct Node*>(&list.lh_Tail);
        struct Node* previous = head;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            nodes[i].ln_Name = &bytes[i * lineBytes];
            nodes[i].ln_Pred = previous;
            previous->ln_Succ = &nodes[i];
            previous = &nodes[i];
        }
        previous->ln_Succ = tail;
        list.lh_TailPred = previous;
    }

    std::vector<char> bytes;
    std::vector<struct Node> nodes;
    struct List list = {};
};

// What a closed window leaves to the event loop is handled before the
// clock starts, so that no case pays for the one before it.
template <typename Show>
double Milliseconds(Show show)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QElapsedTimer timer;
    timer.start();
    show();
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

void ShowAndPaint(QWidget& view)
{
    view.resize(200, 200);
    view.show();
    (void)QTest::qWaitForWindowExposed(&view);
    QCoreApplication::processEvents();
}

// The median time from a typed "z" to the highlight on the entry it finds,
// in a shown list of the entries, starting from the top each time.
double SearchMilliseconds(const Entries& entries, int runs)
{
    zp::desktop::EntryListView view(zp::desktop::EntryRows(&entries.list, NameOf), Ignore);
    ShowAndPaint(view);
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        QTest::keyClick(&view, Qt::Key_Home);  // a key besides typing starts a new search
        QCoreApplication::processEvents();
        times.push_back(Milliseconds([&] {
            view.Search(QStringLiteral("z"));
            QCoreApplication::processEvents();
        }));
        if (view.CurrentRow() != searchedRow) {
            std::fprintf(stderr, "list_view_bench: the search found row %d\n", view.CurrentRow());
            std::exit(1);
        }
    }
    return Median(times);
}

double HostMilliseconds(const Entries& entries)
{
    return Milliseconds([&] {
        zp::desktop::EntryListView view(zp::desktop::EntryRows(&entries.list, NameOf), Ignore);
        ShowAndPaint(view);
    });
}

double BareMilliseconds(const Entries& entries)
{
    return Milliseconds([&] {
        QStringList copies;
        copies.reserve(static_cast<qsizetype>(entries.nodes.size()));
        for (const struct Node& node : entries.nodes)
            copies.append(QString::fromUtf8(node.ln_Name));
        QStringListModel model(copies);
        QListView view;
        view.setUniformItemSizes(true);
        view.setModel(&model);
        ShowAndPaint(view);
    });
}

}  // namespace

int main(int argc, char** argv)
{
    const long lines = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1000000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 11;
    const long searchLines = argc > 3 ? std::strtol(argv[3], nullptr, 10) : 10000000;
    zp::desktop::SilenceQt();
    QApplication application(argc, argv);
    const Entries few(20);
    const Entries many(lines);
    std::vector<double> hostFew, bareFew, hostMany, bareMany;
    for (int run = 0; run < runs; ++run) {
        // Every other run goes the other way round, so that no case
        // always follows the same one.
        for (int step = 0; step < 4; ++step) {
            switch (run % 2 == 0 ? step : 3 - step) {
            case 0: hostFew.push_back(HostMilliseconds(few)); break;
            case 1: bareFew.push_back(BareMilliseconds(few)); break;
            case 2: hostMany.push_back(HostMilliseconds(many)); break;
            default: bareMany.push_back(BareMilliseconds(many)); break;
            }
        }
    }
    std::printf("first paint, %d runs, medians:\n", runs);
    std::printf("  %8d entries: host list view %7.1f ms, string list view %7.1f ms, ratio %.2f\n", 20, Median(hostFew),
                Median(bareFew), Median(hostFew) / Median(bareFew));
    std::printf("  %8ld entries: host list view %7.1f ms, string list view %7.1f ms, ratio %.2f\n", lines,
                Median(hostMany), Median(bareMany), Median(hostMany) / Median(bareMany));
    std::printf("  %ld against 20 entries: host list view %.2f, string list view %.2f\n", lines,
                Median(hostMany) / Median(hostFew), Median(bareMany) / Median(bareFew));
    const double searchFew = SearchMilliseconds(few, runs);
    const double searchMany = SearchMilliseconds(Entries(searchLines), runs);
    std::printf(
        "typing to row %d, medians: %ld entries %.3f ms, 20 entries %.3f ms, ratio %.2f; "
        "%.3f of a 60 Hz frame\n",
        searchedRow, searchLines, searchMany, searchFew, searchMany / searchFew, searchMany / (1000.0 / 60));
    return 0;
}
