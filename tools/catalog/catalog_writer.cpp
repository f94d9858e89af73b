/*
 * Builds the catalog from the inside out: each chunk's body is completed first, because its size
 * is written ahead of it, and the finished FORM is wrapped last. Texts arrive as UTF-8 and are
 * converted to the translation's codeset on the way in, the version and language included. Any
 * failure leaves as a CompileError that names the entry or command, and no bytes are returned.
 */
#include "catalog_writer.h"

#include "text_encoding.h"

namespace catalog_tool {

namespace {

using Bytes = std::vector<std::uint8_t>;

// The codeset number fills the first four bytes of the chunk body; the rest is zeros.
constexpr std::size_t CsetChunkSize = 32;

// Writes the highest byte first: 0x01020304 becomes 01 02 03 04.
void PutLong(Bytes& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutText(Bytes& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
}

void PadTo(Bytes& out, std::size_t multiple)
{
    while (out.size() % multiple != 0)
        out.push_back(0);
}

// The array reference admits only four-letter literals, four characters and the NUL, which is not
// written. The size field holds the body's length without the padding byte that may follow.
void PutChunk(Bytes& out, const char (&type)[5], const Bytes& body)
{
    out.insert(out.end(), type, type + 4);
    PutLong(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    PadTo(out, 2);
}

std::string Encoded(const std::string& text, std::uint32_t codeset, const std::string& what)
{
    try {
        return EncodeText(text, codeset);
    } catch (const EncodingError& error) {
        throw CompileError{what + ": " + error.message};
    }
}

// Takes the UTF-8 text, not the encoded one, and counts characters, so a limit means the same in
// every codeset.
void CheckLength(const TextEntry& entry, const std::string& text)
{
    const std::size_t length = CharacterCount(text);
    if (entry.minLength && length < *entry.minLength)
        throw CompileError{entry.name + ": at least " + std::to_string(*entry.minLength) + " characters needed"};
    if (entry.maxLength && length > *entry.maxLength)
        throw CompileError{entry.name + ": at most " + std::to_string(*entry.maxLength) + " characters allowed"};
}

Bytes StringsChunk(const Translation& translation, const Description& description)
{
    Bytes body;
    for (const TextEntry& entry : description.entries) {
        auto found = translation.texts.find(entry.id);
        // An untranslated text is left out and its limits are not checked.
        if (found == translation.texts.end())
            continue;
        // Encoding first: it refuses malformed UTF-8, which has no length.
        const std::string text = Encoded(found->second, translation.codeset, entry.name);
        CheckLength(entry, found->second);
        PutLong(body, static_cast<std::uint32_t>(entry.id));
        // The length includes the NUL but not the padding. A one-byte text is stored with length 2
        // and takes up four bytes.
        PutLong(body, static_cast<std::uint32_t>(text.size() + 1));
        PutText(body, text);
        // Pads the body as a whole, so the next entry's id starts at a multiple of four from the
        // start of the body.
        PadTo(body, 4);
    }
    return body;
}

}  // namespace

Bytes CompileCatalog(const Translation& translation, const Description& description)
{
    Bytes version;
    PutText(version, Encoded(translation.version, translation.codeset, "## version"));
    Bytes language;
    PutText(language, Encoded(translation.language, translation.codeset, "## language"));
    Bytes codeset;
    PutLong(codeset, translation.codeset);
    codeset.resize(CsetChunkSize, 0);

    Bytes form;
    form.insert(form.end(), {'C', 'T', 'L', 'G'});
    PutChunk(form, "FVER", version);
    PutChunk(form, "LANG", language);
    PutChunk(form, "CSET", codeset);
    PutChunk(form, "STRS", StringsChunk(translation, description));

    Bytes file;
    PutChunk(file, "FORM", form);
    return file;
}

}  // namespace catalog_tool
