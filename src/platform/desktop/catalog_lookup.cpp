/*
 * Supplies the catalog search with the process environment and an ordered list of folders.
 * CatalogRoots gathers the candidates from most to least preferred, and AddOnce keeps the first of
 * equal paths, so the order of the calls is the order of preference.
 */
#include "catalog_lookup.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "platform/system/catalog_search.h"

#ifndef ZP_INSTALL_PREFIX
#error "ZP_INSTALL_PREFIX must name the install prefix (set by src/platform/desktop/CMakeLists.txt)"
#endif

namespace zp::desktop {

namespace {

constexpr std::string_view CatalogFolder = "share/zarnopicker/catalogs";

void AddOnce(std::vector<std::filesystem::path>& roots, const std::filesystem::path& root)
{
    // Normalising works on the text alone: "/usr/./share" equals "/usr/share", but links aren't
    // resolved.
    const std::filesystem::path normal = root.lexically_normal();
    if (std::find(roots.begin(), roots.end(), normal) == roots.end())
        roots.push_back(normal);
}

}  // namespace

std::optional<std::string> ProcessEnvironment(std::string_view name)
{
    // A string_view needn't be terminated, so getenv gets a temporary string.
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr)
        return std::nullopt;
    return std::string(value);
}

std::vector<std::filesystem::path> CatalogRoots(const EnvironmentGetter& environment)
{
    std::vector<std::filesystem::path> roots;
    if (const std::filesystem::path home = DataHomeCatalogRoot(environment); !home.empty())
        AddOnce(roots, home);
    std::error_code error;
    // The error_code form doesn't throw; on failure only the two folders relative to the
    // executable are left out.
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        AddOnce(roots, executable.parent_path() / "catalogs");
        // For /opt/zp/bin/prog this gives /opt/zp/share/zarnopicker/catalogs.
        AddOnce(roots, executable.parent_path().parent_path() / CatalogFolder);
    }
    for (const std::filesystem::path& root : DataDirsCatalogRoots(environment))
        AddOnce(roots, root);
    AddOnce(roots, std::filesystem::path(ZP_INSTALL_PREFIX) / CatalogFolder);
    return roots;
}

std::optional<CatalogTexts> FindUserCatalog(std::string_view name, std::string_view builtInLanguage)
{
    return FindAndLoadCatalog(name, builtInLanguage, ProcessEnvironment, CatalogRoots());
}

}  // namespace zp::desktop
