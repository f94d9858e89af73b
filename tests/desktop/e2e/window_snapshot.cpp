// Looks at one X window as a person would see it:
//   window_snapshot WINDOW-ID FILE.png   saves a picture of the window
//   window_snapshot --rows WINDOW-ID     prints "top height" of the first
//                                        band of highlighted rows in it
//   window_snapshot --ink WINDOW-ID N    prints "left width" of each run of
//                                        columns the text of entry N (from
//                                        1, below the first band) inks,
//                                        left to right
//   window_snapshot --brightness WINDOW-ID
//                                        prints the window's mean
//                                        brightness, 0 (black) to 255
//   window_snapshot --screens            prints the name of each screen
//   window_snapshot --painted WINDOW-ID SECONDS
//                                        waits until the window shows
//                                        more than one colour, the same
//                                        at two looks in a row; fails
//                                        after SECONDS
// The second lets a test click on an entry without knowing the font: the
// picker highlights its first entry when it opens. The third shows how
// an entry's text ends, whatever the font: three narrow runs at its end
// are the dots of an ellipsis.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>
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

// Text off the highlight is drawn dark on a light ground.
bool Inked(QRgb pixel)
{
    return qRed(pixel) < 128;
}

struct Band {
    int top = -1;
    int height = 0;
};

// The band in a column near the window's right edge, where short entry
// texts leave the highlight bare, left of where a scroll bar would be.
Band HighlightedBand(const QImage& image)
{
    const int x = std::max(0, image.width() - 40);
    Band band;
    for (int y = 0; y < image.height(); ++y) {
        const bool lit = Highlighted(image.pixel(x, y));
        if (lit && band.top < 0)
            band.top = y;
        if (!lit && band.top >= 0) {
            band.height = y - band.top;
            return band;
        }
    }
    return {};
}

int PrintHighlightedRows(const QImage& image)
{
    const Band band = HighlightedBand(image);
    if (band.height == 0)
        return 1;
    std::printf("%d %d\n", band.top, band.height);
    return 0;
}

// The band spans the list's view; its first line, above the text, is
// highlight from one edge of the view to the other.
int PrintInk(const QImage& image, int entry)
{
    const Band band = HighlightedBand(image);
    if (band.height == 0 || entry < 2)
        return 1;
    int left = image.width() - 40;
    while (left > 0 && Highlighted(image.pixel(left - 1, band.top)))
        --left;
    int right = image.width() - 40;
    while (right + 1 < image.width() && Highlighted(image.pixel(right + 1, band.top)))
        ++right;
    const int top = band.top + (entry - 1) * band.height;
    int start = -1;
    for (int x = left; x <= right + 1; ++x) {
        bool inked = false;
        for (int y = top; x <= right && y < top + band.height && !inked; ++y)
            inked = Inked(image.pixel(x, y));
        if (inked && start < 0)
            start = x;
        if (!inked && start >= 0) {
            std::printf("%d %d\n", start, x - start);
            start = -1;
        }
    }
    return 0;
}

bool Uniform(const QImage& image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first)
                return false;
    return true;
}

// A window that has been mapped but not yet drawn shows its background
// alone; once drawn, what it shows holds still until something changes.
int WaitPainted(WId window, int seconds)
{
    QElapsedTimer clock;
    clock.start();
    QImage last;
    while (clock.elapsed() < seconds * 1000LL) {
        const QImage picture = Picture(window);
        if (!picture.isNull() && !Uniform(picture) && picture == last)
            return 0;
        last = picture;
        QThread::msleep(50);
    }
    return 1;
}

int PrintBrightness(const QImage& image)
{
    if (image.isNull())
        return 1;
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += qGray(image.pixel(x, y));
    std::printf("%.0f\n", sum / (static_cast<double>(image.width()) * image.height()));
    return 0;
}

}  // namespace

// The tool only looks at the picker's windows; what the toolkit under it
// keeps at exit is no finding of the tests.
extern "C" const char* __lsan_default_options()
{
    return "detect_leaks=0";
}

int main(int argc, char** argv)
{
    const bool rows = argc == 3 && std::strcmp(argv[1], "--rows") == 0;
    const bool ink = argc == 4 && std::strcmp(argv[1], "--ink") == 0;
    const bool brightness = argc == 3 && std::strcmp(argv[1], "--brightness") == 0;
    const bool screens = argc == 2 && std::strcmp(argv[1], "--screens") == 0;
    const bool painted = argc == 4 && std::strcmp(argv[1], "--painted") == 0;
    if (argc != 3 && !screens && !ink && !painted) {
        std::fprintf(stderr,
                     "usage: window_snapshot WINDOW-ID FILE.png | --rows WINDOW-ID | --ink WINDOW-ID N | --brightness "
                     "WINDOW-ID | --screens | --painted WINDOW-ID SECONDS\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("QT_LOGGING_RULES", "*=false");
    // A tool that only looks needs no session bus, and a case may have
    // stopped the bus on purpose: newer toolkits ask it at start and wait.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    QGuiApplication application(argc, argv);
    if (screens) {
        for (const QScreen* screen : QGuiApplication::screens())
            std::printf("%s\n", screen->name().toLocal8Bit().constData());
        return 0;
    }
    if (rows)
        return PrintHighlightedRows(Picture(WindowId(argv[2])));
    if (brightness)
        return PrintBrightness(Picture(WindowId(argv[2])));
    if (painted)
        return WaitPainted(WindowId(argv[2]), std::atoi(argv[3]));
    if (ink)
        return PrintInk(Picture(WindowId(argv[2])), std::atoi(argv[3]));
    const QImage picture = Picture(WindowId(argv[1]));
    return !picture.isNull() && picture.save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
}
