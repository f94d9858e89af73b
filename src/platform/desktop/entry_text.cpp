/*
 * Turns raw bytes into text that can be shown, whatever the bytes hold. DisplayText decodes one
 * UTF-8 sequence at a time with SequenceLength, passes the value through Visible and appends it as
 * UTF-16. A byte that starts no valid sequence becomes one replacement character.
 */
#include "entry_text.h"

#include <cstdint>

namespace zp::desktop {

namespace {

constexpr char32_t replacement = 0xFFFD;

// Length of a valid UTF-8 sequence starting at bytes[at], or 0 when the
// byte there does not start one (overlong forms, surrogates and values
// beyond U+10FFFF are invalid).
qsizetype SequenceLength(QByteArrayView bytes, qsizetype at, char32_t* value)
{
    const auto byte = [&](qsizetype i) { return static_cast<std::uint8_t>(bytes[i]); };
    const std::uint8_t lead = byte(at);
    qsizetype length = 0;
    char32_t code = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        *value = lead;
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
        smallest = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the input is invalid, and the check keeps the loop below
    // within the bytes.
    if (at + length > bytes.size())
        return 0;
    for (qsizetype i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    *value = code;
    return length;
}

// Control codes become their Unicode control pictures, so a tab, 0x09, shows as U+2409.
char32_t Visible(char32_t code)
{
    if (code < 0x20)
        return 0x2400 + code;
    if (code == 0x7F)
        return 0x2421;
    return code;
}

}  // namespace

QString DisplayText(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (qsizetype at = 0; at < bytes.size();) {
        char32_t code = 0;
        const qsizetype length = SequenceLength(bytes, at, &code);
        if (length == 0) {
            text.append(QChar(static_cast<char16_t>(replacement)));
            // Skipping a single byte lets decoding resume at the next valid start: E2 82 41 gives
            // two replacement characters, then A.
            ++at;
            continue;
        }
        const char32_t shown = Visible(code);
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

}  // namespace zp::desktop
