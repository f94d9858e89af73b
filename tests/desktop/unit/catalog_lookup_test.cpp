// Where the desktop host looks for the user's catalog.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop/catalog_lookup.h"

namespace zp::desktop::test {
namespace {

EnvironmentGetter Getter(std::map<std::string, std::string> environment)
{
    return [environment](std::string_view name) -> std::optional<std::string> {
        auto found = environment.find(std::string(name));
        if (found == environment.end())
            return std::nullopt;
        return found->second;
    };
}

// The user's folder first, the program's own tree next, the system's data
// folders after it and the install prefix last; each folder once.
TEST(CatalogLookup, RootsComeUserFirstThenBesideTheExecutableThenSystemWide)
{
    const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::filesystem::path home = "/data/ann/zarnopicker/catalogs";
    const std::filesystem::path beside = (folder / "catalogs").lexically_normal();
    const std::filesystem::path moved = (folder.parent_path() / "share/zarnopicker/catalogs").lexically_normal();
    const std::filesystem::path system = "/opt/share/zarnopicker/catalogs";
    const std::filesystem::path prefix =
        (std::filesystem::path(ZP_INSTALL_PREFIX) / "share/zarnopicker/catalogs").lexically_normal();
    const std::vector<std::filesystem::path> roots = CatalogRoots(Getter(
        {{"XDG_DATA_HOME", "/data/ann"}, {"XDG_DATA_DIRS", "/opt/share:relative:/opt/share:" ZP_INSTALL_PREFIX "/share"}}));
    const std::vector<std::filesystem::path> expected = {home, beside, moved, system, prefix};
    EXPECT_EQ(roots, expected);
}

}  // namespace
}  // namespace zp::desktop::test
