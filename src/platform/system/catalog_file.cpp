#include "catalog_file.h"

#include <fstream>
#include <string_view>
#include <system_error>
#include <vector>

#include "utf8_decoder.h"

namespace zp {

namespace {

using Bytes = std::span<const std::uint8_t>;

constexpr std::size_t ChunkHeaderSize = 8;  // type, then size

struct Chunk {
    std::string_view type;
    Bytes body;
};

// Reads four bytes the caller has checked are there.
std::uint32_t BigEndianLong(Bytes bytes, std::size_t at)
{
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
           std::uint32_t{bytes[at + 3]};
}

std::string_view TypeAt(Bytes bytes, std::size_t at)
{
    return {reinterpret_cast<const char*>(bytes.data() + at), 4};
}

// The chunks of a form's body, in order. A chunk whose size runs past the
// body leaves no way to find the next one, so the walk stops there. The pad
// byte after an odd-sized last chunk may be missing.
std::vector<Chunk> Chunks(Bytes body)
{
    std::vector<Chunk> chunks;
    std::size_t at = 0;
    while (at + ChunkHeaderSize <= body.size()) {
        const std::size_t size = BigEndianLong(body, at + 4);
        if (size > body.size() - at - ChunkHeaderSize)
            break;
        chunks.push_back({TypeAt(body, at), body.subspan(at + ChunkHeaderSize, size)});
        at += ChunkHeaderSize + size + (size & 1);
    }
    return chunks;
}

// The bytes before the first NUL, or nothing when there is no NUL.
std::optional<Bytes> Terminated(Bytes text)
{
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == 0)
            return text.first(i);
    return std::nullopt;
}

// The text in UTF-8, which is what this host's toolkit shows; nothing when
// the bytes are not valid in the catalog's character set.
std::optional<std::string> ToUtf8(Bytes text, std::uint32_t codeset)
{
    if (codeset == CodesetUtf8) {
        if (!IsValidUtf8(std::string_view(reinterpret_cast<const char*>(text.data()), text.size())))
            return std::nullopt;
        return std::string(reinterpret_cast<const char*>(text.data()), text.size());
    }
    // ISO-8859-1 is the first 256 code points of Unicode.
    std::string utf8;
    utf8.reserve(text.size());
    for (std::uint8_t byte : text) {
        if (byte < 0x80) {
            utf8 += static_cast<char>(byte);
        } else {
            utf8 += static_cast<char>(0xc0 | byte >> 6);
            utf8 += static_cast<char>(0x80 | (byte & 0x3f));
        }
    }
    return utf8;
}

bool IsShowable(std::uint32_t codeset)
{
    return codeset == CodesetUnspecified || codeset == CodesetLatin1 || codeset == CodesetUtf8;
}

// Each entry: id, length with the NUL, the text, the NUL, padding to a
// multiple of four. emplace keeps the first text of an id given twice.
void ReadStrings(Bytes body, std::uint32_t codeset, std::map<long, std::string>& texts)
{
    std::size_t at = 0;
    while (at + ChunkHeaderSize <= body.size()) {
        const auto id = static_cast<std::int32_t>(BigEndianLong(body, at));
        const std::size_t length = BigEndianLong(body, at + 4);
        if (length > body.size() - at - ChunkHeaderSize)
            break;
        const Bytes stored = body.subspan(at + ChunkHeaderSize, length);
        at += ChunkHeaderSize + (length + 3) / 4 * 4;
        if (stored.empty() || stored.back() != 0)
            continue;
        if (auto text = ToUtf8(*Terminated(stored), codeset))
            texts.emplace(id, std::move(*text));
    }
}

std::string NamedText(std::optional<Bytes> chunk, std::uint32_t codeset)
{
    if (!chunk)
        return {};
    const auto text = Terminated(*chunk);
    if (!text)
        return {};
    return ToUtf8(*text, codeset).value_or(std::string());
}

}  // namespace

std::optional<CatalogTexts> ParseCatalog(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() > MaxCatalogFileSize || bytes.size() < ChunkHeaderSize + 4 || TypeAt(bytes, 0) != "FORM")
        return std::nullopt;
    const std::size_t formSize = BigEndianLong(bytes, 4);
    if (formSize < 4 || formSize > bytes.size() - ChunkHeaderSize || TypeAt(bytes, ChunkHeaderSize) != "CTLG")
        return std::nullopt;

    const std::vector<Chunk> chunks = Chunks(bytes.subspan(ChunkHeaderSize + 4, formSize - 4));
    std::optional<Bytes> version;
    std::optional<Bytes> language;
    CatalogTexts catalog;
    bool hasStrings = false;
    for (const Chunk& chunk : chunks) {
        if (chunk.type == "FVER" && !version)
            version = chunk.body;
        else if (chunk.type == "LANG" && !language)
            language = chunk.body;
        else if (chunk.type == "CSET" && chunk.body.size() >= 4)
            catalog.codeset = BigEndianLong(chunk.body, 0);
        else if (chunk.type == "STRS")
            hasStrings = true;
    }
    if (!hasStrings || !IsShowable(catalog.codeset))
        return std::nullopt;

    // The strings are read once the character set is known, wherever its
    // chunk stands in the form.
    for (const Chunk& chunk : chunks)
        if (chunk.type == "STRS")
            ReadStrings(chunk.body, catalog.codeset, catalog.texts);
    catalog.version = NamedText(version, catalog.codeset);
    catalog.language = NamedText(language, catalog.codeset);
    return catalog;
}

std::optional<CatalogTexts> ReadCatalogFile(const std::filesystem::path& path)
{
    // A catalog is a plain file; anything else (a directory, a pipe that
    // would block) is not one.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > MaxCatalogFileSize)
        return std::nullopt;

    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    // At most one byte more than the size seen: a file that grows meanwhile
    // is read no further, and one that grew past the limit is refused.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size) + 1);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (in.bad())
        return std::nullopt;
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return ParseCatalog(bytes);
}

}  // namespace zp
