// Looks at one X window as a person would see it. Two uses:
//   window_snapshot WINDOW-ID FILE.png   saves a picture of the window
//   window_snapshot --rows WINDOW-ID     prints "top height" of the first
//                                        band of highlighted rows in it
//   window_snapshot --screens            prints the name of each screen
// The second lets a test click on an entry without knowing the font: the
// picker highlights its first entry when it opens.
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>

namespace {

WId WindowId(const char* text)
{
    return static_cast<WId>(std::strtoull(text, nullptr, 0));
}

QImage Picture(WId window)
{
    return QGuiApplication::primaryScreen()->grabWindow(window).toImage();
}

// The highlight is drawn with a gradient, so any strongly blue pixel counts.
bool Highlighted(QRgb pixel)
{
    return qBlue(pixel) - qRed(pixel) > 80;
}

// The band in a column near the window's right edge, where short entry
// texts leave the highlight bare, left of where a scroll bar would be.
int PrintHighlightedRows(const QImage& image)
{
    const int x = std::max(0, image.width() - 40);
    int top = -1;
    for (int y = 0; y < image.height(); ++y) {
        const bool lit = Highlighted(image.pixel(x, y));
        if (lit && top < 0)
            top = y;
        if (!lit && top >= 0) {
            std::printf("%d %d\n", top, y - top);
            return 0;
        }
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool rows = argc == 3 && std::strcmp(argv[1], "--rows") == 0;
    const bool screens = argc == 2 && std::strcmp(argv[1], "--screens") == 0;
    if (argc != 3 && !screens) {
        std::fprintf(stderr, "usage: window_snapshot WINDOW-ID FILE.png | --rows WINDOW-ID | --screens\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_LOGGING_RULES", "*=false");
    QGuiApplication application(argc, argv);
    if (screens) {
        for (const QScreen* screen : QGuiApplication::screens())
            std::printf("%s\n", screen->name().toLocal8Bit().constData());
        return 0;
    }
    if (rows)
        return PrintHighlightedRows(Picture(WindowId(argv[2])));
    const QImage picture = Picture(WindowId(argv[1]));
    return !picture.isNull() && picture.save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
}
