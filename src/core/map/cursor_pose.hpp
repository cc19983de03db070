#pragma once

// The map cursor's sprites taken from the overworld manifest's cursor poses.

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/map/overworld_manifest.hpp"

namespace orv2::map {

// A cursor sprite's tile that is never drawn.
inline constexpr std::uint8_t kHiddenCursorTile = 0x7F;

// One sprite of the cursor, placed relative to the cursor's position.
struct CursorSprite {
  std::uint8_t dx = 0;    // pixels right of the cursor position: 0 or 8
  std::uint8_t dy = 0;    // pixels below the cursor position: 0 or 8
  std::uint8_t tile = 0;  // sprite tile number
  std::uint8_t attr = 0;  // sprite attribute byte

  bool operator==(const CursorSprite&) const = default;
};

// At most four sprites, without allocating.
struct CursorSprites {
  std::array<CursorSprite, 4> sprites{};
  std::size_t count = 0;

  const CursorSprite* begin() const { return sprites.data(); }
  const CursorSprite* end() const { return sprites.data() + count; }
  std::size_t size() const { return count; }
};

// The sprites of the pose at position `pose_index` (0..15, kept by the map state) of the
// manifest's cursor_poses. Sprite i goes to (8 x (i mod 2), 8 x (i / 2)) whatever its own
// dx and dy hold; a sprite with tile 0x7F is left out; a position past the list gives none.
CursorSprites cursor_pose_sprites(const OverworldManifest& manifest, std::size_t pose_index);

}  // namespace orv2::map
