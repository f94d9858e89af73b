// Reading a binary catalog: an IFF FORM of type CTLG with the chunks FVER
// (version string), LANG (language name), CSET (character set) and STRS
// (the texts by id). A catalog is bad input: whatever its bytes, reading it
// never runs past them, and a file that cannot be trusted gives no catalog.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>

namespace zp {

// No catalog of ours comes near this; a bigger file is refused unread.
inline constexpr std::size_t MaxCatalogFileSize = 1024 * 1024;

// Character sets by their IANA numbers, as CSET records them.
inline constexpr std::uint32_t CodesetUnspecified = 0;  // read as ISO-8859-1
inline constexpr std::uint32_t CodesetLatin1 = 4;
inline constexpr std::uint32_t CodesetUtf8 = 106;

struct CatalogTexts {
    std::string version;   // "$VER: ..." or empty without FVER
    std::string language;  // empty without LANG
    std::uint32_t codeset = CodesetUnspecified;
    std::map<long, std::string> texts;  // every text in UTF-8
};

// No catalog when the bytes are not a whole CTLG form of at most
// MaxCatalogFileSize bytes with a STRS chunk, or when its character set is
// one this host cannot show. Within a sound form, a chunk whose size runs
// past the form ends the reading there, and a string whose length runs past
// its chunk ends the strings there; a string without its terminating NUL, or
// not valid in its character set, is skipped; an id given twice keeps its
// first text.
std::optional<CatalogTexts> ParseCatalog(std::span<const std::uint8_t> bytes);

// The file read whole (refused unread above MaxCatalogFileSize), then parsed.
std::optional<CatalogTexts> ReadCatalogFile(const std::filesystem::path& path);

}  // namespace zp
