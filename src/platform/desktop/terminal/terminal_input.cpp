#include "terminal_input.h"

#define NCURSES_NOMACROS
#include <ncursesw/curses.h>

#include "platform/system/utf8_decoder.h"

namespace zp::desktop {

namespace {

constexpr char escape = '\x1B';
constexpr char ctrlC = '\x03';
constexpr char ctrlZ = '\x1A';

TerminalEvent Key(TerminalKey key)
{
    TerminalEvent event;
    event.kind = TerminalEvent::Kind::Key;
    event.key = key;
    return event;
}

TerminalEvent Function(int number)
{
    TerminalEvent event = Key(TerminalKey::Function);
    event.function = number;
    return event;
}

TerminalEvent CharacterEvent(TerminalEvent::Kind kind, char32_t character)
{
    TerminalEvent event;
    event.kind = kind;
    event.character = character;
    return event;
}

bool Printable(char32_t character)
{
    return character >= 0x20 && character != 0x7F && (character < 0x80 || character >= 0xA0);
}

std::optional<TerminalEvent> Control(char byte)
{
    switch (byte) {
    case ctrlC: return TerminalEvent{TerminalEvent::Kind::Interrupt};
    case ctrlZ: return TerminalEvent{TerminalEvent::Kind::Suspend};
    case '\r':
    case '\n': return Key(TerminalKey::Return);
    case '\t': return Key(TerminalKey::Tab);
    case '\x08':
    case '\x7F': return Key(TerminalKey::Backspace);
    default: return std::nullopt;
    }
}

// The key of a control sequence ending in '~', by its first number.
std::optional<TerminalEvent> TildeKey(int number)
{
    switch (number) {
    case 1:
    case 7: return Key(TerminalKey::Home);
    case 4:
    case 8: return Key(TerminalKey::End);
    case 3: return Key(TerminalKey::Delete);
    case 5: return Key(TerminalKey::PageUp);
    case 6: return Key(TerminalKey::PageDown);
    default: break;
    }
    if (number >= 11 && number <= 15)
        return Function(number - 10);
    if (number >= 17 && number <= 21)
        return Function(number - 11);
    if (number == 23 || number == 24)
        return Function(number - 12);
    return std::nullopt;
}

// The key of a sequence's final letter (after Esc [ or Esc O).
std::optional<TerminalEvent> LetterKey(char letter)
{
    switch (letter) {
    case 'A': return Key(TerminalKey::Up);
    case 'B': return Key(TerminalKey::Down);
    case 'C': return Key(TerminalKey::Right);
    case 'D': return Key(TerminalKey::Left);
    case 'H': return Key(TerminalKey::Home);
    case 'F': return Key(TerminalKey::End);
    case 'Z': return Key(TerminalKey::BackTab);
    default: return std::nullopt;
    }
}

// The numbers of a control sequence's parameters ("1;5" is 1 and 5); an
// empty one is 0.
std::vector<int> Numbers(std::string_view parameters)
{
    std::vector<int> numbers{0};
    for (char c : parameters) {
        if (c == ';')
            numbers.push_back(0);
        else if (c >= '0' && c <= '9' && numbers.back() < 100000)
            numbers.back() = numbers.back() * 10 + (c - '0');
    }
    return numbers;
}

}  // namespace

TerminalKeyboard DescribeKeyboard(const std::function<std::string(const char*)>& capability, bool metaKey,
                                  TerminalCharset charset)
{
    const std::pair<const char*, TerminalEvent> named[] = {
        {"kcuu1", Key(TerminalKey::Up)},
        {"kcud1", Key(TerminalKey::Down)},
        {"kcub1", Key(TerminalKey::Left)},
        {"kcuf1", Key(TerminalKey::Right)},
        {"kppage", Key(TerminalKey::PageUp)},
        {"knpage", Key(TerminalKey::PageDown)},
        {"khome", Key(TerminalKey::Home)},
        {"ka1", Key(TerminalKey::Home)},
        {"kend", Key(TerminalKey::End)},
        {"kc1", Key(TerminalKey::End)},
        {"kent", Key(TerminalKey::Enter)},
        {"kdch1", Key(TerminalKey::Delete)},
        {"kcbt", Key(TerminalKey::BackTab)},
        {"kf1", Function(1)},
        {"kf2", Function(2)},
        {"kf3", Function(3)},
        {"kf4", Function(4)},
        {"kf5", Function(5)},
        {"kf6", Function(6)},
        {"kf7", Function(7)},
        {"kf8", Function(8)},
        {"kf9", Function(9)},
        {"kf10", Function(10)},
        {"kf11", Function(11)},
        {"kf12", Function(12)},
    };
    TerminalKeyboard keyboard;
    keyboard.charset = charset;
    for (const auto& [name, event] : named) {
        const std::string sequence = capability(name);
        // Only sequences that start with Esc; a single byte is a character.
        if (sequence.size() > 1 && sequence[0] == escape)
            keyboard.sequences.emplace_back(sequence, event);
    }
    keyboard.eightBitMeta = metaKey && charset == TerminalCharset::Ascii;
    return keyboard;
}

bool EnableTerminalMouse()
{
    // Curses only switches the reports on and off; they are decoded here.
    return mousemask(BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON3_PRESSED | BUTTON3_RELEASED | BUTTON4_PRESSED |
                         BUTTON5_PRESSED,
                     nullptr) != 0;
}

void DoubleClicks::Mark(TerminalEvent& event, Clock::time_point now)
{
    if (event.kind != TerminalEvent::Kind::Mouse || event.action != MouseAction::Press)
        return;
    event.secondClick = first_ && first_->button == event.button && first_->row == event.row &&
                        first_->column == event.column && now - at_ <= interval;
    if (event.secondClick) {
        first_.reset();
        return;
    }
    first_ = event;
    at_ = now;
}

TerminalDecoder::TerminalDecoder(TerminalKeyboard keyboard) : keyboard_(std::move(keyboard))
{
}

void TerminalDecoder::Feed(std::string_view bytes)
{
    pending_.append(bytes);
}

std::vector<TerminalEvent> TerminalDecoder::Take(bool all)
{
    std::vector<TerminalEvent> events;
    std::size_t at = 0;
    while (at < pending_.size()) {
        const Step step = Next(std::string_view(pending_).substr(at), all);
        if (step.outcome == Outcome::Incomplete)
            break;
        if (step.outcome == Outcome::Event)
            events.push_back(step.event);
        at += step.length;
    }
    pending_.erase(0, at);
    return events;
}

bool TerminalDecoder::ReadFrom(TerminalSource& source,
                               const std::function<bool(const std::vector<TerminalEvent>&)>& deliver)
{
    if (!source.Read(*this))
        return false;
    if (!deliver(Take(false)))
        return true;
    while (Waiting()) {
        const bool more = source.CameWithin(sequenceWaitMs) && source.Read(*this);
        if (!deliver(Take(!more)))
            return true;
    }
    return true;
}

TerminalDecoder::Step TerminalDecoder::Next(std::string_view bytes, bool all)
{
    if (bytes[0] == escape)
        return AfterEscape(bytes, all);
    const unsigned char byte = static_cast<unsigned char>(bytes[0]);
    if (byte < 0x80) {
        if (const std::optional<TerminalEvent> control = Control(bytes[0]))
            return {Outcome::Event, 1, *control};
        if (Printable(byte))
            return {Outcome::Event, 1, CharacterEvent(TerminalEvent::Kind::Character, byte)};
        return {Outcome::Nothing, 1, {}};
    }
    return Character(bytes, all);
}

// Esc starts a key's sequence or a mouse report; before a character it
// is Alt with that character, as terminals send Alt; on its own it is the
// Esc key. Alt with a control is that control. Before another Esc it is
// the Esc key too: the next Esc starts the next key, whose own sequence
// (an arrow's) begins with it.
TerminalDecoder::Step TerminalDecoder::AfterEscape(std::string_view bytes, bool all)
{
    const Step sequence = Sequence(bytes, all);
    if (sequence.outcome != Outcome::NoMatch)
        return sequence;
    const Step lone{Outcome::Event, 1, Key(TerminalKey::Escape)};
    if (bytes.size() == 1)
        return all ? lone : Step{Outcome::Incomplete, 0, {}};
    const std::string_view rest = bytes.substr(1);
    if (rest[0] == escape)
        return lone;
    const Step next = Next(rest, all);
    if (next.outcome == Outcome::Incomplete)
        return next;
    Step step{next.outcome, next.length + 1, next.event};
    if (step.outcome == Outcome::Event && step.event.kind == TerminalEvent::Kind::Character)
        step.event.kind = TerminalEvent::Kind::Alt;
    return step;
}

// A sequence that starts with Esc: one the terminal's description names,
// or one every common terminal sends.
TerminalDecoder::Step TerminalDecoder::Sequence(std::string_view bytes, bool all)
{
    bool longer = false;
    const Step described = Described(bytes, longer);
    if (described.outcome == Outcome::Event)
        return described;
    if (longer && !all)
        return {Outcome::Incomplete, 0, {}};
    if (bytes.size() < 2)
        return {Outcome::NoMatch, 0, {}};
    Step step;
    if (bytes[1] == '[')
        step = ControlSequence(bytes);
    else if (bytes[1] == 'O')
        step = ShiftedSequence(bytes);
    if (step.outcome == Outcome::Incomplete && all)
        return {Outcome::NoMatch, 0, {}};
    return step;
}

// The longest of the described sequences the bytes start with; `longer`
// tells that the bytes are the start of a longer one.
TerminalDecoder::Step TerminalDecoder::Described(std::string_view bytes, bool& longer)
{
    Step found;
    for (const auto& [sequence, event] : keyboard_.sequences) {
        if (bytes.substr(0, sequence.size()) == sequence) {
            if (sequence.size() > found.length)
                found = {Outcome::Event, sequence.size(), event};
        } else if (sequence.size() > bytes.size() && std::string_view(sequence).substr(0, bytes.size()) == bytes) {
            longer = true;
        }
    }
    return found;
}

// Esc [, parameters, intermediates and a final byte; or, with nothing
// between Esc [ and M, a classic mouse report of three more bytes.
TerminalDecoder::Step TerminalDecoder::ControlSequence(std::string_view bytes)
{
    if (bytes.size() < 3)
        return {Outcome::Incomplete, 0, {}};
    if (bytes[2] == 'M')
        return ClassicMouse(bytes);
    // The text console's F1 to F5: Esc [ [ and a letter.
    if (bytes[2] == '[') {
        if (bytes.size() < 4)
            return {Outcome::Incomplete, 0, {}};
        if (bytes[3] >= 'A' && bytes[3] <= 'E')
            return {Outcome::Event, 4, Function(bytes[3] - 'A' + 1)};
        return {Outcome::Nothing, 4, {}};
    }
    std::size_t at = 2;
    while (at < bytes.size() && bytes[at] >= 0x30 && bytes[at] <= 0x3F)
        ++at;
    const std::string_view parameters = bytes.substr(2, at - 2);
    while (at < bytes.size() && bytes[at] >= 0x20 && bytes[at] <= 0x2F)
        ++at;
    if (at == bytes.size())
        return {Outcome::Incomplete, 0, {}};
    const char final = bytes[at];
    if (final < 0x40 || final > 0x7E)
        return {Outcome::NoMatch, 0, {}};
    const std::size_t length = at + 1;
    const std::vector<int> numbers = Numbers(parameters);
    if (!parameters.empty() && parameters[0] == '<' && (final == 'M' || final == 'm') && numbers.size() == 3)
        return Mouse(numbers[0], numbers[2] - 1, numbers[1] - 1, final == 'm', length);
    if (final == 'M' && numbers.size() == 3)
        return Mouse(numbers[0] - 32, numbers[2] - 1, numbers[1] - 1, false, length);
    std::optional<TerminalEvent> key = final == '~' ? TildeKey(numbers[0]) : LetterKey(final);
    if (!key)
        return {Outcome::Nothing, length, {}};
    return {Outcome::Event, length, *key};
}

// Esc O, an optional modifier number, and a letter: the keys of the
// keypad and F1 to F4.
TerminalDecoder::Step TerminalDecoder::ShiftedSequence(std::string_view bytes)
{
    std::size_t at = 2;
    while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9')
        ++at;
    if (at == bytes.size())
        return {Outcome::Incomplete, 0, {}};
    const char letter = bytes[at];
    const std::size_t length = at + 1;
    if (letter >= 'P' && letter <= 'S')
        return {Outcome::Event, length, Function(letter - 'P' + 1)};
    if (letter == 'M')
        return {Outcome::Event, length, Key(TerminalKey::Enter)};
    if (const std::optional<TerminalEvent> key = LetterKey(letter))
        return {Outcome::Event, length, *key};
    if (letter < 0x40 || letter > 0x7E)
        return {Outcome::NoMatch, 0, {}};
    return {Outcome::Nothing, length, {}};
}

// Esc [ M and the button, column and row, each as one byte plus 32.
TerminalDecoder::Step TerminalDecoder::ClassicMouse(std::string_view bytes)
{
    if (bytes.size() < 6)
        return {Outcome::Incomplete, 0, {}};
    const auto value = [&bytes](std::size_t at) { return static_cast<unsigned char>(bytes[at]) - 32; };
    return Mouse(value(3), value(5) - 1, value(4) - 1, false, 6);
}

// A mouse report's button code: the low two bits are the button (3 a
// release of whichever was pressed, or no button at all), 32 a move, 64
// the wheel.
TerminalDecoder::Step TerminalDecoder::Mouse(int code, int row, int column, bool released, std::size_t length)
{
    const Step nothing{Outcome::Nothing, length, {}};
    if (code < 0)
        return nothing;
    TerminalEvent event;
    event.kind = TerminalEvent::Kind::Mouse;
    event.row = row;
    event.column = column;
    if ((code & 64) != 0) {
        if (released || (code & 32) != 0 || (code & 3) > 1)
            return nothing;
        event.button = (code & 3) == 0 ? MouseButton::WheelUp : MouseButton::WheelDown;
        return {Outcome::Event, length, event};
    }
    return Button(event, code, released, length);
}

TerminalDecoder::Step TerminalDecoder::Button(TerminalEvent event, int code, bool released, std::size_t length)
{
    const Step nothing{Outcome::Nothing, length, {}};
    const int button = code & 3;
    std::optional<MouseButton> which;
    if (button == 0)
        which = MouseButton::Left;
    else if (button == 2)
        which = MouseButton::Right;
    if ((code & 32) != 0) {
        if (released)
            return nothing;
        event.action = MouseAction::Drag;
    } else if (released || button == 3) {
        // A classic release does not say which button it was.
        if (button == 3)
            which = pressed_;
        pressed_.reset();
        event.action = MouseAction::Release;
    } else {
        pressed_ = which;
    }
    if (!which)
        return nothing;
    event.button = *which;
    return {Outcome::Event, length, event};
}

// A byte with its eighth bit set: the start of a UTF-8 character, or in
// a terminal whose meta key sets that bit, Alt with the character below.
TerminalDecoder::Step TerminalDecoder::Character(std::string_view bytes, bool all)
{
    const unsigned char lead = static_cast<unsigned char>(bytes[0]);
    if (keyboard_.charset != TerminalCharset::Utf8) {
        const char below = static_cast<char>(lead & 0x7F);
        if (!keyboard_.eightBitMeta)
            return {Outcome::Nothing, 1, {}};
        if (Printable(static_cast<unsigned char>(below)))
            return {Outcome::Event, 1, CharacterEvent(TerminalEvent::Kind::Alt, static_cast<unsigned char>(below))};
        if (const std::optional<TerminalEvent> control = Control(below))
            return {Outcome::Event, 1, *control};
        return {Outcome::Nothing, 1, {}};
    }
    // The lead alone says how many bytes to wait for and to skip; whether
    // they make a valid character is the shared decoder's to say.
    std::size_t length = 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    else
        return {Outcome::Nothing, 1, {}};
    for (std::size_t at = 1; at < length; ++at) {
        if (at == bytes.size())
            return all ? Step{Outcome::Nothing, at, {}} : Step{Outcome::Incomplete, 0, {}};
        if ((static_cast<unsigned char>(bytes[at]) & 0xC0) != 0x80)
            return {Outcome::Nothing, at, {}};
    }
    char32_t code = 0;
    if (Utf8SequenceLength(bytes, 0, &code) != length || !Printable(code))
        return {Outcome::Nothing, length, {}};
    return {Outcome::Event, length, CharacterEvent(TerminalEvent::Kind::Character, code)};
}

}  // namespace zp::desktop
