// Builds catalog files byte by byte, so that a test can make exactly the
// damage it is about.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace catalog_test {

using Bytes = std::vector<std::uint8_t>;

inline void PutLong(Bytes& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

inline void PutBytes(Bytes& out, const std::string& bytes)
{
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// A chunk with its header; its size field is the body's size unless given.
inline Bytes Chunk(const std::string& type, const Bytes& body, std::int64_t sizeField = -1)
{
    Bytes chunk;
    PutBytes(chunk, type);
    PutLong(chunk, static_cast<std::uint32_t>(sizeField < 0 ? static_cast<std::int64_t>(body.size()) : sizeField));
    chunk.insert(chunk.end(), body.begin(), body.end());
    if (chunk.size() % 2 != 0)
        chunk.push_back(0);
    return chunk;
}

inline Bytes Text(const std::string& text)
{
    Bytes bytes(text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

// The 32-byte CSET body: the codeset number first, the rest zero.
inline Bytes Codeset(std::uint32_t codeset)
{
    Bytes body(32, 0);
    for (int i = 0; i < 4; ++i)
        body[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(codeset >> (24 - 8 * i));
    return body;
}

// One STRS entry: id, length (the stored bytes' count unless given), the
// stored bytes (which the caller terminates or not), padding to four.
inline Bytes String(std::uint32_t id, const std::string& stored, std::int64_t lengthField = -1)
{
    Bytes entry;
    PutLong(entry, id);
    PutLong(entry, static_cast<std::uint32_t>(lengthField < 0 ? static_cast<std::int64_t>(stored.size()) : lengthField));
    PutBytes(entry, stored);
    while (entry.size() % 4 != 0)
        entry.push_back(0);
    return entry;
}

inline Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes joined;
    for (const Bytes& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

// FORM around the chunks; its size field is theirs plus the type unless given.
inline Bytes Form(const std::string& type, const Bytes& chunks, std::int64_t sizeField = -1)
{
    Bytes form;
    PutBytes(form, "FORM");
    PutLong(form, static_cast<std::uint32_t>(sizeField < 0 ? static_cast<std::int64_t>(chunks.size() + 4) : sizeField));
    PutBytes(form, type);
    form.insert(form.end(), chunks.begin(), chunks.end());
    return form;
}

}  // namespace catalog_test
