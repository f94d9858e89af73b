#include "letter_case.h"

#include <clocale>
#include <cwctype>
#include <locale.h>

namespace zp {

namespace {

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

bool SameLetter(char32_t a, char32_t b)
{
    return FoldCase(a) == FoldCase(b);
}

}  // namespace zp
