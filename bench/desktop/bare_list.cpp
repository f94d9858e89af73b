// The yardstick in the picker's own toolkit: the plainest list window Qt
// offers over the same file, its lines copied into a string list, the
// first one highlighted, above a Cancel button in a 400 by 500 window. At
// a few lines it measures what the toolkit's start-up costs by itself.
//   bare_list FILE
#include <QApplication>
#include <QFile>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv)
{
    qputenv("QT_LOGGING_RULES", "*=false");
    QApplication application(argc, argv);
    if (argc != 2)
        return 2;
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    QStringListModel model(lines);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare Qt list"));
    QVBoxLayout layout(&window);
    QListView view;
    view.setUniformItemSizes(true);
    view.setModel(&model);
    view.setCurrentIndex(model.index(0));
    layout.addWidget(&view);
    QPushButton cancel(QStringLiteral("Cancel"));
    QObject::connect(&cancel, &QPushButton::clicked, &application, &QApplication::quit);
    layout.addWidget(&cancel);
    window.resize(400, 500);
    window.show();
    return QApplication::exec();
}
