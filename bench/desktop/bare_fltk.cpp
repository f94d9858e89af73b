// The yardstick in another toolkit: a plain picker of FLTK's own, a hold
// browser above a Cancel button in a 400 by 500 window, each line of the
// file added to the browser as it is read, the first one highlighted. A
// click, or Return, prints the highlighted line's number and ends it. It
// is what the picker's start-up, memory and exit are measured against at
// every size.
//   bare_fltk FILE
#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Hold_Browser.H>

#include <cstdio>
#include <cstdlib>
#include <sys/types.h>

namespace {

void Pick(int line)
{
    std::printf("%d\n", line);
    std::exit(0);
}

void Picked(Fl_Widget* widget, void*)
{
    const int line = static_cast<Fl_Hold_Browser*>(widget)->value();
    if (line > 0 && Fl::event_clicks() >= 0)
        Pick(line);
}

// The hold browser keeps Return to itself without a word.
class PickingBrowser final : public Fl_Hold_Browser {
public:
    using Fl_Hold_Browser::Fl_Hold_Browser;

    int handle(int event) override
    {
        const int key = Fl::event_key();
        if (event == FL_KEYBOARD && (key == FL_Enter || key == FL_KP_Enter) && value() > 0)
            Pick(value());
        return Fl_Hold_Browser::handle(event);
    }
};

void Cancelled(Fl_Widget*, void*)
{
    std::exit(1);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    std::FILE* file = std::fopen(argv[1], "rb");
    if (file == nullptr)
        return 2;
    Fl_Double_Window window(400, 500, "Bare FLTK list");
    PickingBrowser list(5, 5, 390, 455);
    list.callback(Picked);
    // Lines are shown as they stand, with no formatting codes.
    list.format_char(0);
    Fl_Button cancel(5, 465, 390, 30, "Cancel");
    cancel.callback(Cancelled);
    char* line = nullptr;
    std::size_t capacity = 0;
    for (ssize_t length; (length = getline(&line, &capacity, file)) > 0;) {
        if (line[length - 1] == '\n')
            line[length - 1] = '\0';
        list.add(line);
    }
    std::free(line);
    std::fclose(file);
    list.value(1);
    window.end();
    window.show(1, argv);
    return Fl::run();
}
