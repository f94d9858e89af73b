/*
 * Turns scenario text into a Scenario one line at a time: SplitWords cuts a line into words,
 * ParseDirective picks the handler by the first word, and the handler writes its result into the
 * ParseState that lives across lines. Wake lines go a step further and are cut at each ';' into
 * events. Helpers report bad input by throwing through Fail, so they return only valid values, and
 * ParseScenario catches the error and adds the line number. The first error ends the parse and the
 * half-filled scenario is dropped, so a handler may change the state before it has checked
 * everything.
 */
#include "scenario.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <stdexcept>
#include <type_traits>

#include "platform/intuition.h"

namespace zp::sim {
namespace {

// Keeps whether the word was quoted beside its text, because the parser treats "onward", "any" or
// "#3" in quotes as plain text and the bare forms as syntax.
struct Word {
    std::string text;
    bool quoted = false;
    bool separator = false;  // an unquoted ';' between the events of a wake line
};

// Thrown inside the parser only; ParseScenario turns it into its result.
struct ScenarioError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const std::string& message) { throw ScenarioError(message); }

// The carriage return counts as a blank, so text with CRLF line ends parses like text with plain
// newlines.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// A count is '#' followed by nothing but digits: "#12" is one, while "#" alone and "#12th" are
// not. SplitWords relies on this to tell counts from comments.
bool IsCount(std::string_view word) {
    return word.size() > 1 && word[0] == '#' && word.find_first_not_of("0123456789", 1) == std::string_view::npos;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads a quoted word starting after its opening quote; returns the
// position after the closing quote.
std::size_t ReadQuoted(std::string_view line, std::size_t pos, std::string& out) {
    while (pos < line.size()) {
        char c = line[pos++];
        if (c == '"') return pos;
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash as the last character leaves the loop and is reported as an unterminated
        // quote, not as an unknown escape.
        if (pos >= line.size()) break;
        char e = line[pos++];
        switch (e) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case '\\': out += '\\'; break;
            case '"': out += '"'; break;
            case 'x': {
                // The digits are looked at before pos moves, and a position past the end yields
                // -1, so a line cut off after \x fails without reading beyond it. With both digits
                // present, \x41 gives 4 * 16 + 1 = 65, the letter A.
                int hi = pos < line.size() ? HexDigit(line[pos]) : -1;
                int lo = pos + 1 < line.size() ? HexDigit(line[pos + 1]) : -1;
                if (hi < 0 || lo < 0) Fail("\\x needs two hexadecimal digits");
                out += static_cast<char>(hi * 16 + lo);
                pos += 2;
                break;
            }
            default: Fail(std::string("unknown escape \\") + e);
        }
    }
    Fail("unterminated quote");
}

// A bare word ends at a blank, a ';' or a quote, so "close;iconify" gives three words without any
// spaces. A quoted word may be empty and may hold ';' and '#' as ordinary characters. A line with
// only blanks or a comment gives an empty list.
std::vector<Word> SplitWords(std::string_view line) {
    std::vector<Word> words;
    std::size_t pos = 0;
    while (pos < line.size()) {
        if (IsBlank(line[pos])) {
            ++pos;
            continue;
        }
        if (line[pos] == '"') {
            Word word;
            word.quoted = true;
            pos = ReadQuoted(line, pos + 1, word.text);
            words.push_back(std::move(word));
            continue;
        }
        // Only a wake line gives the separator a meaning; elsewhere it arrives as a word of its
        // own and counts towards the number of arguments.
        if (line[pos] == ';') {
            Word separator;
            separator.text = ";";
            separator.separator = true;
            words.push_back(std::move(separator));
            ++pos;
            continue;
        }
        std::size_t end = pos;
        while (end < line.size() && !IsBlank(line[end]) && line[end] != ';' && line[end] != '"') ++end;
        std::string_view text = line.substr(pos, end - pos);
        // Bare text is never empty here, since blanks, quotes and ';' were handled above, so
        // text[0] exists. A '#' inside a word, as in "a#b", does not start a comment, and a remark
        // that opens with a count, such as "#1 first", is read as words.
        if (text[0] == '#' && !IsCount(text)) break;  // a comment runs to the end of the line
        Word word;
        word.text = text;
        words.push_back(std::move(word));
        pos = end;
    }
    return words;
}

// Reads the sign and the 0x prefix by hand and the digits as an unsigned magnitude, then checks
// that against the range of T, so a value that does not fit is an error and is never cut down. For
// a 16-bit unsigned T, "0xFFFF" gives 65535 and "65536" fails.
template <typename T>
T Number(std::string_view text, const char* what) {
    std::string_view s = text;
    bool negative = !s.empty() && s[0] == '-';
    if (negative) s.remove_prefix(1);
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    unsigned long long magnitude = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
    // The whole text must be used up, so "12a", a lone "0x" and a second minus sign are all
    // refused, as is a magnitude too large for unsigned long long.
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        Fail(std::string(what) + " must be a number, not \"" + std::string(text) + "\"");
    if (negative) {
        // An unsigned T takes no minus sign at all, so even "-0" is out of range for it.
        if constexpr (std::is_signed_v<T>) {
            // The negative side reaches one further than the positive: for a 32-bit T the limit is
            // 2147483647 + 1, so -2147483648 is accepted and -2147483649 is not.
            if (magnitude <= static_cast<unsigned long long>(std::numeric_limits<T>::max()) + 1)
                return static_cast<T>(-static_cast<long long>(magnitude));
        }
        Fail(std::string(what) + " is out of range: " + std::string(text));
    }
    if (magnitude > static_cast<unsigned long long>(std::numeric_limits<T>::max()))
        Fail(std::string(what) + " is out of range: " + std::string(text));
    return static_cast<T>(magnitude);
}

template <typename T>
T Number(const Word& word, const char* what) {
    return Number<T>(std::string_view(word.text), what);
}

// The limits include the directive or event name itself, so 2, 2 means exactly one argument.
void ExpectCount(const std::vector<Word>& words, std::size_t least, std::size_t most, const char* usage) {
    if (words.size() < least || words.size() > most) Fail(std::string("usage: ") + usage);
}

// Rebuilds a line from its words for the journal, with one space between words whatever blanks
// stood there, and puts back the quotes that SplitWords took off.
std::string Joined(const std::vector<Word>& words) {
    std::string text;
    for (const Word& word : words) {
        if (!text.empty()) text += ' ';
        text += word.quoted ? '"' + word.text + '"' : word.text;
    }
    return text;
}

// Accepts either a ready-made menu code, or MENU.ITEM, which is packed with NOSUB as its sub-item.
// "1.2" means menu 1, item 2, both counted from 0. NOMENU and NOITEM are Intuition's values for no
// choice, so the range check stops just below them.
UWORD MenuPick(const Word& word) {
    std::size_t dot = word.text.find('.');
    if (dot == std::string::npos) return Number<UWORD>(word, "a menu number");
    auto m = Number<unsigned>(std::string_view(word.text).substr(0, dot), "a menu");
    auto i = Number<unsigned>(std::string_view(word.text).substr(dot + 1), "an item");
    if (m >= NOMENU || i >= NOITEM) Fail("menu " + word.text + " is out of range (menus 0-30, items 0-62)");
    return FULLMENUNUM(m, i, NOSUB);
}

// After the index come key and value pairs in either order, each key at most once; a repeated key
// falls through to the usage error. "select 3 node 5" reports index 3 but hands over the node at
// position 5, while "select 3" keeps the default choice, the entry at the index.
SelectEvent ParseSelect(const std::vector<Word>& words) {
    const char* usage = "select INDEX [node N|node none|node textless] [event normal|event doubleclick|event N]";
    if (words.size() < 2) Fail(std::string("usage: ") + usage);
    SelectEvent select;
    select.index = Number<LONG>(words[1], "the selected index");
    bool nodeGiven = false;
    bool eventGiven = false;
    for (std::size_t i = 2; i < words.size(); i += 2) {
        // A key without its value must fail here, before words[i + 1] is read.
        if (i + 1 >= words.size()) Fail(std::string("usage: ") + usage);
        const std::string& key = words[i].text;
        const Word& value = words[i + 1];
        if (key == "node" && !nodeGiven) {
            nodeGiven = true;
            if (value.text == "none") {
                select.node = SelectEvent::NodeChoice::None;
            } else if (value.text == "textless") {
                select.node = SelectEvent::NodeChoice::Textless;
            } else {
                select.node = SelectEvent::NodeChoice::AtPosition;
                select.position = Number<long>(value, "a node position");
            }
        } else if (key == "event" && !eventGiven) {
            eventGiven = true;
            if (value.text == "normal")
                select.relEvent = LBRE_NORMAL;
            else if (value.text == "doubleclick")
                select.relEvent = LBRE_DOUBLECLICK;
            else
                select.relEvent = Number<ULONG>(value, "a release event");
        } else {
            Fail(std::string("usage: ") + usage);
        }
    }
    return select;
}

std::string NameArgument(const std::vector<Word>& words, const char* usage) {
    ExpectCount(words, 2, 2, usage);
    return words[1].text;
}

// Needs at least one word, which ParseWake ensures by refusing empty events. Each event checks its
// own argument count, so surplus words are an error and not ignored.
EventAction ParseEventAction(const std::vector<Word>& words) {
    const std::string& name = words[0].text;
    if (name == "select") return ParseSelect(words);
    if (name == "gadget") {
        ExpectCount(words, 2, 2, "gadget ID");
        return GadgetEvent{Number<UWORD>(words[1], "a gadget ID")};
    }
    if (name == "rawkey") {
        ExpectCount(words, 2, 2, "rawkey CODE");
        return RawKeyEvent{Number<UWORD>(words[1], "a key code")};
    }
    if (name == "close") {
        ExpectCount(words, 1, 1, "close");
        return CloseEvent{};
    }
    if (name == "iconify") {
        ExpectCount(words, 1, 1, "iconify");
        return IconifyEvent{};
    }
    if (name == "uniconify") {
        ExpectCount(words, 1, 1, "uniconify");
        return UniconifyEvent{};
    }
    if (name == "menu") {
        // SIZE_MAX leaves the number of picks open; several picks on one line become the codes of
        // a single menu event, in the order written.
        ExpectCount(words, 2, SIZE_MAX, "menu PICK ... | menu none");
        MenuEvent menu;
        // "none" stands only on its own and leaves codes empty. Mixed with picks it reaches
        // MenuPick, which refuses it as a number.
        if (words.size() == 2 && words[1].text == "none") return menu;
        for (std::size_t i = 1; i < words.size(); ++i) menu.codes.push_back(MenuPick(words[i]));
        return menu;
    }
    if (name == "dock") {
        ExpectCount(words, 2, 2, "dock TYPE");
        return DockEvent{Number<ULONG>(words[1], "a dock message type")};
    }
    if (name == "about-close") {
        ExpectCount(words, 1, 1, "about-close");
        return AboutCloseEvent{};
    }
    if (name == "screen-close") return ScreenCloseEvent{NameArgument(words, "screen-close NAME")};
    if (name == "screen-front") return ScreenFrontEvent{NameArgument(words, "screen-front NAME")};
    Fail("unknown event \"" + name + "\"");
}

// Collects words until a separator and turns each group into one event, so "wake close; iconify"
// gives a single wake with two events. The line number is kept in the wake.
Wake ParseWake(const std::vector<Word>& words, std::size_t lineNumber) {
    Wake wake;
    wake.line = lineNumber;
    std::vector<Word> current;
    auto finish = [&] {
        if (current.empty()) Fail("a wake line needs an event before and after each ';'");
        wake.events.push_back(Event{ParseEventAction(current), Joined(current)});
        current.clear();
    };
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (words[i].separator)
            finish();
        else
            current.push_back(words[i]);
    }
    // The last event has no ';' after it and is closed here. This call also refuses a bare "wake"
    // and a line that ends in ';', as both leave current empty.
    finish();
    return wake;
}

