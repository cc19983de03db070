#pragma once

// A builder of small live levels for the level-frame tests and benchmarks: a layout of chosen
// size and metatiles, the manifest header, start points, spawn records, camera edge and scene
// tables, and a position-coded tile-animation source.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "core/assets/asset_source.hpp"
#include "core/joypad/frame_input.hpp"
#include "core/level/level_context.hpp"
#include "core/level_docs/level_assets.hpp"

namespace orv2::test {

// Byte i of the fixture's tile-animation source: the number of the 64-byte frame it lies in,
// so a copied frame tells which row (frame / 4) and phase (frame % 4) it came from.
std::uint8_t tile_anim_source_byte(std::size_t i);

class LevelFixture {
 public:
  LevelFixture();

  // Level number and manifest level id.
  LevelFixture& level(std::uint8_t number);
  // Layout size in screens, every cell `fill`; vertical wrap as the file layouts have it.
  LevelFixture& size(std::uint16_t width, std::uint16_t height, std::uint8_t fill = 0x58);
  // One cell, in metatile columns and rows.
  LevelFixture& cell(std::size_t column, std::size_t row, std::uint8_t metatile);
  // A whole metatile row of `metatile` (solid 0x10 by default) across the layout: a floor under
  // a player standing at y = row * 16 - 28.
  LevelFixture& floor(std::size_t row, std::uint8_t metatile = 0x10);
  LevelFixture& player_start(std::uint16_t x, std::uint16_t y);
  LevelFixture& camera_start(std::uint16_t x, std::uint16_t y);
  LevelFixture& secret_entry(std::uint16_t player_x, std::uint16_t player_y, std::uint16_t camera_x,
                             std::uint16_t camera_y);
  LevelFixture& no_secret_entry();
  LevelFixture& music(std::uint8_t track);
  LevelFixture& time_limit(std::uint8_t hundreds);
  LevelFixture& scene_state(std::uint8_t value);
  LevelFixture& object_palettes(std::uint8_t obp0, std::uint8_t obp1);
  // The manifest's tile-animation table value (the player's value is this + 1).
  LevelFixture& tile_anim_table_value(std::uint8_t value);
  // Bytes of the tile-animation source (position-coded), 4096 by default.
  LevelFixture& tile_anim_source_length(std::size_t length);
  LevelFixture& properties(std::uint8_t follow, std::uint8_t auto_scroll, std::uint8_t space);
  LevelFixture& spawn(std::uint16_t x, std::uint16_t y, std::uint8_t anim, std::uint8_t mode = 0);
  // Edge bits of screen (column, row); the edge table has one byte per screen.
  LevelFixture& edge(std::uint16_t column, std::uint16_t row, std::uint8_t bits);
  LevelFixture& scene(std::uint16_t column, std::uint16_t row, std::uint8_t value);
  LevelFixture& replacement(level::ReplacementLayout layout);
  LevelFixture& lives(std::uint8_t bcd);

  level_docs::LevelAssets assets() const;
  std::expected<level::LevelContext, std::string> build(std::uint8_t entry_flags = 0) const;
  // build() that must succeed (the fixture's own levels always do).
  level::LevelContext context(std::uint8_t entry_flags = 0) const;

 private:
  std::uint8_t level_ = 1;
  std::uint16_t width_ = 2;
  std::uint16_t height_ = 1;
  std::vector<std::uint8_t> cells_;
  level_docs::LevelManifest manifest_;
  std::size_t tile_anim_length_ = 4096;
  std::vector<std::uint8_t> edges_;
  std::vector<std::uint8_t> scenes_;
  std::optional<level::ReplacementLayout> replacement_;
  std::uint8_t lives_ = 0x05;
};

// The benchmarks' level: 16 x 3 screens with a floor across row 24 (y 0x180), the camera at
// (0x50, 0x148), the player standing on the floor at (0x40, 0x164), and a tile animation.
LevelFixture floor_level();

// One frame of buttons.
struct JoypadFrame {
  joypad::Joypad held;
  bool a = false, b = false, start = false, select = false;
};

// Steps the level once per frame of the script; returns how many frames stepped the tile
// animation.
int run_script(level::LevelContext& context, const std::vector<JoypadFrame>& script);
// `count` frames without buttons.
int run_idle(level::LevelContext& context, int count);
// One frame with Start (or Select) pressed.
void press_start(level::LevelContext& context);
void press_select(level::LevelContext& context);

}  // namespace orv2::test
