// How the bytes a terminal sends become events: what xterm, rxvt-unicode
// and GNU screen send for keys, clicks and the wheel, many to a read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/desktop/terminal/terminal_input.h"

namespace zp::desktop::test {
namespace {

// The function number matters only for TerminalKey::Function, where 10 stands for F10.
TerminalEvent NamedKey(TerminalKey key, int function = 0)
{
    TerminalEvent event;
    event.kind = TerminalEvent::Kind::Key;
    event.key = key;
    event.function = function;
    return event;
}

// The keys each terminal's description names, in the keypad mode the
// screen turns on.
TerminalKeyboard Keyboard(const std::string& terminal, TerminalCharset charset = TerminalCharset::Utf8)
{
    // A name that matches no branch, such as "none", leaves the sequences empty, so the decoder
    // has only what it knows by itself.
    TerminalKeyboard keyboard;
    keyboard.charset = charset;
    if (terminal == "xterm") {
        keyboard.sequences = {{"\033OA", NamedKey(TerminalKey::Up)},     {"\033OB", NamedKey(TerminalKey::Down)},
                              {"\033OH", NamedKey(TerminalKey::Home)},   {"\033OF", NamedKey(TerminalKey::End)},
                              {"\033[6~", NamedKey(TerminalKey::PageDown)},
                              {"\033[21~", NamedKey(TerminalKey::Function, 10)}};
    } else if (terminal == "rxvt-unicode") {
        // Home and End differ from the xterm branch: Esc [ 7 ~ and Esc [ 8 ~ here, Esc O H and Esc
        // O F there.
        keyboard.sequences = {{"\033[A", NamedKey(TerminalKey::Up)},     {"\033[B", NamedKey(TerminalKey::Down)},
                              {"\033[7~", NamedKey(TerminalKey::Home)},  {"\033[8~", NamedKey(TerminalKey::End)},
                              {"\033[6~", NamedKey(TerminalKey::PageDown)},
                              {"\033[21~", NamedKey(TerminalKey::Function, 10)}};
    } else if (terminal == "screen") {
        keyboard.sequences = {{"\033OA", NamedKey(TerminalKey::Up)},     {"\033OB", NamedKey(TerminalKey::Down)},
                              {"\033[1~", NamedKey(TerminalKey::Home)},  {"\033[4~", NamedKey(TerminalKey::End)},
                              {"\033[6~", NamedKey(TerminalKey::PageDown)},
                              {"\033[21~", NamedKey(TerminalKey::Function, 10)}};
    }
    return keyboard;
}

std::string Describe(const TerminalEvent& event)
{
    using Kind = TerminalEvent::Kind;
    // Events are compared as text, so a failed case prints the whole run of events it got.
    switch (event.kind) {
    case Kind::Character: return "char " + std::to_string(event.character);
    // The character is cut to a single char, so this form suits only ASCII letters.
    case Kind::Alt: return "alt " + std::string(1, static_cast<char>(event.character));
    case Kind::Interrupt: return "interrupt";
    case Kind::Key: {
        // The key's enum value is the index, so this order has to follow the declaration of
        // TerminalKey. A key inserted there without a name here shifts the names after it.
        static const char* const names[] = {"up",     "down",   "pageup", "pagedown", "home",
                                            "end",    "left",   "right",  "return",   "enter",
                                            "escape", "tab",    "backspace", "delete", "F"};
        std::string name = names[static_cast<int>(event.key)];
        if (event.key == TerminalKey::Function)
            name += std::to_string(event.function);
        return name;
    }
    case Kind::Mouse: {
        // Indexed by the button's enum value, with the same need to keep both orders equal.
        static const char* const buttons[] = {"left", "right", "wheelup", "wheeldown"};
        // The row is written before the column, the reverse of the order in the mouse reports.
        return std::string(buttons[static_cast<int>(event.button)]) + (event.press ? " press " : " release ") +
               std::to_string(event.row) + "," + std::to_string(event.column);
    }
    }
    return "?";
}

std::string DescribeAll(const std::vector<TerminalEvent>& events)
{
    std::string all;
    for (const TerminalEvent& event : events)
        all += (all.empty() ? "" : "; ") + Describe(event);
    return all;
}

// All of it in one read, nothing more to come.
std::string Decode(const TerminalKeyboard& keyboard, const std::string& bytes)
{
    // The first Take returns what is already complete. The second says that nothing more will
    // come, which settles bytes still held back: a lone Esc becomes the Escape key, and Esc [
    // becomes Alt+[.
    TerminalDecoder decoder(keyboard);
    decoder.Feed(bytes);
    std::string described = DescribeAll(decoder.Take(false));
    const std::string rest = DescribeAll(decoder.Take(true));
    if (!rest.empty())
        described += (described.empty() ? "" : "; ") + rest;
    return described;
}

// The decoder has to split a read into its events without losing or merging any: three equal wheel
// reports in one read are three events.
TEST(TerminalDecoder, EveryReportAndKeyOfOneReadCountsInOrder)
{
    struct Case {
        const char* terminal;
        const char* what;
        // The bytes of a single read, control bytes included.
        std::string bytes;
        // The expected events in the form DescribeAll gives; empty when the bytes produce none.
        std::string events;
    };
    // Positions are sent from 1 and reported from 0, so 0;11;6 is the left button at row 5, column
    // 10. In the classic form, space, ! and & are 32, 33 and 38: button 0, column 1, row 6,
    // reported as 5,0. A # there is 35, so button 3, a release that does not say which button: it
    // is reported for the button last pressed, and without a press it gives no event. The letter a
    // is 97, so 65, wheel down. A report with 32 added to an extended button number is motion and
    // is dropped.
    const Case cases[] = {
        // xterm reports the mouse in its extended form: button;column;row, M or m.
        {"xterm", "quick click", "\033[<0;11;6M\033[<0;11;6m", "left press 5,10; left release 5,10"},
        {"xterm", "right click", "\033[<2;3;4M\033[<2;3;4m", "right press 3,2; right release 3,2"},
        {"xterm", "wheel burst", "\033[<65;5;5M\033[<65;5;5M\033[<65;5;5M\033[<64;5;5M",
         "wheeldown press 4,4; wheeldown press 4,4; wheeldown press 4,4; wheelup press 4,4"},
        {"xterm", "Esc then an arrow", "\033\033OA", "up"},
        {"xterm", "arrows and Return", "\033OB\033OB\r", "down; down; return"},
        {"xterm", "Ctrl+Up", "\033[1;5A", "up"},
        {"xterm", "Home, End, F10", "\033OH\033OF\033[21~", "home; end; F10"},
        {"xterm", "motion while held is no event", "\033[<32;7;7M\033[<0;7;7M", "left press 6,6"},
        // rxvt-unicode and screen send the classic form: Esc [ M and three
        // bytes, each 32 above the button, the column and the row.
        {"rxvt-unicode", "quick click", "\033[M !&\033[M#!&", "left press 5,0; left release 5,0"},
        {"rxvt-unicode", "right click", "\033[M\"*+\033[M#*+", "right press 10,9; right release 10,9"},
        {"rxvt-unicode", "wheel burst", "\033[Ma!!\033[Ma!!\033[M`!!",
         "wheeldown press 0,0; wheeldown press 0,0; wheelup press 0,0"},
        {"rxvt-unicode", "its own numeric form", "\033[32;11;6M\033[35;11;6M", "left press 5,10; left release 5,10"},
        {"rxvt-unicode", "Esc then an arrow", "\033\033[A", "up"},
        {"rxvt-unicode", "Home, End, F1", "\033[7~\033[8~\033[11~", "home; end; F1"},
        {"rxvt-unicode", "Shift+Up is no event", "\033[a\033[B", "down"},
        {"screen", "quick click", "\033[M ++\033[M#++", "left press 10,10; left release 10,10"},
        {"screen", "a release with no press", "\033[M#++", ""},
        {"screen", "wheel burst", "\033[M`5*\033[M`5*", "wheelup press 9,20; wheelup press 9,20"},
        {"screen", "Esc then an arrow", "\033\033OB", "down"},
        {"screen", "Home, End, Page Down", "\033[1~\033[4~\033[6~", "home; end; pagedown"},
        {"screen", "click between typed letters", "a\033[M !!b", "char 97; left press 0,0; char 98"},
        {"screen", "Ctrl+C among letters", "x\003y", "char 120; interrupt; char 121"},
        {"screen", "Alt+C and Alt+Q", "\033c\033q", "alt c; alt q"},
        {"screen", "Esc, then Alt+Esc's arrow", "\033\033\033[B", "escape; down"},
        {"screen", "a lone Esc", "\033", "escape"},
        {"screen", "Esc [ cut short", "\033[", "alt ["},
        {"screen", "a typed letter in UTF-8", "\xc3\xa3", "char 227"},
        {"screen", "a stray byte", "\xff" "a", "char 97"},
        {"screen", "the text console's F1", "\033[[A", "F1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.terminal) + ": " + c.what);
        EXPECT_EQ(Decode(Keyboard(c.terminal), c.bytes), c.events);
        // The sequences common to terminals are known without a description.
        EXPECT_EQ(Decode(Keyboard("none"), c.bytes), c.events);
    }
}

TEST(TerminalDecoder, ASequenceInPiecesWaitsForItsRest)
{
    struct Case {
        const char* what;
        // Each string is handed to Feed on its own, as if it came from a separate read.
        std::vector<std::string> reads;
        std::string events;
    };
    // The cuts fall inside numbers and letters as well as after Esc. The last case breaks Esc [ 2
    // 1 ~ after the 2, where the bytes so far are only the start of the described F10.
    const Case cases[] = {
        {"a classic mouse report", {"\033[M ", "!&"}, "left press 5,0"},
        {"an extended mouse report", {"\033[<0;1", "1;6M"}, "left press 5,10"},
        {"an arrow", {"\033", "O", "A"}, "up"},
        {"a UTF-8 letter", {"\xc3", "\xa3"}, "char 227"},
        {"a described key", {"\033[2", "1~"}, "F10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TerminalDecoder decoder(Keyboard("xterm"));
        std::string events;
        for (std::size_t i = 0; i < c.reads.size(); ++i) {
            decoder.Feed(c.reads[i]);
            // Passing false means more bytes may follow, so an unfinished sequence has to be kept.
            // With true, the lone Esc of the arrow case would come out as the Escape key.
            const std::string taken = DescribeAll(decoder.Take(false));
            // Before the last piece nothing may come out, and Waiting has to tell the caller that
            // bytes are held back.
            if (i + 1 < c.reads.size()) {
                EXPECT_EQ(taken, "") << "after read " << i;
                EXPECT_TRUE(decoder.Waiting()) << "after read " << i;
            }
            events += taken;
        }
        EXPECT_EQ(events, c.events);
        // Once the sequence is complete, no byte of it may stay behind to be joined to the next
        // key.
        EXPECT_FALSE(decoder.Waiting());
    }
}

// A description as the terminal database gives it, by capability name.
std::string Vt52Capability(const char* name)
{
    // Copied into a string so that == compares the characters; on two char pointers it would
    // compare addresses.
    const std::string wanted = name;
    if (wanted == "kcuu1")
        return "\033A";
    if (wanted == "kcud1")
        return "\033B";
    if (wanted == "kbs")
        return "\b";
    // An empty string stands for a capability this terminal does not have.
    return {};
}

TEST(TerminalDecoder, TheDescriptionComesBeforeTheCommonSequences)
{
    const TerminalKeyboard keyboard = DescribeKeyboard(Vt52Capability, false, TerminalCharset::Utf8);
    // Without its description, Esc A would be Alt+A.
    EXPECT_EQ(Decode(keyboard, "\033A\033B\033C\b"), "up; down; alt C; backspace");
}

// A meta key that sets the eighth bit sends Alt+C as the byte 0xE3, which
// is also "ã" in an 8-bit charset and the lead of a letter in UTF-8. It is
// Alt only where no typed character can have that bit: an ASCII charset.
TEST(TerminalDecoder, TheEighthBitIsAltOnlyWhereNoLetterHasIt)
{
    struct Case {
        const char* what;
        TerminalCharset charset;
        // Whether the description says the terminal has a meta key that sets the eighth bit.
        bool metaKey;
        std::string bytes;
        std::string events;
    };
    // Clearing the eighth bit gives the key: 0xE3 becomes 0x63, c; 0xF1 becomes 0x71, q; and 0xBF
    // becomes 0x3F, the question mark. Both conditions are needed: without a meta key, or in
    // UTF-8, the lone byte 0xE3 gives no event, even after Decode has said that nothing more
    // comes.
    const Case cases[] = {
        {"Alt+C from a meta key", TerminalCharset::Ascii, true, "\xe3", "alt c"},
        {"Alt+Q then Alt+?", TerminalCharset::Ascii, true, "\xf1\xbf", "alt q; alt ?"},
        {"no meta key", TerminalCharset::Ascii, false, "\xe3", ""},
        {"a letter typed in UTF-8", TerminalCharset::Utf8, true, "\xc3\xa3", "char 227"},
        {"the lone byte in UTF-8", TerminalCharset::Utf8, true, "\xe3", ""},
        {"Esc before a letter is Alt everywhere", TerminalCharset::Utf8, false, "\033c", "alt c"},
    };
    // A description that names no key, so the outcome depends only on the charset and the meta
    // key.
    const auto none = [](const char*) { return std::string(); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Decode(DescribeKeyboard(none, c.metaKey, c.charset), c.bytes), c.events);
    }
}

}  // namespace
}  // namespace zp::desktop::test
