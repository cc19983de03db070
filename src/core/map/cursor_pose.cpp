/*
 * Turns one of the manifest's cursor poses into up to four sprites laid on a 2x2 grid by index,
 * dropping the hidden tile.
 */
#include "core/map/cursor_pose.hpp"

namespace orv2::map {

CursorSprites cursor_pose_sprites(const OverworldManifest& manifest, std::size_t pose_index) {
  CursorSprites out;
  if (pose_index >= manifest.cursor_poses.size()) return out;
  const auto& tiles = manifest.cursor_poses[pose_index].tiles;
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    if (tiles[i].tile == kHiddenCursorTile) continue;
    // Position comes from the index, not from the tile's own dx/dy: index 3 gives (8, 8). The
    // four-entry tiles array keeps count at most 4.
    out.sprites[out.count++] = CursorSprite{
        .dx = static_cast<std::uint8_t>(8 * (i % 2)),
        .dy = static_cast<std::uint8_t>(8 * (i / 2)),
        .tile = tiles[i].tile,
        .attr = tiles[i].attr,
    };
  }
  return out;
}

}  // namespace orv2::map