// Searches the names that AcquisitionName gives, so there is no second table to keep in step. The
// loop relies on the enumerators from Library to ItemAddress having consecutive values; a kind
// placed outside that span would not be found.
std::optional<Acquisition> AcquisitionNamed(std::string_view name) {
    for (int i = static_cast<int>(Acquisition::Library); i <= static_cast<int>(Acquisition::ItemAddress); ++i) {
        auto what = static_cast<Acquisition>(i);
        if (name == AcquisitionName(what)) return what;
    }
    return std::nullopt;
}

// Takes "onward" off the end first, then reads the optional detail and count from the front. For
// five words, KIND DETAIL #2 onward, end drops to 4, the detail moves next to 3, the count moves
// it to 4, and next meets end. Without a count the ordinal stays at 1, the first match.
PlannedFault ParseFault(const std::vector<Word>& words) {
    const char* usage = "fail KIND [DETAIL] [#N] [onward] | fail any #N [onward]";
    ExpectCount(words, 2, 5, usage);
    PlannedFault fault;
    fault.text = Joined(words);
    std::size_t end = words.size();
    if (end > 2 && !words[end - 1].quoted && words[end - 1].text == "onward") {
        fault.onward = true;
        --end;
    }
    std::size_t next = 2;
    if (words[1].text == "any" && !words[1].quoted) {
        fault.any = true;
    } else {
        auto kind = AcquisitionNamed(words[1].text);
        if (!kind) Fail("unknown kind of acquisition \"" + words[1].text + "\"");
        fault.kind = *kind;
        // A bare "#3" is taken as the count and a quoted one as the detail, so a detail that looks
        // like a count has to be quoted.
        if (next < end && (words[next].quoted || !IsCount(words[next].text))) {
            if (!words[next].quoted && words[next].text == "onward")
                Fail("onward comes last; quote a DETAIL \"onward\"");
            fault.detail = words[next++].text;
        }
    }
    if (next < end) {
        if (words[next].quoted || !IsCount(words[next].text)) Fail(std::string("usage: ") + usage);
        fault.ordinal = Number<unsigned long>(std::string_view(words[next].text).substr(1), "a count");
        ++next;
    } else if (fault.any) {
        Fail("fail any needs a count: fail any #N");
    }
    // Words left over at this point were in the wrong order or too many.
    if (next != end) Fail(std::string("usage: ") + usage);
    if (fault.ordinal == 0) Fail("counts start at #1");
    return fault;
}

