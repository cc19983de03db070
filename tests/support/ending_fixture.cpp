/*
 * Builds ending inputs: an AssetFile assembled in three checked steps from pattern blocks with
 * distinct seeds, and trivial numbered sprite lists.
 */
#include "tests/support/ending_fixture.hpp"

#include <cstdlib>
#include <utility>

#include "tests/support/world_docs.hpp"

namespace orv2::test {

ending::AssetFile ending_asset_file() {
  auto file = ending::AssetFile::new_ending(pattern_bytes(6144, 40), pattern_bytes(1024, 41));
  // Each step runs only when the one before succeeded; any failure reaches the abort.
  if (file) file = std::move(*file).with_transfer_sources(pattern_bytes(2048, 42), pattern_bytes(1024, 43));
  if (file) file = std::move(*file).with_background_transfer(pattern_bytes(4096, 44));
  if (!file) std::abort();  // the sizes above are the exact ones
  return *std::move(file);
}

std::vector<level_docs::SpriteMapping> numbered_sprite_lists(std::size_t count) {
  std::vector<level_docs::SpriteMapping> lists(count);
  for (std::size_t n = 0; n < count; ++n) lists[n] = {{0, 0, static_cast<std::uint8_t>(n), 0}};
  return lists;
}

}  // namespace orv2::test
