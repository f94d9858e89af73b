#include "entry_text.h"

#include <cstdint>

#include "platform/system/utf8_decoder.h"

namespace zp::desktop {

namespace {

constexpr char32_t replacement = 0xFFFD;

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
    const std::string_view view(bytes.data(), static_cast<std::size_t>(bytes.size()));
    QString text;
    text.reserve(bytes.size());
    for (std::size_t at = 0; at < view.size();) {
        char32_t code = 0;
        const std::size_t length = Utf8SequenceLength(view, at, &code);
        if (length == 0) {
            text.append(QChar(static_cast<char16_t>(replacement)));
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
