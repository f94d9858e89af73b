/*
 * Turns the text of a catalog description into a list of entries, and supplies the line, escape
 * and identifier helpers that the translation format shares. The source is split into lines, then
 * read in pairs: a heading gives the name, id and limits, and the next line is the text. Names and
 * ids must each be unique. The first fault ends the parse with a FormatError, so a caller never
 * gets a partial description.
 */
#include "catalog_description.h"

#include <cctype>
#include <charconv>
#include <set>

namespace catalog_tool {

namespace {

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Accepts only a whole, non-negative number. from_chars stops at the first character it cannot
// use, so "12a" is caught by the end check; "-1" parses and is caught by the sign check; a value
// too large for long comes back as an error.
std::optional<long> Number(std::string_view digits)
{
    long value = 0;
    if (digits.empty())
        return std::nullopt;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || value < 0)
        return std::nullopt;
    return value;
}

// "NAME (id/min/max)": the limits may be left empty.
TextEntry ParseHeading(std::string_view line, std::size_t number)
{
    // The first opening and the last closing parenthesis bound the fields; only blanks may follow
    // the closing one.
    const std::size_t open = line.find('(');
    const std::size_t close = line.rfind(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open ||
        !Trim(line.substr(close + 1)).empty())
        throw FormatError{number, "expected NAME (id/min/max)"};
    TextEntry entry;
    entry.name = std::string(Trim(line.substr(0, open)));
    if (!IsIdentifier(entry.name))
        throw FormatError{number, "not an identifier: \"" + entry.name + "\""};

    const std::string_view fields = line.substr(open + 1, close - open - 1);
    const std::size_t slash1 = fields.find('/');
    // A missing first slash is carried over into slash2, so the check below covers both. "1//"
    // gives 1 and 2 and leaves both limits empty; "1/" has no second slash and is refused.
    const std::size_t slash2 = slash1 == std::string_view::npos ? slash1 : fields.find('/', slash1 + 1);
    if (slash2 == std::string_view::npos || fields.find('/', slash2 + 1) != std::string_view::npos)
        throw FormatError{number, "expected (id/min/max)"};
    const auto id = Number(Trim(fields.substr(0, slash1)));
    // The bound keeps ids within 31 bits even where long is wider; the catalog stores them in four
    // bytes.
    if (!id || *id > 0x7fffffffL)
        throw FormatError{number, "the id must be a number from 0 to 2147483647"};
    entry.id = *id;
    // Each field is paired with the address of the member it sets, so both limits go through the
    // same checks.
    for (auto [text, limit] : {std::pair{Trim(fields.substr(slash1 + 1, slash2 - slash1 - 1)), &entry.minLength},
                               std::pair{Trim(fields.substr(slash2 + 1)), &entry.maxLength}}) {
        if (text.empty())
            continue;
        const auto value = Number(text);
        if (!value)
            throw FormatError{number, "a length limit must be a number"};
        *limit = static_cast<std::size_t>(*value);
    }
    if (entry.minLength && entry.maxLength && *entry.minLength > *entry.maxLength)
        throw FormatError{number, "the minimum length is above the maximum"};
    return entry;
}

}  // namespace

// Returns null for an unknown name. The pointer leads into entries and is good only while that
// vector is unchanged.
const TextEntry* Description::Find(std::string_view name) const
{
    for (const TextEntry& entry : entries)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

bool IsIdentifier(std::string_view word)
{
    // The cast is needed because the <cctype> functions are undefined for negative values, which a
    // plain char holding a UTF-8 byte can have.
    if (word.empty() || std::isdigit(static_cast<unsigned char>(word.front())))
        return false;
    for (char c : word)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    return true;
}

std::string Unescape(std::string_view text, std::size_t line)
{
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            result += text[i];
            continue;
        }
        // Steps to the character after the backslash, so the loop's own increment then passes
        // both.
        if (++i == text.size())
            throw FormatError{line, "a backslash ends the line"};
        switch (text[i]) {
        case '\\': result += '\\'; break;
        case 'n': result += '\n'; break;
        case 't': result += '\t'; break;
        default: throw FormatError{line, std::string("unknown escape \\") + text[i]};
        }
    }
    return result;
}

// The views point into source, which must outlive them. A final newline adds no empty line: "a\n"
// gives one line, while "a\n\nb" gives three.
std::vector<std::string_view> SplitLines(std::string_view source)
{
    std::vector<std::string_view> lines;
    while (!source.empty()) {
        std::size_t end = source.find('\n');
        std::string_view line = source.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        source.remove_prefix(end + 1);
    }
    return lines;
}

Description ParseDescription(std::string_view source)
{
    Description description;
    std::set<std::string> names;
    std::set<long> ids;
    const std::vector<std::string_view> lines = SplitLines(source);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t number = i + 1;
        const std::string_view line = lines[i];
        // A comment needs its semicolon in the first column; an indented one is read as a heading
        // and refused. The blank test comes first because front() needs a non-empty line.
        if (Trim(line).empty() || line.front() == ';')
            continue;
        TextEntry entry = ParseHeading(line, number);
        if (!names.insert(entry.name).second)
            throw FormatError{number, entry.name + " is named twice"};
        if (!ids.insert(entry.id).second)
            throw FormatError{number, "id " + std::to_string(entry.id) + " is given twice"};
        // Consumes the text line here, so one that is empty or starts with a semicolon is still
        // taken as text. From here i + 1 is the text's line, while number remains the heading's.
        if (++i == lines.size())
            throw FormatError{number, entry.name + " has no text line"};
        entry.text = Unescape(lines[i], i + 1);
        description.entries.push_back(std::move(entry));
    }
    if (description.entries.empty())
        throw FormatError{lines.size(), "the description names no identifier"};
    return description;
}

}  // namespace catalog_tool
