/*
 * Parses a translation source line by line into a Translation whose texts are keyed by the
 * description's ids. Lines starting with ## go to ParseCommand, which fills the header fields;
 * other lines that are neither blank nor comments must name an identifier and take the next line
 * as its text. Errors are thrown as FormatError with a line number counted from 1.
 */
#include "translation.h"

#include <charconv>
#include <set>

namespace catalog_tool {

namespace {

std::string_view TrimmedValue(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

void ParseCommand(std::string_view line, std::size_t number, Translation& translation, std::set<std::string>& seen)
{
    // Dropping the two # signs and trimming makes "##codeset 4" and "## codeset 4" equal.
    line = TrimmedValue(line.substr(2));
    const std::size_t space = line.find_first_of(" \t");
    const std::string keyword(line.substr(0, space));
    const std::string_view value =
        space == std::string_view::npos ? std::string_view() : TrimmedValue(line.substr(space));
    if (!seen.insert(keyword).second)
        throw FormatError{number, "## " + keyword + " is given twice"};
    if (keyword == "version") {
        if (!value.starts_with("$VER: "))
            throw FormatError{number, "the version must begin with \"$VER: \""};
        translation.version = std::string(value);
    } else if (keyword == "language") {
        if (value.empty())
            throw FormatError{number, "## language needs a name"};
        translation.language = std::string(value);
    } else if (keyword == "codeset") {
        std::uint32_t codeset = 0;
        // The number must fill the whole value: "106x" stops at the x and is refused, as is one
        // too large for 32 bits.
        auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), codeset);
        if (value.empty() || error != std::errc() || end != value.data() + value.size())
            throw FormatError{number, "## codeset needs a number"};
        translation.codeset = codeset;
    } else {
        throw FormatError{number, "unknown command ## " + keyword};
    }
}

}  // namespace

Translation ParseTranslation(std::string_view source, const Description& description)
{
    Translation translation;
    std::set<std::string> commands;
    std::set<std::string> names;
    const std::vector<std::string_view> lines = SplitLines(source);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t number = i + 1;
        const std::string_view line = lines[i];
        if (line.starts_with("##")) {
            ParseCommand(line, number, translation, commands);
            continue;
        }
        // The emptiness test comes first because front() needs a non-empty line.
        if (TrimmedValue(line).empty() || line.front() == ';')
            continue;
        const std::string name(TrimmedValue(line));
        const TextEntry* entry = description.Find(name);
        if (entry == nullptr)
            throw FormatError{number, "not in the description: \"" + name + "\""};
        // Names are recorded even when their text is empty, so a repeat is refused in that case
        // too.
        if (!names.insert(name).second)
            throw FormatError{number, name + " is translated twice"};
        // Moving i here consumes the text line, so a translation may itself begin with ; or ##
        // without being read as a comment or command. The number variable still refers to the
        // identifier's line.
        if (++i == lines.size())
            throw FormatError{number, name + " has no translation line"};
        std::string text = Unescape(lines[i], i + 1);
        // With no entry stored for the id, an empty line differs from a translated text.
        if (!text.empty())
            translation.texts[entry->id] = std::move(text);
    }
    // Commands may stand anywhere in the source, so their absence is only known after the last
    // line.
    for (const char* required : {"version", "language", "codeset"})
        if (!commands.contains(required))
            throw FormatError{lines.size(), std::string("## ") + required + " is missing"};
    return translation;
}

}  // namespace catalog_tool
