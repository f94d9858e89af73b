// How the bytes a terminal sends become events: what xterm, rxvt-unicode
// and GNU screen send for keys, clicks and the wheel, many to a read.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "platform/desktop/terminal/terminal_input.h"

namespace zp::desktop::test {
namespace {

// Feeds byte strings to TerminalDecoder and compares the events it takes out, written as short
// text, with the text each case expects. The first tests give the bytes directly, whole or in
// pieces; later ones let ReadFrom pull them from SlowLink, whose clock is simulated, so that
// waiting for the rest of a key takes no real time. DoubleClicks is tested apart from the decoder,
// on ready-made events with given times. The last tests build the keyboard through
// DescribeKeyboard from capability lookups instead of the tables written here.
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
    // A name not listed below, such as "none", leaves sequences empty. The tests rely on that to
    // see what the decoder knows without a description.
    TerminalKeyboard keyboard;
    keyboard.charset = charset;
    if (terminal == "xterm") {
        keyboard.sequences = {
            {"\033OA", NamedKey(TerminalKey::Up)},        {"\033OB", NamedKey(TerminalKey::Down)},
            {"\033OH", NamedKey(TerminalKey::Home)},      {"\033OF", NamedKey(TerminalKey::End)},
            {"\033[6~", NamedKey(TerminalKey::PageDown)}, {"\033[21~", NamedKey(TerminalKey::Function, 10)}};
    } else if (terminal == "rxvt-unicode") {
        keyboard.sequences = {
            {"\033[A", NamedKey(TerminalKey::Up)},        {"\033[B", NamedKey(TerminalKey::Down)},
            {"\033[7~", NamedKey(TerminalKey::Home)},     {"\033[8~", NamedKey(TerminalKey::End)},
            {"\033[6~", NamedKey(TerminalKey::PageDown)}, {"\033[21~", NamedKey(TerminalKey::Function, 10)}};
    } else if (terminal == "screen") {
        keyboard.sequences = {
            {"\033OA", NamedKey(TerminalKey::Up)},        {"\033OB", NamedKey(TerminalKey::Down)},
            {"\033[1~", NamedKey(TerminalKey::Home)},     {"\033[4~", NamedKey(TerminalKey::End)},
            {"\033[6~", NamedKey(TerminalKey::PageDown)}, {"\033[21~", NamedKey(TerminalKey::Function, 10)}};
    }
    return keyboard;
}

std::string Describe(const TerminalEvent& event)
{
    using Kind = TerminalEvent::Kind;
    switch (event.kind) {
    case Kind::Character: return "char " + std::to_string(event.character);
    // The character is narrowed to one char, so the expected texts can name Alt only with ASCII
    // characters.
    case Kind::Alt: return "alt " + std::string(1, static_cast<char>(event.character));
    case Kind::Interrupt: return "interrupt";
    case Kind::Suspend: return "suspend";
    case Kind::Key: {
        // Indexed by the value of TerminalKey, so the order here must follow the enumerators. "F"
        // stands last and gets the function number added, as in "F10".
        static const char* const names[] = {"up",      "down",      "pageup", "pagedown", "home",   "end",
                                            "left",    "right",     "return", "enter",    "escape", "tab",
                                            "backtab", "backspace", "delete", "F"};
        std::string name = names[static_cast<int>(event.key)];
        if (event.key == TerminalKey::Function)
            name += std::to_string(event.function);
        return name;
    }
    case Kind::Mouse: {
        // Both tables are indexed by enumerator value too. The row is written before the column,
        // the reverse of the order in which the terminal's reports carry them.
        static const char* const buttons[] = {"left", "right", "wheelup", "wheeldown"};
        static const char* const actions[] = {" press ", " release ", " drag "};
        return std::string(buttons[static_cast<int>(event.button)]) + actions[static_cast<int>(event.action)] +
               std::to_string(event.row) + "," + std::to_string(event.column);
    }
    }
    // Reached by a kind that has no case above, so that it shows up in a failed comparison.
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
    // Take(false) gives the events that are complete and keeps a possible beginning of a longer
    // sequence. Take(true) then says that no more will come, which turns a held Esc into "escape"
    // and a held Esc [ into "alt [". Both results are joined with the same separator, so a case
    // does not depend on which of the two calls gave an event.
    TerminalDecoder decoder(keyboard);
    decoder.Feed(bytes);
    std::string described = DescribeAll(decoder.Take(false));
    const std::string rest = DescribeAll(decoder.Take(true));
    if (!rest.empty())
        described += (described.empty() ? "" : "; ") + rest;
    return described;
}

TEST(TerminalDecoder, EveryReportAndKeyOfOneReadCountsInOrder)
{
    // events is the text DescribeAll gives, with rows and columns counted from 0, while the
    // reports in bytes count them from 1. An empty text means that the bytes are used up without
    // an event.
    struct Case {
        const char* terminal;
        const char* what;
        std::string bytes;
        std::string events;
    };
    // In "\033[<0;11;6M" button 0 is the left one and column 11, row 6 become "5,10". In the
    // classic "\033[M !&" the space is 32, so button 0; "!" is 33, so column 1; "&" is 38, so row
    // 6: "left press 5,0". A classic release, "#" or 35, carries 3 and names no button, so the
    // decoder has to remember which one was pressed; with no press before it there is no event.
    // Adding 32 to a button marks a move, and 64 and 65 are the wheel.
    const Case cases[] = {
        // xterm reports the mouse in its extended form: button;column;row, M or m.
        {"xterm", "quick click", "\033[<0;11;6M\033[<0;11;6m", "left press 5,10; left release 5,10"},
        {"xterm", "right click", "\033[<2;3;4M\033[<2;3;4m", "right press 3,2; right release 3,2"},
        {"xterm", "wheel burst", "\033[<65;5;5M\033[<65;5;5M\033[<65;5;5M\033[<64;5;5M",
         "wheeldown press 4,4; wheeldown press 4,4; wheeldown press 4,4; wheelup press 4,4"},
        {"xterm", "Esc then an arrow", "\033\033OA", "escape; up"},
        {"xterm", "arrows and Return", "\033OB\033OB\r", "down; down; return"},
        {"xterm", "Ctrl+Up", "\033[1;5A", "up"},
        {"xterm", "Home, End, F10", "\033OH\033OF\033[21~", "home; end; F10"},
        {"xterm", "a move while held is a drag", "\033[<32;7;7M\033[<34;8;7M", "left drag 6,6; right drag 6,7"},
        {"xterm", "a move with no button held is no event", "\033[<35;7;7M\033[<0;7;7M", "left press 6,6"},
        {"xterm", "Shift+Tab", "\033[Z", "backtab"},
        // rxvt-unicode and screen send the classic form: Esc [ M and three
        // bytes, each 32 above the button, the column and the row.
        {"rxvt-unicode", "quick click", "\033[M !&\033[M#!&", "left press 5,0; left release 5,0"},
        {"rxvt-unicode", "right click", "\033[M\"*+\033[M#*+", "right press 10,9; right release 10,9"},
        {"rxvt-unicode", "wheel burst", "\033[Ma!!\033[Ma!!\033[M`!!",
         "wheeldown press 0,0; wheeldown press 0,0; wheelup press 0,0"},
        {"rxvt-unicode", "its own numeric form", "\033[32;11;6M\033[35;11;6M", "left press 5,10; left release 5,10"},
        {"rxvt-unicode", "Esc then an arrow", "\033\033[A", "escape; up"},
        {"rxvt-unicode", "a classic drag", "\033[M !!\033[M@\"!\033[M#\"!",
         "left press 0,0; left drag 0,1; left release 0,1"},
        {"rxvt-unicode", "Home, End, F1", "\033[7~\033[8~\033[11~", "home; end; F1"},
        {"rxvt-unicode", "Shift+Up is no event", "\033[a\033[B", "down"},
        {"screen", "quick click", "\033[M ++\033[M#++", "left press 10,10; left release 10,10"},
        {"screen", "a release with no press", "\033[M#++", ""},
        {"screen", "wheel burst", "\033[M`5*\033[M`5*", "wheelup press 9,20; wheelup press 9,20"},
        {"screen", "Esc then an arrow", "\033\033OB", "escape; down"},
        {"screen", "Home, End, Page Down", "\033[1~\033[4~\033[6~", "home; end; pagedown"},
        {"screen", "click between typed letters", "a\033[M !!b", "char 97; left press 0,0; char 98"},
        {"screen", "Ctrl+C among letters", "x\003y", "char 120; interrupt; char 121"},
        {"screen", "Ctrl+Z", "\032", "suspend"},
        {"screen", "Alt+C and Alt+Q", "\033c\033q", "alt c; alt q"},
        {"screen", "Esc, Esc, then an arrow", "\033\033\033[B", "escape; escape; down"},
        {"screen", "Esc before Return is Return", "\033\r", "return"},
        {"screen", "a lone Esc", "\033", "escape"},
        {"screen", "Esc [ cut short", "\033[", "alt ["},
        {"screen", "a typed letter in UTF-8", "\xc3\xa3", "char 227"},
        {"screen", "a stray byte",
         "\xff"
         "a",
         "char 97"},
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
        std::vector<std::string> reads;
        std::string events;
    };
    // The cuts fall inside a number, inside a UTF-8 letter and between Esc and the rest.
    // "\033[<0;1" followed by "1;6M" must give column 11, so the digit 1 cannot be taken as a
    // finished number when the first read ends.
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
            const std::string taken = DescribeAll(decoder.Take(false));
            // Until the last piece is in, the decoder must give nothing and say that it is
            // waiting. An event given early would be a wrong key, such as "escape" for the first
            // byte of an arrow.
            if (i + 1 < c.reads.size()) {
                EXPECT_EQ(taken, "") << "after read " << i;
                EXPECT_TRUE(decoder.Waiting()) << "after read " << i;
            }
            events += taken;
        }
        EXPECT_EQ(events, c.events);
        // After the last piece nothing may be held back, or a caller would go on waiting for a key
        // that has already been delivered.
        EXPECT_FALSE(decoder.Waiting());
    }
}

