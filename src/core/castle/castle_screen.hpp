#pragma once

// The two screens that show the final castle: the door sequence (gate windows, the player, the
// flying and the placed shards, or the congratulations screen) and the game-over screen (the
// collected shards rising from their slots).

#include <cstdint>
#include <span>
#include <vector>

#include "core/assets/asset_source.hpp"
#include "core/castle/castle_door.hpp"
#include "core/castle/castle_picture.hpp"
#include "core/castle/castle_scripts.hpp"
#include "core/map/map_blobs.hpp"
#include "core/video/decoded_tile.hpp"
#include "core/video/picture.hpp"

namespace orv2::castle {

// What the castle picture draws: tiles, a 32-column tile map and the sprite requests.
struct CastleScreen {
  video::TileSet tiles;                // the castle reveal tiles, possibly changed
  assets::Bytes tilemap;               // 32 cells a row
  std::vector<SpriteRequest> sprites;  // in draw-list order
};

// The door sequence's screen for `door`.
CastleScreen build_castle_screen(const map::CastleRevealGraphics& graphics, const CastleScripts& scripts,
                                 const CastleDoor& door);

// The door sequence's picture, with the door's palettes.
video::ShadeFrame render_castle_screen(const map::CastleRevealGraphics& graphics,
                                       const CastleScripts& scripts,
                                       std::span<const std::uint8_t> sprite_table, const CastleDoor& door,
                                       int width, int height, bool token_mode);

// The game-over screen's state as one word, from the low bits up: the countdown (16 bits), the
// two sprite palette bytes taken from the level (palette 0 in the lower byte), the screen's frame
// counter byte, the shard bits byte (bits 5..0: ProgressBlock bytes 5, 9, 29, 23, 17, 14).
struct GameOverWord {
  std::uint16_t countdown = 0;
  std::uint8_t sprite_palette_0 = 0;
  std::uint8_t sprite_palette_1 = 0;
  std::uint8_t frame = 0;
  std::uint8_t shard_bits = 0;

  std::uint64_t pack() const;
  static GameOverWord unpack(std::uint64_t word);
};

// The game-over screen's sprites: a marker for each collected shard (rising once the countdown
// is below 128) and, below a countdown of 256, the sign coming down from the top.
std::vector<SpriteRequest> shard_marker_positions(std::uint64_t word);

// The game-over picture: the castle as the graphics hold it, background palette 228.
video::ShadeFrame render_game_over(const map::CastleRevealGraphics& graphics,
                                   std::span<const std::uint8_t> sprite_table, std::uint64_t word, int width,
                                   int height, bool token_mode);

}  // namespace orv2::castle
