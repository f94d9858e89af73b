// The catalog description: every text identifier of a program with its
// number, the length limits a translation must keep, and the built-in text.
//
//   ; a comment
//   MSG_QUIT_ITEM (5//)
//   Quit
//   MSG_QUIT_KEY (6/1/1)
//   Q
//
// The line after an identifier is its text, taken as it stands except for
// the escapes \\, \n and \t.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace catalog_tool {

struct TextEntry {
    std::string name;
    long id = 0;
    std::optional<std::size_t> minLength;  // in characters of the catalog's character set
    std::optional<std::size_t> maxLength;
    std::string text;  // UTF-8
};

struct Description {
    std::vector<TextEntry> entries;  // in the order of the file

    const TextEntry* Find(std::string_view name) const;
};

// Thrown with the file's line number for any line the formats do not allow.
struct FormatError {
    std::size_t line;
    std::string message;
};

Description ParseDescription(std::string_view source);

// Shared with the translation format.
bool IsIdentifier(std::string_view word);
std::string Unescape(std::string_view text, std::size_t line);
std::vector<std::string_view> SplitLines(std::string_view source);

}  // namespace catalog_tool