// A size written WIDTHxHEIGHT, each at least 1.
std::optional<std::pair<long, long>> ScreenSize(const std::string& text) {
    const std::size_t cross = text.find('x');
    if (cross == std::string::npos || cross == 0 || cross + 1 == text.size()) return std::nullopt;
    const std::string width = text.substr(0, cross);
    const std::string height = text.substr(cross + 1);
    const auto digits = [](const std::string& part) {
        // Six digits at most keep the value at or below 999999, so std::stol can neither overflow
        // nor meet a character it rejects.
        return part.size() <= 6 && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(width) || !digits(height)) return std::nullopt;
    const long w = std::stol(width);
    const long h = std::stol(height);
    if (w < 1 || h < 1) return std::nullopt;
    return std::pair<long, long>{w, h};
}

// The two flags belong to the whole scenario, not to one line. The first screen directive replaces
// the default list and later ones append to it. Names must be unique because sizes are stored by
// name.
void AddScreen(Scenario& scenario, const std::vector<Word>& words, bool& screensNamed, bool& frontNamed) {
    constexpr const char* usage = "screen NAME [front] [WIDTHxHEIGHT]";
    ExpectCount(words, 2, 4, usage);
    if (!screensNamed) scenario.screens.clear();
    screensNamed = true;
    for (const std::string& name : scenario.screens)
        if (name == words[1].text) Fail("screen \"" + name + "\" is named twice");
    scenario.screens.push_back(words[1].text);
    bool sized = false;
    for (std::size_t i = 2; i < words.size(); ++i) {
        if (words[i].text == "front" && !frontNamed) {
            frontNamed = true;
            // The screen was just appended, so its index is the size minus one: "front" on the
            // second screen line gives 1. If no line says front, the index stays 0, the first
            // screen.
            scenario.frontScreen = scenario.screens.size() - 1;
        } else if (words[i].text == "front") {
            Fail("only one screen can be in front");
        } else if (const auto size = ScreenSize(words[i].text); size && !sized) {
            sized = true;
            scenario.screenSizes[words[1].text] = *size;
        } else {
            Fail(std::string("usage: ") + usage);
        }
    }
}

