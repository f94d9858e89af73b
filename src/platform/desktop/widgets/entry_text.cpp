/*
 * Turns bytes into text for the screen. DisplayText decodes everything it is given, ShownText only
 * the start of a terminated string, and both go through Decoded.
 */
#include "entry_text.h"

#include <algorithm>
#include <cstring>

#include "platform/system/utf8_decoder.h"

namespace zp::desktop {

namespace {

constexpr char32_t replacement = 0xFFFD;

// A tab, 0x09, becomes U+2409; delete lies outside that run and has its own symbol.
char32_t Visible(char32_t code)
{
    if (code < 0x20)
        return 0x2400 + code;
    if (code == 0x7F)
        return 0x2421;
    return code;
}

QString Decoded(std::string_view bytes, qsizetype limit)
{
    QString text;
    text.reserve(static_cast<qsizetype>(std::min<std::size_t>(bytes.size(), static_cast<std::size_t>(limit))));
    qsizetype characters = 0;
    for (std::size_t at = 0; at < bytes.size() && characters < limit; ++characters) {
        char32_t code = 0;
        const std::size_t length = Utf8SequenceLength(bytes, at, &code);
        if (length == 0) {
            text.append(QChar(static_cast<char16_t>(replacement)));
            // Only one byte is skipped, so a valid sequence right after a bad byte is still found.
            ++at;
            continue;
        }
        const char32_t shown = Visible(code);
        // Characters above U+FFFF need two UTF-16 units but count as one towards the limit.
        if (shown > 0xFFFF) {
            const char16_t pair[2] = {QChar::highSurrogate(shown), QChar::lowSurrogate(shown)};
            text.append(QStringView(pair, 2));
        } else {
            text.append(QChar(static_cast<char16_t>(shown)));
        }
        at += length;
    }
    return text;
}

}  // namespace

QString DisplayText(QByteArrayView bytes)
{
    // A character takes at least one byte, so this limit never cuts the text.
    return Decoded(std::string_view(bytes.data(), static_cast<std::size_t>(bytes.size())), bytes.size());
}

QString ShownText(const char* text, qsizetype limit)
{
    if (text == nullptr)
        return {};
    const std::size_t reach = static_cast<std::size_t>(limit) * longestCharacterBytes;
    return Decoded(std::string_view(text, strnlen(text, reach)), limit);
}

}  // namespace zp::desktop
