// Where the desktop host looks for the user's catalog.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "platform/desktop/catalog_lookup.h"

namespace zp::desktop::test {
namespace {

TEST(CatalogLookup, RootsAreBesideTheExecutableThenUnderThePrefix)
{
    const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    const std::vector<std::filesystem::path> roots = CatalogRoots();
    ASSERT_EQ(roots.size(), 3u);
    EXPECT_EQ(roots[0], (folder / "catalogs").lexically_normal());
    EXPECT_EQ(roots[1], (folder.parent_path() / "share/zarnopicker/catalogs").lexically_normal());
    EXPECT_EQ(roots[2], (std::filesystem::path(ZP_INSTALL_PREFIX) / "share/zarnopicker/catalogs").lexically_normal());
}

}  // namespace
}  // namespace zp::desktop::test
