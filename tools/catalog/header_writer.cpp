#include "header_writer.h"

#include <cstdio>

namespace catalog_tool {

namespace {

// Bytes outside printable ASCII are written as octal escapes, so that the
// literal holds exactly the description's bytes whatever the compiler's
// source character set.
std::string Literal(const std::string& text)
{
    std::string literal = "\"";
    char previous = '\0';
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            literal += '\\';
            literal += c;
        } else if (c == '?' && previous == '?') {
            // "??" followed by some characters is a trigraph in older C.
            literal += "\\?";
        } else if (byte < 0x20 || byte >= 0x7f) {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\%03o", byte);
            literal += escape;
        } else {
            literal += c;
        }
        previous = c;
    }
    return literal + "\"";
}

}  // namespace

std::string WriteHeader(const Description& description, const std::string& guard, const std::string& sourceName)
{
    std::string header = "/* Generated from " + sourceName + " by catalog_tool; edit that file, not this one. */\n";
    header += "#ifndef " + guard + "\n#define " + guard + "\n\nenum\n{\n";
    for (std::size_t i = 0; i < description.entries.size(); ++i) {
        const TextEntry& entry = description.entries[i];
        header += "    " + entry.name + " = " + std::to_string(entry.id);
        header += i + 1 < description.entries.size() ? ",\n" : "\n";
    }
    header += "};\n\n";
    for (const TextEntry& entry : description.entries)
        header += "#define " + entry.name + "_STR " + Literal(entry.text) + "\n";
    header += "\n#endif\n";
    return header;
}

}  // namespace catalog_tool
