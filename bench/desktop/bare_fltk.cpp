// The yardstick in another toolkit: a plain picker of FLTK's own, a hold
// browser above a Cancel button in a 400 by 500 window, each line of the
// file added to the browser as it is read, the first one highlighted. A
// click, or Return, prints the highlighted line's number and ends it. It
// is what the picker's start-up, memory and exit are measured against at
// every size.
//   bare_fltk [--entries] FILE
// With --entries it also holds the lines as the picker's program must:
// the file read whole into one buffer, each line copied into a block of
// its own beside a list node of its own, and before it ends it releases
// them one by one (the node taken off the list, its text freed, then the
// node), with the C library's allocator. That is the floor of the
// picker's exit: the work the program must do there, done as plainly as
// the system allows.
#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Hold_Browser.H>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <sys/types.h>

namespace {

struct Entry {
    Entry* next;
    Entry* previous;
    char* text;
};

// The entries, in the order of their lines.
Entry* first = nullptr;
Entry* last = nullptr;

void AddEntry(const char* line, std::size_t length)
{
    auto* text = static_cast<char*>(std::malloc(length + 1));
    auto* entry = static_cast<Entry*>(std::malloc(sizeof(Entry)));
    if (text == nullptr || entry == nullptr)
        std::exit(3);
    std::strncpy(text, line, length);
    text[length] = '\0';
    *entry = Entry{nullptr, last, text};
    (last != nullptr ? last->next : first) = entry;
    last = entry;
}

void ReleaseEntries()
{
    while (Entry* entry = first) {
        first = entry->next;
        if (first != nullptr)
            first->previous = nullptr;
        char* text = entry->text;
        std::free(text);
        std::free(entry);
    }
    last = nullptr;
}

// The file whole, in one buffer of its size, as one entry a line.
bool ReadEntries(std::FILE* file)
{
    if (std::fseek(file, 0, SEEK_END) != 0)
        return false;
    const long size = std::ftell(file);
    std::rewind(file);
    auto* buffer = static_cast<char*>(std::malloc(size > 0 ? static_cast<std::size_t>(size) : 1));
    if (size < 0 || buffer == nullptr ||
        std::fread(buffer, 1, static_cast<std::size_t>(size), file) != static_cast<std::size_t>(size)) {
        std::free(buffer);
        return false;
    }
    const std::string_view all(buffer, static_cast<std::size_t>(size));
    for (std::size_t start = 0, end; (end = all.find('\n', start)) != std::string_view::npos; start = end + 1)
        AddEntry(buffer + start, end - start);
    std::free(buffer);
    std::rewind(file);
    return true;
}

void Pick(int line)
{
    std::printf("%d\n", line);
    ReleaseEntries();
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
    const bool entries = argc == 3 && std::string_view(argv[1]) == "--entries";
    if (argc != 2 && !entries)
        return 2;
    std::FILE* file = std::fopen(argv[argc - 1], "rb");
    if (file == nullptr || (entries && !ReadEntries(file)))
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
