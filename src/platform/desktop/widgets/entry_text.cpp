/*
 * Decodes an entry's bytes into a QString one shown character at a time, either the whole of them
 * or the start of a C string.
 */
#include "entry_text.h"

#include <algorithm>
#include <cstring>

#include "platform/system/shown_text.h"

namespace zp::desktop {

namespace {

QString Decoded(std::string_view bytes, qsizetype limit)
{
    QString text;
    text.reserve(static_cast<qsizetype>(std::min<std::size_t>(bytes.size(), static_cast<std::size_t>(limit))));
    qsizetype characters = 0;
    // The limit counts characters, not QChars: one beyond U+FFFF adds two surrogates but counts
    // once.
    for (std::size_t at = 0; at < bytes.size() && characters < limit; ++characters) {
        const ShownCharacter shown = ShownCharacterAt(bytes, at);
        if (QChar::requiresSurrogates(shown.code)) {
            const char16_t pair[2] = {QChar::highSurrogate(shown.code), QChar::lowSurrogate(shown.code)};
            text.append(QStringView(pair, 2));
        } else {
            text.append(QChar(static_cast<char16_t>(shown.code)));
        }
        at += shown.length;
    }
    return text;
}

}  // namespace

QString DisplayText(QByteArrayView bytes)
{
    // With at least one byte to a character, the byte count as limit cuts nothing.
    return Decoded(std::string_view(bytes.data(), static_cast<std::size_t>(bytes.size())), bytes.size());
}

QString ShownText(const char* text, qsizetype limit)
{
    if (text == nullptr)
        return {};
    // By default strnlen stops after 8192 * 4 = 32768 bytes, however long the text is.
    const std::size_t reach = static_cast<std::size_t>(limit) * longestCharacterBytes;
    return Decoded(std::string_view(text, strnlen(text, reach)), limit);
}

}  // namespace zp::desktop
