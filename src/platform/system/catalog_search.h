// Which catalog the user wants: the languages a user's locale settings
// prefer, named as the system names them, and the first sound catalog of
// those languages in the folders the host names. The host reads the
// settings and knows the folders; the search is told both.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog_file.h"

namespace zp {

// A variable of the environment, or nothing when it is unset.
using EnvironmentGetter = std::function<std::optional<std::string>(std::string_view name)>;

// The system's name for the language of a locale name: "de_DE.UTF-8" gives
// "deutsch", "en" gives "english"; nothing for a language that has no
// catalog name here, and for "C" and "POSIX".
std::optional<std::string> SystemLanguageName(std::string_view locale);

// The user's languages, most preferred first, each once. The first of
// LC_ALL, LC_MESSAGES and LANG that is set and not empty names the locale;
// none, "C" or "POSIX" there gives no language (the untranslated texts).
// Otherwise the entries of LANGUAGE (a colon-separated list) come first,
// then the locale's own language. Names of no known language are passed
// over.
std::vector<std::string> PreferredLanguages(const EnvironmentGetter& environment);

// The folders of this program's catalogs that the XDG base directory
// rules name, the user's first: zarnopicker/catalogs under
// $XDG_DATA_HOME (else ~/.local/share), then under each $XDG_DATA_DIRS
// entry (else /usr/local/share and /usr/share). Relative entries are
// passed over, so the current directory is never searched.
std::filesystem::path DataHomeCatalogRoot(const EnvironmentGetter& environment);
std::vector<std::filesystem::path> DataDirsCatalogRoots(const EnvironmentGetter& environment);

// The catalog of the most preferred language that has one: for each
// language, <root>/<language>/<name> in each root (a folder with one
// folder per language), the first file that reads
// as a sound catalog. The search ends without a catalog at the built-in
// language (the user prefers the texts the program has) and when no
// preferred language has one.
std::optional<CatalogTexts> FindAndLoadCatalog(std::string_view name, std::string_view builtInLanguage,
                                               const EnvironmentGetter& environment,
                                               const std::vector<std::filesystem::path>& roots);

}  // namespace zp
