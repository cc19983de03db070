#pragma once

// Small synthetic castle inputs: castle script blobs by name, sprite tables in the two forms the
// castle screens and rooms read, and a castle screen's tiles and tile map.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/assets/asset_source.hpp"
#include "core/castle/castle_scripts.hpp"
#include "core/map/map_blobs.hpp"

namespace orv2::test {

struct NamedBlob {
  std::string name;
  assets::Bytes bytes;
};

// Castle scripts holding `blobs` back to back in this order, loaded through CastleScripts::load.
castle::CastleScripts castle_scripts_of(const std::vector<NamedBlob>& blobs);

// One sprite cell of a list, offsets from the list's origin.
struct TestSprite {
  std::int8_t dy = 0;
  std::int8_t dx = 0;
  std::uint8_t tile = 0;
  std::uint8_t attr = 0;
};
using TestSpriteLists = std::vector<std::pair<std::uint8_t, std::vector<TestSprite>>>;

// A bank-mapped sprite table (byte i at console 0x4000 + i): 242 list addresses, then the given
// lists, each ended by a y offset of 0x80. Lists not given have address 0 (none).
assets::Bytes bank_sprite_table(const TestSpriteLists& lists);

// A sprite-list table read from console `base`: 64 list addresses, then the given lists ended
// by tile 0xFF. `pieces` are ladder pieces for metasprite m (list 49 + m): 3-byte records
// (column, row, tile) ended by 255.
struct TestPiece {
  std::uint8_t column = 0;
  std::uint8_t row = 0;
  std::uint8_t tile = 0;
};
assets::Bytes room_sprite_table(
    std::uint16_t base, const TestSpriteLists& lists,
    const std::vector<std::pair<std::uint8_t, std::vector<TestPiece>>>& pieces = {});

// A tile of one colour index everywhere.
assets::Bytes solid_tile(std::uint8_t colour);
// A tile with colour `colour` in its top-left 4 x 4 quarter and `rest` elsewhere.
assets::Bytes corner_tile(std::uint8_t colour, std::uint8_t rest);

// Castle graphics for the picture tests: tile data of 384 tiles in which tile slot 256 + b (the
// background's byte b < 128) and slot b (b >= 128, and every sprite tile) get recognisable
// patterns, and a 24-row tile map with a sky, a wall with the gate at cells 8..11 of rows 10 to
// 14, the ground row 14 and the earth row 15.
map::CastleRevealGraphics castle_graphics();

}  // namespace orv2::test
