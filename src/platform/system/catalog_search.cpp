/*
 * Turns the user's locale variables into an ordered list of language names and looks for a catalog
 * under each. FindAndLoadCatalog takes that list from PreferredLanguages, which maps locale names
 * through SystemLanguageName, and hands each candidate path to ReadCatalogFile. The two root
 * functions only build paths and touch no file. Nothing is kept between calls, and variables are
 * read only through the getter passed in.
 */
#include "catalog_search.h"

#include <algorithm>
#include <cctype>

namespace zp {

namespace {

constexpr std::string_view CatalogSubfolder = "zarnopicker/catalogs";

// A variable's value where it is set and not empty.
std::optional<std::string> NonEmpty(const EnvironmentGetter& environment, std::string_view name)
{
    std::optional<std::string> value = environment(name);
    // An empty value counts as unset, which also lets callers use front() on the result unchecked.
    if (value && value->empty())
        return std::nullopt;
    return value;
}

struct LanguageName {
    std::string_view code;  // ISO 639-1
    std::string_view name;  // the system's name, in UTF-8
};

constexpr LanguageName LanguageNames[] = {
    {"de", "deutsch"}, {"en", "english"}, {"es", "español"}, {"fr", "français"}, {"it", "italiano"}, {"sv", "svenska"},
};

// Takes an optional so that the result of SystemLanguageName can be passed straight in; nothing is
// added for nullopt. A repeated language keeps its earlier, more preferred place.
void AddOnce(std::vector<std::string>& languages, std::optional<std::string> language)
{
    if (language && std::find(languages.begin(), languages.end(), *language) == languages.end())
        languages.push_back(std::move(*language));
}

// "C" and "POSIX", with or without a codeset or modifier.
bool IsUntranslatedLocale(std::string_view locale)
{
    const std::string_view name = locale.substr(0, locale.find_first_of(".@"));
    return name == "C" || name == "POSIX";
}

// A plain file name: never a path that leads out of a language's folder.
bool IsPlainName(std::string_view name)
{
    // The name is appended to a path, where a leading slash would replace the root altogether.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

}  // namespace

std::optional<std::string> SystemLanguageName(std::string_view locale)
{
    // language[_territory][.codeset][@modifier]
    const std::string_view language = locale.substr(0, locale.find_first_of("_.@"));
    // Codes are compared in lower case, so "DE_AT.UTF-8" is cut to "DE", becomes "de" and gives
    // "deutsch". The cast to unsigned char is needed because tolower is undefined for negative
    // values.
    std::string code;
    for (char c : language)
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const LanguageName& known : LanguageNames)
        if (known.code == code)
            return std::string(known.name);
    return std::nullopt;
}

std::vector<std::string> PreferredLanguages(const EnvironmentGetter& environment)
{
    std::vector<std::string> languages;
    std::optional<std::string> locale;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if ((locale = NonEmpty(environment, variable)))
            break;
    // The C locale asks for the untranslated texts, whatever LANGUAGE says:
    // scripts set LC_ALL=C for exactly that.
    if (!locale || IsUntranslatedLocale(*locale))
        return languages;
    // With LANG=de_DE.UTF-8 and LANGUAGE=sv::de the result is svenska, deutsch: the empty entry
    // matches no code, and the locale's own language is already listed.
    if (auto list = environment("LANGUAGE")) {
        std::string_view rest = *list;
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            AddOnce(languages, SystemLanguageName(rest.substr(0, colon)));
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    AddOnce(languages, SystemLanguageName(*locale));
    return languages;
}

// The result is empty when neither variable holds an absolute path. A caller must leave it out of
// the roots, since a language appended to it makes a relative path.
std::filesystem::path DataHomeCatalogRoot(const EnvironmentGetter& environment)
{
    if (auto home = NonEmpty(environment, "XDG_DATA_HOME"); home && home->front() == '/')
        return std::filesystem::path(*home) / CatalogSubfolder;
    if (auto home = NonEmpty(environment, "HOME"); home && home->front() == '/')
        return std::filesystem::path(*home) / ".local/share" / CatalogSubfolder;
    return {};
}

std::vector<std::filesystem::path> DataDirsCatalogRoots(const EnvironmentGetter& environment)
{
    // The string must outlive the loop, whose views point into it. The default replaces only an
    // unset or empty variable: a list of relative entries alone gives no roots.
    const std::string list = NonEmpty(environment, "XDG_DATA_DIRS").value_or("/usr/local/share:/usr/share");
    std::vector<std::filesystem::path> roots;
    std::string_view rest = list;
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view entry = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        if (!entry.empty() && entry.front() == '/')
            roots.push_back(std::filesystem::path(entry) / CatalogSubfolder);
    }
    return roots;
}

std::optional<CatalogTexts> FindAndLoadCatalog(std::string_view name, std::string_view builtInLanguage,
                                               const EnvironmentGetter& environment,
                                               const std::vector<std::filesystem::path>& roots)
{
    if (!IsPlainName(name))
        return std::nullopt;
    // Language outranks root: a svenska catalog in the last root beats a deutsch one in the first
    // if svenska is preferred. A file that gives no catalog just passes the search to the next
    // root.
    for (const std::string& language : PreferredLanguages(environment)) {
        if (language == builtInLanguage)
            return std::nullopt;
        for (const std::filesystem::path& root : roots)
            if (auto catalog = ReadCatalogFile(root / language / name))
                return catalog;
    }
    return std::nullopt;
}

}  // namespace zp
