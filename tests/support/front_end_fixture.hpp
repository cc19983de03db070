#pragma once

// Small readable front-end graphics: title and file-select screens drawn from a handful of
// patterned tiles, the fixed screens' sprite lists, and demo tapes built from pairs.

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "core/assets/asset_source.hpp"
#include "core/front_end/front_end_assets.hpp"
#include "tests/support/world_docs.hpp"

namespace orv2::test {

// Background tile ids of the fixture screens (signed addressing).
namespace screen_tiles {
inline constexpr std::uint8_t kBlank = 0;
inline constexpr std::uint8_t kBrick = 1;   // the title's and file select's top-left cell
inline constexpr std::uint8_t kDots = 2;    // the cell beside it
inline constexpr std::uint8_t kSolid = 3;
inline constexpr std::uint8_t kStripes = 4;
inline constexpr std::uint8_t kGround = 5;  // bottom row; its pixel row 7 is 1, 2, 1, 2, ...
inline constexpr std::uint8_t kSign = 6;    // file select: a top-row cell unlike its parity cell
inline constexpr std::uint8_t kPipe = 7;
inline constexpr std::uint8_t kBlock = 8;
}  // namespace screen_tiles

// Sprite tiles (unsigned addressing): digits at 0x80 + d, then the figures.
namespace sprite_tiles {
inline constexpr std::uint8_t kDigits = 0x80;
inline constexpr std::uint8_t kFigure = 0x90;
inline constexpr std::uint8_t kEasyFigure = 0x91;
inline constexpr std::uint8_t kEraseFigure = 0x92;
inline constexpr std::uint8_t kBlockFigure = 0x93;
inline constexpr std::uint8_t kPuff = 0x94;
inline constexpr std::uint8_t kEasySign = 0x95;
}  // namespace sprite_tiles

// A 16-byte console tile from eight rows of eight colour digits '0'..'3'.
std::array<std::uint8_t, 16> tile_from_rows(const std::array<const char*, 8>& rows);

// The two screens' graphics with the given demo tapes blob (1024 bytes).
FrontEndFiles front_end_screens(assets::Bytes demo_tapes);
front_end::FrontEndAssets front_end_screen_assets(assets::Bytes demo_tapes);

// The fixed screens' sprite lists as a bank mapped at 0x4000: lists 0..17 the figure, 32..49
// the easy-mode figure, 201..206 the erase figure, 207..210 the block-hit figure, 211..214 the
// puff, 241 the easy-mode sign; every other list empty.
assets::Bytes fixed_screen_sprite_bank();

// One demo tape of (buttons, repeat) pairs, zero-padded to 256 bytes.
assets::Bytes demo_tape(std::span<const std::pair<std::uint8_t, std::uint8_t>> pairs);
// The 1024-byte blob of four tapes, stored last tape first.
assets::Bytes demo_tapes_blob(const std::array<assets::Bytes, 4>& tapes);

}  // namespace orv2::test