// Bytes that come at given times, as a slow link delivers them; time
// passes only while the reader waits.
class SlowLink final : public TerminalSource {
public:
    struct Piece {
        int at;  // milliseconds after the first
        std::string bytes;
    };

    // The pieces must be in order of time, because the methods look just at the next one.
    explicit SlowLink(std::vector<Piece> pieces) : pieces_(std::move(pieces)) {}

    bool Read(TerminalDecoder& decoder) override
    {
        // Feeds all pieces due by now, which may be none or several, and does not move the clock.
        // The result is true even then, since this link never fails.
        while (next_ < pieces_.size() && pieces_[next_].at <= now_)
            decoder.Feed(pieces_[next_++].bytes);
        return true;
    }

    // Plays the wait without sleeping. If the next piece is due within the time, the clock jumps
    // to it and the piece is left for Read to feed; otherwise the whole wait passes. With the
    // clock at 0 and a piece at 30, a wait of 40 returns true at 30, while a wait of 20 returns
    // false at 20.
    bool CameWithin(int milliseconds) override
    {
        if (next_ < pieces_.size() && pieces_[next_].at <= now_ + milliseconds) {
            // The piece may have been due before now, and the clock must not run backwards.
            now_ = std::max(now_, pieces_[next_].at);
            return true;
        }
        now_ += milliseconds;
        return false;
    }

