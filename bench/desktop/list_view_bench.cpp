// The desktop host's own share of showing a long list, without the
// system model: the list browser's view over an exec list of a million
// nodes, against the toolkit's string list model over copies of the same
// texts, each from nothing to its first paint. Run on a desktop or with
// QT_QPA_PLATFORM=offscreen:
//   list_view_bench [LINES] [RUNS]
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
#include "platform/desktop/widgets/entry_model.h"
#include "platform/desktop/qt_session.h"

namespace {

const char* NameOf(const struct Node* node)
{
    return node->ln_Name;
}

struct Entries {
    explicit Entries(long count) : texts(static_cast<std::size_t>(count)), nodes(texts.size())
    {
        char line[48];
        for (std::size_t i = 0; i < texts.size(); ++i) {
            std::snprintf(line, sizeof line, "entry %07zu of the long list", i + 1);
            texts[i] = line;
        }
        auto* head = reinterpret_cast<struct Node*>(&list.lh_Head);
        auto* tail = reinterpret_cast<struct Node*>(&list.lh_Tail);
        struct Node* previous = head;
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            nodes[i].ln_Name = texts[i].data();
            nodes[i].ln_Pred = previous;
            previous->ln_Succ = &nodes[i];
            previous = &nodes[i];
        }
        previous->ln_Succ = tail;
        list.lh_TailPred = previous;
    }

    std::vector<std::string> texts;
    std::vector<struct Node> nodes;
    struct List list{};
};

template <typename Show>
double Milliseconds(Show show)
{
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

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    const long lines = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 1000000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 11;
    zp::desktop::SilenceQt();
    QApplication application(argc, argv);
    const Entries entries(lines);
    std::vector<double> host, bare;
    for (int run = 0; run < runs; ++run) {
        host.push_back(Milliseconds([&] {
            zp::desktop::EntryModel model(&entries.list, NameOf);
            zp::desktop::EntryListView view(&model, [](int) {});
            ShowAndPaint(view);
        }));
        bare.push_back(Milliseconds([&] {
            QStringList copies;
            copies.reserve(static_cast<qsizetype>(entries.texts.size()));
            for (const std::string& text : entries.texts)
                copies.append(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
            QStringListModel model(copies);
            QListView view;
            view.setUniformItemSizes(true);
            view.setModel(&model);
            ShowAndPaint(view);
        }));
    }
    std::printf("%ld entries, %d runs, medians: host list view %.1f ms, string list view %.1f ms, ratio %.2f\n",
                lines, runs, Median(host), Median(bare), Median(host) / Median(bare));
    return 0;
}
