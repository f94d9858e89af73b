#include "type_to_find.h"

#include <clocale>
#include <cstring>
#include <cwctype>
#include <locale.h>

#include "utf8_decoder.h"

namespace zp {

namespace {

constexpr char32_t replacement = 0xFFFD;

// Case mapping from the C library's UTF-8 locale, which knows every
// alphabet; it is opened by name, so the user's own locale settings play
// no part. Where it is missing only ASCII letters fold.
locale_t CaseLocale()
{
    static const locale_t locale = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
    return locale;
}

}  // namespace

char32_t FoldCase(char32_t character)
{
    if (character < 0x80)
        return character >= U'A' && character <= U'Z' ? character - U'A' + U'a' : character;
    const locale_t locale = CaseLocale();
    if (locale == locale_t{})
        return character;
    return static_cast<char32_t>(::towlower_l(static_cast<wint_t>(character), locale));
}

bool StartsWithFolded(const char* text, std::u32string_view prefix)
{
    if (text == nullptr)
        return prefix.empty();
    // Only as much of the text is looked at as the prefix needs: an entry
    // may be a very long line.
    const char* at = text;
    for (const char32_t wanted : prefix) {
        if (*at == '\0')
            return false;
        char32_t code = 0;
        const std::size_t length = Utf8SequenceLength(std::string_view(at, ::strnlen(at, 4)), 0, &code);
        if (length == 0)
            code = replacement;
        if (FoldCase(code) != wanted)
            return false;
        at += length != 0 ? length : 1;
    }
    return true;
}

std::optional<long> TypeToFind::Type(char32_t character, Clock::time_point now, long current, long count,
                                     const TextAt& textAt)
{
    const bool fresh = typed_.empty() || now - lastTyped_ > typingPause;
    lastTyped_ = now;
    if (fresh)
        typed_.clear();
    typed_ += FoldCase(character);
    if (count <= 0)
        return std::nullopt;
    const long start = fresh ? current + 1 : current;
    for (long step = 0; step < count; ++step) {
        const long row = ((start + step) % count + count) % count;
        if (StartsWithFolded(textAt(row), typed_))
            return row;
    }
    return std::nullopt;
}

}  // namespace zp
