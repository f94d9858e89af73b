// The font library takes its default language from the locale variables
// and complains on standard error about a value it cannot read as a
// locale name. Such a value stands for no language at all, so the toolkit
// is given the library's own fallback in its own variable instead; the
// locale variables themselves, which the catalogs follow, stay as the
// user set them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zp::desktop {

// Whether the value reads as a locale name: C or POSIX, or a language of
// two or three letters with an optional _TERRITORY of two or three letters
// or digits, .CODESET and @MODIFIER.
bool IsLocaleName(std::string_view value);

// The language to give the font library, from the variables it reads
// (each null when unset): none when it has one of its own or the locale
// it would read is sound.
std::optional<std::string> FontLanguageFor(const char* fcLang, const char* lcAll, const char* lcCtype,
                                           const char* lang);

// Sets the font library's language from this process's environment, where
// FontLanguageFor gives one.
void SettleFontLanguage();

}  // namespace zp::desktop
