/*
 * Decides whether the font library needs a language set for it, and sets it. SettleFontLanguage
 * reads the environment, FontLanguageFor picks the locale that counts, and IsLocaleName judges its
 * form alone, not whether such a locale is installed. FC_LANG is written just when that locale is
 * malformed.
 */
#include "font_language.h"

#include <algorithm>
#include <cstdlib>

namespace zp::desktop {

namespace {

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsPrintableAscii(char c)
{
    return c > ' ' && c < 0x7f;
}

bool IsTerritoryChar(char c)
{
    return IsLetter(c) || IsDigit(c);
}

bool IsCodesetChar(char c)
{
    return IsPrintableAscii(c) && c != '@';
}

// An empty variable counts as unset, so the next one in order is consulted.
bool Set(const char* value)
{
    return value != nullptr && value[0] != '\0';
}

}  // namespace

// Parts are cut off from the right: de_DE.UTF-8@euro loses @euro, then .UTF-8, then _DE, leaving
// de to be checked as the language.
bool IsLocaleName(std::string_view value)
{
    std::string_view modifier;
    // The modifier goes first because it may itself contain a dot or an underscore.
    if (const std::size_t at = value.find('@'); at != std::string_view::npos) {
        modifier = value.substr(at + 1);
        value = value.substr(0, at);
        if (modifier.empty() || !std::ranges::all_of(modifier, IsPrintableAscii))
            return false;
    }
    if (const std::size_t dot = value.find('.'); dot != std::string_view::npos) {
        const std::string_view codeset = value.substr(dot + 1);
        value = value.substr(0, dot);
        if (codeset.empty() || !std::ranges::all_of(codeset, IsCodesetChar))
            return false;
    }
    if (value == "C" || value == "POSIX")
        return true;
    std::string_view territory;
    bool hasTerritory = false;
    if (const std::size_t underscore = value.find('_'); underscore != std::string_view::npos) {
        territory = value.substr(underscore + 1);
        value = value.substr(0, underscore);
        // Remembered apart from the text, so that "de_", with an empty territory, is refused while
        // "de" is accepted.
        hasTerritory = true;
    }
    const auto shortWord = [](std::string_view word) { return word.size() == 2 || word.size() == 3; };
    if (!shortWord(value) || !std::ranges::all_of(value, IsLetter))
        return false;
    return !hasTerritory || (shortWord(territory) && std::ranges::all_of(territory, IsTerritoryChar));
}

std::optional<std::string> FontLanguageFor(const char* fcLang, const char* lcAll, const char* lcCtype, const char* lang)
{
    if (Set(fcLang))
        return std::nullopt;
    // The same order as the font library's: the first one set decides.
    const char* locale = Set(lcAll) ? lcAll : Set(lcCtype) ? lcCtype : Set(lang) ? lang : nullptr;
    // A malformed LC_ALL is not passed over for a sound LANG: only the deciding variable is
    // judged.
    if (locale == nullptr || IsLocaleName(locale))
        return std::nullopt;
    // What the library falls back to itself once it has ignored the value.
    return std::string("en");
}

void SettleFontLanguage()
{
    const std::optional<std::string> language =
        FontLanguageFor(std::getenv("FC_LANG"), std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
    if (language)
        ::setenv("FC_LANG", language->c_str(), 1);
}

}  // namespace zp::desktop
