// The floor of a window's start in the picker's toolkit: the first line of
// the file as a label in a 400 by 500 window, with no list, no button and
// nothing else. Showing text at all makes the toolkit load its fonts, so
// no window of this toolkit that shows a list can be ready sooner.
//   bare_text FILE
#include <QApplication>
#include <QFile>
#include <QLabel>

int main(int argc, char** argv)
{
    qputenv("QT_LOGGING_RULES", "*=false");
    QApplication application(argc, argv);
    if (argc != 2)
        return 2;
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    QLabel window(QString::fromUtf8(file.readLine()).trimmed());
    window.setWindowTitle(QStringLiteral("Bare Qt text"));
    window.resize(400, 500);
    window.show();
    return QApplication::exec();
}
