// The yardstick: the plainest list window the toolkit offers over the
// same file, its lines copied into a string list, the first one
// highlighted. It is what the picker is measured against.
#include <QApplication>
#include <QFile>
#include <QListView>
#include <QStringListModel>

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
    QListView view;
    view.setWindowTitle(QStringLiteral("Bare list"));
    view.setUniformItemSizes(true);
    view.setModel(&model);
    view.setCurrentIndex(model.index(0));
    view.resize(200, 200);
    view.show();
    return QApplication::exec();
}