void AddMissing(Scenario& scenario, const std::vector<Word>& words) {
    ExpectCount(words, 3, 3, "missing library|interface|class NAME");
    const std::string& what = words[1].text;
    if (what == "library")
        scenario.missingLibraries.insert(words[2].text);
    else if (what == "interface")
        scenario.missingInterfaces.insert(words[2].text);
    else if (what == "class")
        scenario.missingClasses.insert(words[2].text);
    else
        Fail("usage: missing library|interface|class NAME");
}

// The bare directive gives a catalog without texts, which is not the same as having no catalog. A
// repeated ID keeps the last text.
void AddCatalog(Scenario& scenario, const std::vector<Word>& words) {
    scenario.hasCatalog = true;
    if (words.size() == 1) return;
    ExpectCount(words, 3, 3, "catalog [ID TEXT] (quote a text that has spaces)");
    scenario.catalogTexts[Number<long>(words[1], "a text id")] = words[2].text;
}

// Facts needed only while reading, kept apart so that they do not end up in the Scenario.
struct ParseState {
    Scenario scenario;
    bool screensNamed = false;
    bool frontNamed = false;
};

// Expects a non-empty list, which ParseScenario checks. Directives that set one value overwrite an
// earlier one, while queued, fail and wake add to their lists in the order written.
void ParseDirective(ParseState& state, const std::vector<Word>& words, std::size_t lineNumber) {
    Scenario& scenario = state.scenario;
    const std::string& directive = words[0].text;
    if (words[0].quoted || words[0].separator) Fail("a line begins with a directive");
    if (directive == "journal") {
        scenario.journalPath = NameArgument(words, "journal PATH");
    } else if (directive == "screen") {
        AddScreen(scenario, words, state.screensNamed, state.frontNamed);
    } else if (directive == "library") {
        ExpectCount(words, 3, 3, "library NAME VERSION");
        scenario.libraryVersions[words[1].text] = Number<unsigned>(words[2], "a version");
    } else if (directive == "missing") {
        AddMissing(scenario, words);
    } else if (directive == "catalog") {
        AddCatalog(scenario, words);
    } else if (directive == "appid") {
        ExpectCount(words, 2, 2, "appid N");
        scenario.appID = Number<std::uint32_t>(words[1], "an application identifier");
        if (scenario.appID == 0) Fail("appid 0 is a refused registration; write fail register");
    } else if (directive == "registration") {
        if (words.size() != 2 || words[1].text != "without-port") Fail("usage: registration without-port");
        scenario.registrationHasPort = false;
    } else if (directive == "queued") {
        if (words.size() != 3 || words[1].text != "dock") Fail("usage: queued dock TYPE");
        scenario.queuedDock.push_back(Number<ULONG>(words[2], "a dock message type"));
    } else if (directive == "fail") {
        scenario.faults.push_back(ParseFault(words));
    } else if (directive == "wake") {
        scenario.timeline.push_back(ParseWake(words, lineNumber));
    } else {
        Fail("unknown directive \"" + directive + "\"");
    }
}

}  // namespace

// Lines are numbered from 1, and blank and comment lines count too, so the number in an error
// matches an editor's. Empty text is valid and gives the default scenario with an empty timeline.
ParseResult ParseScenario(std::string_view text) {
    ParseState state;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline leaves nothing to read, which ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        try {
            std::vector<Word> words = SplitWords(line);
            if (!words.empty()) ParseDirective(state, words, lineNumber);
        } catch (const ScenarioError& error) {
            return ParseResult{std::nullopt, "line " + std::to_string(lineNumber) + ": " + error.what()};
        }
    }
    return ParseResult{std::move(state.scenario), {}};
}

}  // namespace zp::sim
