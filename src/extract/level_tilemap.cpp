/*
 * Turns a bank-8 console address into the numbered metatile block it names, and gives each block's
 * label and output file name. The window checks and the bank offset come from the cartridge map
 * helpers.
 */
#include "extract/level_tilemap.hpp"

#include <fmt/format.h>

#include "extract/cartridge_map.hpp"

namespace orv2::extract {

std::string outside_bank_window(std::uint16_t address) {
  return fmt::format("${:04X} is outside $4000-$7FFF", address);
}

std::expected<LevelTileMapRef, std::string> level_tilemap_index(std::uint16_t address) {
  if (!in_bank_window(address)) return std::unexpected(outside_bank_window(address));
  // The offset inside the bank window, which must be a whole number of 512-byte blocks.
  const std::uint32_t within = address - kBankWindowStart;
  if (within % kLevelTileMapBytes != 0) {
    return std::unexpected(fmt::format("${:04X} is not a Level_TileMap", address));
  }
  // Numbers start at 1: $4200 is 0x200 into the window, block 1 plus 1, so 2.
  const std::uint32_t number = within / kLevelTileMapBytes + 1;
  // Only 28 blocks exist: $7800 gives 0x3800 / 0x200 + 1 = 29, which is refused.
  if (number > kLevelTileMapCount) {
    return std::unexpected(fmt::format("Level_TileMap index {} is out of range", number));
  }
  // Bank 8 places $4000 at image offset 0x20000, so block 28 at $7600 is at 0x23600.
  return LevelTileMapRef{static_cast<std::uint8_t>(number), banked_offset(kLevelTileMapBank, address)};
}

std::string level_tilemap_label(std::uint8_t number) {
  return fmt::format("Level_TileMap_{:02}", number);
}

std::string level_tilemap_file(std::uint8_t number) {
  return fmt::format("tilemaps/mappings/{:02}.bin", number);
}

}  // namespace orv2::extract
