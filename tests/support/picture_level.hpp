#pragma once

// A small hand-made level for the level picture's tests and benchmarks: a few background tiles
// with distinct patterns, digit glyphs for the status bar, a 2 x 1-screen layout of ground,
// bricks, blocks and clouds, sprite tiles whose shapes show their flips, and player and object
// metasprites. It owns everything a LevelPictureInput points at.

#include <cstdint>
#include <vector>

#include "core/camera/camera.hpp"
#include "core/level/level_draw_state.hpp"
#include "core/level_docs/hud_strip.hpp"
#include "core/level_docs/metatile_table.hpp"
#include "core/player/player_sim.hpp"
#include "core/scenery/scenery_canvas.hpp"
#include "runtime/render/level_picture.hpp"
#include "runtime/render/motion.hpp"

namespace orv2::test {

// Background tile numbers of the picture level.
namespace picture_tiles {
inline constexpr std::uint8_t kSky = 0x00;
inline constexpr std::uint8_t kGround = 0x01;
inline constexpr std::uint8_t kBrick = 0x02;
inline constexpr std::uint8_t kCloud = 0x03;
inline constexpr std::uint8_t kHill = 0x04;
inline constexpr std::uint8_t kBlock = 0x05;
inline constexpr std::uint8_t kDigit0 = 0x80;  // 0x80..0x89 the digits
inline constexpr std::uint8_t kHudFrame = 0x8A;
inline constexpr std::uint8_t kHudSpace = 0x8B;
inline constexpr std::uint8_t kCross = 0xFF;  // what metatile override 24 shows
}  // namespace picture_tiles

// Metatile ids of the picture level (its table has 32 entries).
namespace picture_metatiles {
inline constexpr std::uint8_t kSky = 0;
inline constexpr std::uint8_t kGround = 1;
inline constexpr std::uint8_t kBrick = 2;
inline constexpr std::uint8_t kCloud = 3;
inline constexpr std::uint8_t kHill = 4;
inline constexpr std::uint8_t kBlock = 5;
inline constexpr std::uint8_t kTwentyFour = 24;  // bricks and blocks checkered
inline constexpr std::uint8_t kTableSize = 32;
}  // namespace picture_metatiles

// Object tile numbers: an arrow pointing up-left (shows both flips), a solid square, a ring.
namespace picture_sprites {
inline constexpr std::uint8_t kArrow = 1;
inline constexpr std::uint8_t kSquare = 2;
inline constexpr std::uint8_t kRing = 3;
inline constexpr std::uint8_t kPlayerFrame = 0;   // player metasprite: 2 x 2 tiles
inline constexpr std::uint8_t kShieldFrame = 1;   // shield: 4 rings around the player
inline constexpr std::uint8_t kShotFrame = 2;     // fireball / effect: one square
inline constexpr std::uint8_t kObjectSprite = 0;  // object metasprite: arrow and square
}  // namespace picture_sprites

struct PictureLevel {
  std::vector<level_docs::Metatile> metatiles;
  std::uint8_t level_palette = 0xE4;
  level_docs::LayoutGeometry dims{2, 1, 0x0FFF, 1};
  std::vector<std::uint8_t> cells;  // 32 x 16 metatile ids
  std::vector<player::MetatileOverride> overrides;
  std::vector<std::uint8_t> background_tiles;  // 4096 bytes from console 0x8800
  std::uint16_t camera_x = 120;
  std::uint16_t camera_y = 184;
  camera::CameraBounds bounds;
  level_docs::HudStrip hud;
  std::vector<std::uint8_t> hud_row;  // the strip with its digits written
  bool with_status_bar = true;
  bool hud_apart = false;
  level::LevelDrawState draw;
  bool with_draw = false;
  std::optional<std::uint8_t> palette_override;
  bool token_mode = false;
  render::MotionOffsets motion;
  scenery::SceneryCanvas scenery;
  bool with_scenery = false;

  // An input pointing into this record; it stays valid while the record lives unchanged.
  render::LevelPictureInput input(render::ViewGeometry view) const;

  // Layout size in screens, every cell `fill`; the bounds follow the level size.
  void resize(std::uint16_t width, std::uint16_t height, std::uint8_t fill);
  void set_cell(std::size_t column, std::size_t row, std::uint8_t metatile);
};

// The level with ground, bricks, a block, clouds and a layout cell of metatile 24, the camera
// near its left end, a status bar with digits 1..9 and 0, and no draw state.
PictureLevel picture_level();

// A draw state with the picture level's sprite tiles and tables and nothing visible.
level::LevelDrawState picture_draw_state();

}  // namespace orv2::test
