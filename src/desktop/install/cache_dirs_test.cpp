/*
 * Checks that the vanilla folder is local/orv2-port/cache/vanilla and that a missing local folder
 * gives the error text.
 */
#include "desktop/install/cache_dirs.hpp"

#include <gtest/gtest.h>

namespace orv2::desktop::install {
namespace {

TEST(CacheDirs, VanillaLiesInTheUsersCacheFolder) {
  const std::filesystem::path local = std::filesystem::path("home") / "local";
  EXPECT_EQ(vanilla_cache_dir(local), local / "orv2-port" / "cache" / "vanilla");
  EXPECT_EQ(vanilla_cache_dir(std::nullopt), std::unexpected(std::string("Cannot find the vanilla cache directory")));
}

}  // namespace
}  // namespace orv2::desktop::install
