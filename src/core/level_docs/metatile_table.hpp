#pragma once

// The level's metatiles: 16x16 blocks of four 8x8 background tiles, and their collision classes.

#include <array>
#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <vector>

#include "core/json/reader.hpp"

namespace orv2::level_docs {

struct Metatile {
  // Tile numbers of the quarters: top-left, top-right, bottom-left, bottom-right. A number t
  // below 128 is tile data 0x9000 + 16t, one of 128 or more is 0x8800 + 16(t - 128).
  std::array<std::uint8_t, 4> tiles{};

  bool operator==(const Metatile&) const = default;
};

// Written in the manifest as an object whose own "metatiles" key holds the list.
struct MetatileTable {
  std::vector<Metatile> metatiles;  // entry i defines metatile id i; 128 as imported

  bool operator==(const MetatileTable&) const = default;

  // 128 metatiles of four tile numbers each from exactly 512 bytes, metatile i at bytes 4i..4i+3.
  static std::expected<MetatileTable, std::string> from_bytes(std::span<const std::uint8_t> bytes);
};

inline constexpr std::size_t kMetatileTableBytes = 512;

// Collision class of a metatile id, by value 0..7.
enum class MetatileClass : std::uint8_t {
  Solid = 0,  // blocks and can be stood on
  Slope = 1,  // can be stood on, never blocks
  Coin = 2,
  Exit = 3,
  Water = 4,
  Hazard = 5,
  Moon = 6,
  Decor = 7,
};

json::JsonResult<void> read_json(const json::Node& node, Metatile& out);
json::JsonResult<void> read_json(const json::Node& node, MetatileTable& out);
json::JsonResult<void> read_json(const json::Node& node, MetatileClass& out);
json::Value write_json(const Metatile& metatile);
json::Value write_json(const MetatileTable& table);
json::Value write_json(MetatileClass value);

}  // namespace orv2::level_docs
