// Not a check: the asset-folder kit written to a folder for a manual run of the program.
// tools/write_asset_kit.sh runs it with ORV2_ASSET_KIT_DIR naming the folder; it stays disabled
// in ordinary test runs.

#include <cstdlib>

#include <gtest/gtest.h>

#include "platform/utf8_path.hpp"
#include "tests/support/asset_kit.hpp"

namespace orv2 {
namespace {

TEST(AssetKitTool, DISABLED_WriteKitFolder) {
  const char* folder = std::getenv("ORV2_ASSET_KIT_DIR");
  ASSERT_NE(folder, nullptr) << "set ORV2_ASSET_KIT_DIR to the folder to write";
  ASSERT_TRUE(test::write_asset_kit(platform::path_from_utf8(folder))) << "could not write " << folder;
}

}  // namespace
}  // namespace orv2
