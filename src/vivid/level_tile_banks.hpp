#pragma once

// The two tile banks of a colour level frame. The live level runs on the monochrome tile data and
// copies tiles into it while it plays (tileset swaps, scene transfers, animated tiles); the banks
// are rebuilt every frame from the colour edition's tiles, with the colour counterpart of every
// transfer the live data shows, and the monochrome bytes where a change has no counterpart.

#include <array>
#include <cstdint>
#include <expected>
#include <span>
#include <vector>

#include "core/level/level_context.hpp"
#include "core/scene/scene_transfer.hpp"
#include "core/scene/tileset.hpp"
#include "core/video/vqx.hpp"
#include "vivid/arena_records.hpp"
#include "vivid/level_presentation.hpp"
#include "vivid/player_graphics.hpp"
#include "vivid/presentation.hpp"

namespace orv2::vivid {

// What the banks are rebuilt from, read out of the live level.
struct LevelTileState {
  std::span<const std::uint8_t> initial;  // tile data 0x8800-0x97FF as the level started
  std::span<const std::uint8_t> live;     // the same as the running level has changed it
  std::span<const scene::TilesetEntry> swaps;
  std::span<const std::uint8_t> extra_tiles;  // the tileset list's tiles for 0x8E80
  std::span<const scene::SceneTransferBlock> transfers;
  std::span<const std::uint8_t> anim_frames;  // 64-byte frames addressed set x 256 + frame x 64
  std::uint8_t anim_enabled = 0;              // 0: no animated tiles
  std::uint8_t anim_set = 0;                  // two low bits count
  std::uint8_t anim_counter = 0;              // the frame shown is counter - 1
  bool second_player_block = false;           // the player's second tile block is in use
};

LevelTileState level_tile_state(const level::LevelContext& level);

// One transfer the live level may have made: its monochrome source bytes and where it lands.
struct TransferRange {
  std::span<const std::uint8_t> source;
  std::size_t destination = 0;  // offset into the tile data
  std::uint8_t bank = 0;        // where the source lies in the cartridge, and its colour twin
  std::uint16_t address = 0;
};

// Swaps (background to 0xA00, objects to 0x300), the extra tiles (0x680 from bank 7 at 0x7800),
// then the transfer blocks (to 0xA00 and to 0x300); sorted longest first, stably.
std::vector<TransferRange> transfer_candidates(const LevelTileState& state);
void transfer_candidates_into(const LevelTileState& state, std::vector<TransferRange>& out);

struct VividTileBanks {
  std::vector<std::uint8_t> bank0;  // player tiles, then the level's tile data
  std::vector<std::uint8_t> bank1;  // player tiles, then the level's second-bank tiles
  std::vector<std::uint8_t> done;   // working flags, one per tile slot
  std::vector<TransferRange> candidates;  // working list
  video::VqxBanks view() const { return {bank0, bank1}; }
};

// Never fails: lengths or positions that do not fit leave the bytes concerned as they are. `arena`
// and `entry` are given only while the arena is in use.
void vivid_level_tile_banks(const LevelTileState& state, const Presentation& presentation,
                            const LevelPresentation& level, const PlayerGraphics& player, const ArenaRecord* arena,
                            const AttrMap* entry, VividTileBanks& out);

// The 8x8 colour indices of the tiles of both banks, decoded when first asked for in a frame.
class DecodedTiles {
 public:
  using Tile = std::array<std::uint8_t, 64>;  // colour index of pixel (x, y) at 8y + x
  // Forgets every decoded tile: the banks have changed.
  void reset(const VividTileBanks& banks);
  // The tile at byte `offset` of the bank that attribute bit 3 chooses; the colour model's error
  // when its 16 bytes pass the bank's end.
  std::expected<const Tile*, video::VqxError> tile(std::uint8_t attr, std::size_t offset);

  // The same tile as background samples under `attr`: flips applied, each pixel (priority bit,
  // colour, palette). Kept for the last attribute asked for each tile.
  using Samples = std::array<video::VqxSample, 64>;
  std::expected<const Samples*, video::VqxError> samples(std::uint8_t attr, std::size_t offset);

 private:
  std::size_t slot_of(std::uint8_t attr, std::size_t offset) const;

  video::VqxBanks banks_;
  std::vector<Tile> tiles_;
  std::vector<std::uint8_t> decoded_;  // per 16-byte slot of both banks
  std::vector<Samples> samples_;
  std::vector<std::int16_t> sample_attr_;  // the attribute samples_ were made with, -1 none
  std::size_t bank0_slots_ = 0;
};

}  // namespace orv2::vivid
