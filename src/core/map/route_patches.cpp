/*
 * Decides which of the manifest's dynamic unlocks apply under the progress block, and stamps their
 * patch tiles into a 32 x 32 screen tile map. draw_route_patches filters the unlocks by screen and
 * by unlock_in_force, then hands each one to draw_unlock. The map is never cleared, so the new
 * tiles overwrite whatever the caller passed in.
 */
#include "core/map/route_patches.hpp"

namespace orv2::map {

bool unlock_in_force(const DynamicUnlock& unlock, ProgressBytes progress) {
  // Mask 0 is tested first, so its offset is never read and may be any value.
  if (unlock.mask == 0) return true;
  if (unlock.progress_offset >= progress.size()) return false;
  return (progress[unlock.progress_offset] & unlock.mask) != 0;
}

void draw_unlock(const OverworldManifest& manifest, const DynamicUnlock& unlock, ScreenTilemap tilemap) {
  for (const auto& placement : unlock.patches) {
    for (const std::uint64_t id : placement.patch_ids) {
      if (id >= manifest.patches.size()) continue;
      for (const auto& tile : manifest.patches[id].tiles) {
        // The sums are taken before the modulo, so a column never carries into the next row.
        const std::size_t column = (std::size_t{placement.x} + tile.dx) % kScreenTilemapSide;
        const std::size_t row = (std::size_t{placement.y} + tile.dy) % kScreenTilemapSide;
        // For example, x 30 + dx 3 = 33, and 33 % 32 gives column 1 on the same row.
        tilemap[row * kScreenTilemapSide + column] = tile.tile;
      }
    }
  }
}

void draw_route_patches(const OverworldManifest& manifest, std::uint8_t screen, ProgressBytes progress,
                        ScreenTilemap tilemap) {
  if (screen == kHubScreen) return;
  for (const auto& unlock : manifest.dynamic_unlocks) {
    if (unlock.screen_id == screen && unlock_in_force(unlock, progress)) {
      draw_unlock(manifest, unlock, tilemap);
    }
  }
}

}  // namespace orv2::map
