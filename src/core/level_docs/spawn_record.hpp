#pragma once

// A level's object spawn list as the manifest stores it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/json/reader.hpp"

namespace orv2::level_docs {

struct SpawnRecord {
  std::uint16_t x = 0;                  // world x in pixels, a multiple of 8
  std::uint16_t y = 0;                  // world y in pixels, a multiple of 8
  std::uint8_t anim_index = 0;          // the object's animation index (its kind)
  std::uint8_t mode_flag = 0;           // 0 always spawns, 1 left out in easy mode
  std::uint8_t sprite_id = 0;           // sprite number from the level mode's anim-to-sprite table
  std::array<std::int8_t, 4> hitbox{};  // extent record of that sprite: top, bottom, left, right
  // The game's 6-byte spawn form: x high, x low, mode flag, y high, y low, animation index.
  std::array<std::uint8_t, 6> raw{};

  bool operator==(const SpawnRecord&) const = default;
};

struct ObjectStream {
  std::string table_label;           // source-listing name of the spawn-stream table
  std::uint8_t table_bank = 0;       // cartridge bank of the spawn streams (3 as imported)
  std::uint32_t stream_rom = 0;      // cartridge offset of the level's packed stream
  std::uint32_t packed_len = 0;      // packed length in bytes, end byte 0xFF included
  std::vector<SpawnRecord> records;  // the spawns in stream order

  bool operator==(const ObjectStream&) const = default;
};

json::JsonResult<void> read_json(const json::Node& node, SpawnRecord& out);
json::JsonResult<void> read_json(const json::Node& node, ObjectStream& out);
json::Value write_json(const SpawnRecord& record);
json::Value write_json(const ObjectStream& stream);

}  // namespace orv2::level_docs
