/*
 * Builds the castle door screen and the game-over screen, then hands each to
 * compose_castle_picture. For the door, build_castle_screen starts from the castle reveal tiles
 * and tile map. It then either swaps in the congratulations tiles and map from the castle scripts,
 * or opens the gate window rows and lists the sprites in draw order. render_castle_screen composes
 * that with the door's palettes. The game-over screen keeps its whole state in a packed 64-bit
 * GameOverWord, from which shard_marker_positions derives the rising markers and the descending
 * sign.
 */
#include "core/castle/castle_screen.hpp"

#include "core/castle/shard_slots.hpp"

namespace orv2::castle {
namespace {

// Row width of every tile map handled here: the cell at row r, column c is byte r * 32 + c.
constexpr std::size_t kMapColumns = 32;
constexpr std::size_t kCongratsFirstTile = 128;
constexpr std::uint8_t kGameOverBackground = 228;

// The gate: tile rows 14 up to 10, cells 8..11, show a 5-row window of a 10-row strip of 4-byte
// rows; g bars open shows rows from 20 - 4g on.
constexpr std::uint8_t kGateMaxBars = 5;
constexpr std::size_t kGateBottomRow = 14;
constexpr std::size_t kGateRows = 5;
constexpr std::size_t kGateFirstCell = 8;
constexpr std::size_t kGateCells = 4;

bool congratulations(const CastleDoor& door) {
  return door.state == kDoorCongratsEntry || door.state == kDoorCongrats;
}

void place_congrats_tiles(std::span<const std::uint8_t> bytes, video::TileSet& tiles) {
  // Only whole tiles are decoded: trailing bytes shorter than kTileBytes are ignored, and tiles
  // that would land past the end of the set are dropped rather than growing it.
  for (std::size_t i = 0; (i + 1) * video::kTileBytes <= bytes.size(); ++i) {
    const std::size_t slot = kCongratsFirstTile + i;
    if (slot >= tiles.size()) break;
    tiles[slot] = video::decode_tile(bytes.subspan(i * video::kTileBytes).first<video::kTileBytes>());
  }
}

void open_gate(std::uint8_t bars, std::span<const std::uint8_t> windows, assets::Bytes& tilemap) {
  if (bars < 1 || bars > kGateMaxBars) return;
  // Worked: one bar starts at strip byte 16, three bars at byte 8, five bars at byte 0. The window
  // needs 20 bytes from there, so three bars need a strip of at least 28 bytes and one bar at
  // least 36.
  const std::size_t first = 20 - 4 * std::size_t{bars};
  if (windows.size() < first + kGateRows * kGateCells) return;
  // Window row w goes to map row 14 - w, so row 14 takes strip bytes first..first+3 and row 10 the
  // last four.
  for (std::size_t w = 0; w < kGateRows; ++w) {
    const std::size_t row = kGateBottomRow - w;
    for (std::size_t k = 0; k < kGateCells; ++k) {
      const std::size_t cell = row * kMapColumns + kGateFirstCell + k;
      if (cell < tilemap.size()) tilemap[cell] = windows[first + w * kGateCells + k];
    }
  }
}

}  // namespace

CastleScreen build_castle_screen(const map::CastleRevealGraphics& graphics, const CastleScripts& scripts,
                                 const CastleDoor& door) {
  CastleScreen screen;
  screen.tiles = graphics.decode_tiles();

  // The congratulations states return with no sprites at all; without a tilemap blob the map stays
  // empty, which draws colour 0 everywhere.
  if (congratulations(door)) {
    if (const auto tiles = scripts.blob("castle_congrats_tiles");
        tiles && tiles->size() >= video::kTileBytes) {
      place_congrats_tiles(*tiles, screen.tiles);
    }
    if (const auto tilemap = scripts.blob("castle_congrats_tilemap"))
      screen.tilemap.assign(tilemap->begin(), tilemap->end());
    return screen;
  }

  screen.tilemap.assign(graphics.tilemap().begin(), graphics.tilemap().end());
  if (const auto windows = scripts.blob("castle_row_windows"))
    open_gate(door.gate_bars, *windows, screen.tilemap);

  // Request order is the draw tie-break for sprites sharing an x: the flying shard, then the
  // player, then the placed shards in slot order.
  if (door.sprite_shown != 0) screen.sprites.push_back({door.shard_x, door.shard_y, door.shard_sprite});
  // Once the sixth shard is placed the player has left the gate to the opening.
  if (!(door.state == kDoorPlacement && door.menu > 1)) {
    screen.sprites.push_back({door.player_x, door.player_y, door.player_sprite});
  }
  for (const ShardSlot& slot : kShardSlots) {
    // Bit 7 of a shard's byte marks it as placed.
    if ((door.shard_bytes[slot.shard_index] & 0x80) != 0)
      screen.sprites.push_back({slot.x, slot.y, slot.placed_sprite});
  }
  return screen;
}

video::ShadeFrame render_castle_screen(const map::CastleRevealGraphics& graphics,
                                       const CastleScripts& scripts,
                                       std::span<const std::uint8_t> sprite_table, const CastleDoor& door,
                                       int width, int height, bool token_mode) {
  const CastleScreen screen = build_castle_screen(graphics, scripts, door);
  return compose_castle_picture(screen.tiles, screen.tilemap, door.background_palette, door.sprite_palette_0,
                                door.sprite_palette_1, screen.sprites, sprite_table, width, height,
                                token_mode);
}

std::uint64_t GameOverWord::pack() const {
  // Each field is widened to 64 bits before shifting. {0x1234, 0xD0, 0x39, 0x56, 0x3F} packs to
  // 0x3F5639D01234.
  return std::uint64_t{countdown} | std::uint64_t{sprite_palette_0} << 16 |
         std::uint64_t{sprite_palette_1} << 24 | std::uint64_t{frame} << 32 | std::uint64_t{shard_bits} << 40;
}

GameOverWord GameOverWord::unpack(std::uint64_t word) {
  return {static_cast<std::uint16_t>(word), static_cast<std::uint8_t>(word >> 16),
          static_cast<std::uint8_t>(word >> 24), static_cast<std::uint8_t>(word >> 32),
          static_cast<std::uint8_t>(word >> 40)};
}

std::vector<SpriteRequest> shard_marker_positions(std::uint64_t word) {
  const GameOverWord state = GameOverWord::unpack(word);
  const unsigned c = state.countdown;
  std::vector<SpriteRequest> out;
  for (const ShardSlot& slot : kShardSlots) {
    if ((state.shard_bits >> slot.game_over_bit & 1) == 0) continue;
    SpriteRequest marker{slot.x, slot.y, slot.placed_sprite};
    // Below 128 the marker moves up one line per countdown step and cycles lists 222..225 every
    // two steps. At 100, y is slot.y - 28 and the list is 222 + (50 & 3) = 224. The uint8 cast
    // wraps, so at 0 a slot at y 70 ends at 198.
    if (c < 128) {
      marker.y = static_cast<std::uint8_t>(slot.y + c - 128);
      marker.list = static_cast<std::uint8_t>(222 + ((c >> 1) & 3));
    }
    out.push_back(marker);
  }
  // The sign appears once the countdown drops below 256 and moves down a line every two steps: 255
  // gives y 1, 200 gives 28, and from 191 it stays at 32. Bit 4 of the frame counter picks list
  // 228 over 227.
  if (c < 256) {
    const auto y = static_cast<std::uint8_t>(c < 192 ? 32 : 32 - ((c - 192) >> 1));
    out.push_back({68, y, static_cast<std::uint8_t>((state.frame & 0x10) == 0 ? 227 : 228)});
  }
  return out;
}

video::ShadeFrame render_game_over(const map::CastleRevealGraphics& graphics,
                                   std::span<const std::uint8_t> sprite_table, std::uint64_t word, int width,
                                   int height, bool token_mode) {
  const GameOverWord state = GameOverWord::unpack(word);
  const std::vector<SpriteRequest> sprites = shard_marker_positions(word);
  // Unlike the door screen, the tiles and tile map are used as the graphics hold them, with no
  // gate or congratulations changes.
  return compose_castle_picture(graphics.decode_tiles(), graphics.tilemap(), kGameOverBackground,
                                state.sprite_palette_0, state.sprite_palette_1, sprites, sprite_table, width,
                                height, token_mode);
}

}  // namespace orv2::castle
