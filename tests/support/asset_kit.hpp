#pragma once

// A complete, valid asset folder of synthetic data: every required item, every optional item and
// all 32 level file sets. The levels are one small playable course drawn in simple shapes
// (tests/support/kit_levels.hpp, kit_tiles.hpp, kit_objects.hpp); every screen of every level
// names scene script 2, which runs when a screen transition starts (the course has none): it
// transfers the kit's 1024 bytes of bank 11 to tile memory 0x8B00 and then swaps in tileset 2.
// A test leaves out or breaks single files before handing the kit to a source or writing it to
// a folder. The overworld and castle are a small world drawn in simple shapes
// (tests/support/kit_world.hpp), and so are the title and file-select screens
// (tests/support/kit_front_end.hpp).

#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "core/assets/asset_source.hpp"
#include "tests/support/memory_source.hpp"

namespace orv2::test {

class AssetKit {
 public:
  // Every file, asset-folder path -> bytes.
  std::map<std::string, assets::Bytes, std::less<>> files;

  // Removes one file.
  AssetKit& leave_out(std::string_view path);
  // Replaces one file by bytes its reader rejects: a JSON document cut short, or a blob one byte
  // short (one byte long when it was empty). Files accepted at any length ("tileanim.bin",
  // "ending/credits.bin", "map/zone_animations.bin", the levels' tile blocks) still load after
  // it, and so does the walk table, whose streams follow its 1024 bytes of pointers.
  AssetKit& break_file(std::string_view path);
  // Removes every optional file: the overworld, castle and ending items and the scene items.
  AssetKit& leave_out_optional();

  MemorySource source() const;
  // Writes every file under `folder`, creating folders as needed; false when a write failed.
  bool write_to(const std::filesystem::path& folder) const;
};

// The complete kit.
AssetKit asset_kit();

// The optional files, in load order.
std::span<const std::string_view> optional_kit_paths();
// The required files outside the levels folder, in load order.
std::span<const std::string_view> required_kit_paths();

// Writes the complete kit under `folder` (the wrapper of tools/write_asset_kit.sh); false when
// a write failed.
bool write_asset_kit(const std::filesystem::path& folder);

}  // namespace orv2::test
