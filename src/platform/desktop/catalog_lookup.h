// Where the desktop host finds the user's catalog: the languages come
// from this process's locale settings, the folders from where the
// program lies and where it was to be installed.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/catalog_file.h"
#include "platform/system/catalog_search.h"

namespace zp::desktop {

// A variable of this process's environment, or nothing when it is unset.
std::optional<std::string> ProcessEnvironment(std::string_view name);

// Folders with one folder per language, most preferred first: the user's
// own (under $XDG_DATA_HOME), catalogs/ beside the executable and
// share/zarnopicker/catalogs beside its bin folder (an installed tree that
// was moved), those under each $XDG_DATA_DIRS entry, and the one under the
// install prefix; each once.
std::vector<std::filesystem::path> CatalogRoots(const EnvironmentGetter& environment = ProcessEnvironment);

// The catalog of the user's most preferred language that has one, from
// those folders; nothing when the user prefers the built-in language.
std::optional<CatalogTexts> FindUserCatalog(std::string_view name, std::string_view builtInLanguage);

}  // namespace zp::desktop