    // The event loop sees the terminal readable again when the next piece
    // comes.
    bool WakeForNext()
    {
        // False once all pieces have been fed, which ends the test's loop.
        if (next_ == pieces_.size())
            return false;
        now_ = std::max(now_, pieces_[next_].at);
        return true;
    }

private:
    std::vector<Piece> pieces_;
    // Index of the first piece not yet fed; it only grows, so no piece is fed twice.
    std::size_t next_ = 0;
    int now_ = 0;
};

TEST(TerminalDecoder, TheRestOfAKeyIsWaitedForAndTheNextEscIsTheNextKey)
{
    struct Case {
        const char* what;
        std::vector<SlowLink::Piece> pieces;
        std::string events;
    };
    // Pieces 30 or 40 ms apart have to join into one key, and pieces 500 ms apart have to be two.
    // A second Esc settles the first without joining it: "\033" and then "\033OB" is Escape and
    // Down, not one longer sequence.
    const Case cases[] = {
        {"an arrow split over a slow link", {{0, "\033"}, {30, "[B"}}, "down"},
        {"an arrow in three pieces", {{0, "\033"}, {30, "O"}, {60, "A"}}, "up"},
        {"a mouse report split over a slow link", {{0, "\033[<0;1"}, {40, "1;6M"}}, "left press 5,10"},
        {"a UTF-8 letter split over a slow link", {{0, "\xc3"}, {30, "\xa3"}}, "char 227"},
        {"Alt+C split over a slow link", {{0, "\033"}, {30, "c"}}, "alt c"},
        {"Esc, then Down soon after", {{0, "\033"}, {30, "\033OB"}}, "escape; down"},
        {"Esc, then Esc soon after", {{0, "\033"}, {30, "\033"}}, "escape; escape"},
        {"Esc on its own", {{0, "\033"}}, "escape"},
        {"Esc, then a letter long after", {{0, "\033"}, {500, "c"}}, "escape; char 99"},
        {"a sequence cut short for good", {{0, "\033["}, {500, "B"}}, "alt [; char 66"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SlowLink link(c.pieces);
        TerminalDecoder decoder(Keyboard("xterm"));
        std::vector<TerminalEvent> events;
        // Collects the events of all batches, so a case does not depend on how they are grouped.
        // Returning true tells ReadFrom that the screen is still there.
        const auto deliver = [&events](const std::vector<TerminalEvent>& taken) {
            events.insert(events.end(), taken.begin(), taken.end());
            return true;
        };
        // The first pass reads what is there at time 0; each further pass stands for the event
        // loop waking up again. ReadFrom must settle a started key by itself before it returns, so
        // nothing may be waiting between passes.
        do {
            EXPECT_TRUE(decoder.ReadFrom(link, deliver));
            EXPECT_FALSE(decoder.Waiting());
        } while (link.WakeForNext());
        EXPECT_EQ(DescribeAll(events), c.events);
    }
}

// A reader whose screen has gone stops at once, whatever is still to come.
TEST(TerminalDecoder, ReadingStopsWhenTheScreenGoes)
{
    // The "a" is complete and goes out as the first batch, while the Esc could still become Alt+C
    // with the "c" at 30 ms.
    SlowLink link({{0, "a\033"}, {30, "c"}});
    TerminalDecoder decoder(Keyboard("xterm"));
    int batches = 0;
    // The callback returns false on its first call, since 1 < 1 does not hold, and must not be
    // called again. ReadFrom still returns true, so its result does not tell that the screen has
    // gone.
    EXPECT_TRUE(decoder.ReadFrom(link, [&batches](const std::vector<TerminalEvent>&) { return ++batches < 1; }));
    EXPECT_EQ(batches, 1);
}

TerminalEvent Click(MouseButton button, MouseAction action, int row, int column)
{
    // secondClick keeps its default, so a set mark in the tests below comes from DoubleClicks.
    TerminalEvent event;
    event.kind = TerminalEvent::Kind::Mouse;
    event.button = button;
    event.action = action;
    event.row = row;
    event.column = column;
    return event;
}

TEST(DoubleClicks, TheSecondPressOnTheSameCellSoonAfterMakesOne)
{
    using Ms = std::chrono::milliseconds;
    const MouseButton left = MouseButton::Left;
    const MouseAction press = MouseAction::Press;
    const MouseAction release = MouseAction::Release;
    struct Step {
        int at;  // milliseconds
        TerminalEvent event;
        bool second;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
    };
    // A press 20 ms after the first counts as second and one 401 ms after it does not. A press
    // that completed a pair cannot begin another: of four quick presses, the second and the fourth
    // are marked. Releases, drags and keys in between neither get the mark nor break the pair.
    const Case cases[] = {
        {"a quick double click",
         {{0, Click(left, press, 3, 4), false},
          {10, Click(left, release, 3, 4), false},
          {20, Click(left, press, 3, 4), true}}},
        {"two clicks too far apart in time",
         {{0, Click(left, press, 3, 4), false}, {401, Click(left, press, 3, 4), false}}},
        {"two clicks on different cells",
         {{0, Click(left, press, 3, 4), false}, {10, Click(left, press, 3, 5), false}}},
        {"two buttons", {{0, Click(left, press, 3, 4), false}, {10, Click(MouseButton::Right, press, 3, 4), false}}},
        {"a third press starts afresh",
         {{0, Click(left, press, 3, 4), false},
          {10, Click(left, press, 3, 4), true},
          {20, Click(left, press, 3, 4), false},
          {30, Click(left, press, 3, 4), true}}},
        {"a drag and a key leave it be",
         {{0, Click(left, press, 3, 4), false},
          {5, Click(left, MouseAction::Drag, 3, 4), false},
          {6, NamedKey(TerminalKey::Down), false},
          {10, Click(left, press, 3, 4), true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DoubleClicks clicks;
        // This is the clock's epoch, so the first press comes at time zero and must still not be
        // taken for a second one.
        const DoubleClicks::Clock::time_point start{};
        for (const Step& step : c.steps) {
            // A copy, because Mark writes secondClick into the event and the steps are const.
            TerminalEvent event = step.event;
            clicks.Mark(event, start + Ms(step.at));
            EXPECT_EQ(event.secondClick, step.second) << "at " << step.at << " ms";
        }
    }
}

// A description as the terminal database gives it, by capability name.
std::string Vt52Capability(const char* name)
{
    // As a std::string, so that == compares the text and not the pointers.
    const std::string wanted = name;
    if (wanted == "kcuu1")
        return "\033A";
    if (wanted == "kcud1")
        return "\033B";
    if (wanted == "kbs")
        return "\b";
    // An empty string says that the terminal has no such key.
    return {};
}

TEST(TerminalDecoder, TheDescriptionComesBeforeTheCommonSequences)
{
    // Esc A and Esc B are described here as arrows and must be looked up before the general rule
    // that Esc and a letter is Alt. Esc C is not described, so it stays "alt C".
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
        bool metaKey;
        std::string bytes;
        std::string events;
    };
    // The meta key adds 0x80 to the character: 0x63, "c", becomes 0xE3, 0x71, "q", becomes 0xF1,
    // and 0x3F, "?", becomes 0xBF. In UTF-8 a lone 0xE3 is the start of a letter whose rest never
    // comes, and it gives no event.
    const Case cases[] = {
        {"Alt+C from a meta key", TerminalCharset::Ascii, true, "\xe3", "alt c"},
        {"Alt+Q then Alt+?", TerminalCharset::Ascii, true, "\xf1\xbf", "alt q; alt ?"},
        {"no meta key", TerminalCharset::Ascii, false, "\xe3", ""},
        {"a letter typed in UTF-8", TerminalCharset::Utf8, true, "\xc3\xa3", "char 227"},
        {"the lone byte in UTF-8", TerminalCharset::Utf8, true, "\xe3", ""},
        {"Esc before a letter is Alt everywhere", TerminalCharset::Utf8, false, "\033c", "alt c"},
    };
    // A description without a single key, so the charset and the meta flag alone decide these
    // cases.
    const auto none = [](const char*) { return std::string(); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Decode(DescribeKeyboard(none, c.metaKey, c.charset), c.bytes), c.events);
    }
}

}  // namespace
}  // namespace zp::desktop::test
