#pragma once

// The metatile tables of the levels and scene tile sets: 512-byte blocks in bank 8 at
// 0x20000..0x237FF, numbered 1..28 and named "Level_TileMap_NN".

#include <cstdint>
#include <expected>
#include <string>

namespace orv2::extract {

struct LevelTileMapRef {
  std::uint8_t number = 0;   // 1..28
  std::uint32_t offset = 0;  // image offset of its 512 bytes

  bool operator==(const LevelTileMapRef&) const = default;
};

// The block a console address of bank 8 names. Failures: "$xxxx is outside $4000-$7FFF",
// "$xxxx is not a Level_TileMap", "Level_TileMap index {} is out of range".
std::expected<LevelTileMapRef, std::string> level_tilemap_index(std::uint16_t address);

// "Level_TileMap_07" and "tilemaps/mappings/07.bin" for block 7.
std::string level_tilemap_label(std::uint8_t number);
std::string level_tilemap_file(std::uint8_t number);

// "$xxxx is outside $4000-$7FFF": a console address that is not in a bank's window.
std::string outside_bank_window(std::uint16_t address);

}  // namespace orv2::extract
