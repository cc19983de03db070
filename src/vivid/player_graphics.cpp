/*
 * Reads one character's three tile blocks and its sprite mapping set, with the tile and mapping
 * banks offset by the character and the addresses picked by variant.
 */
#include "vivid/player_graphics.hpp"

#include "vivid/bank_read.hpp"

namespace orv2::vivid {
namespace {

constexpr std::uint8_t kPlayerTileBank = 0x2A;     // + character
constexpr std::uint8_t kPlayerMappingBank = 0x2C;  // + character

struct VariantSources {
  std::uint16_t tiles_a;
  std::uint16_t tiles_b;
  std::uint16_t mapping_table;
};
constexpr std::uint16_t kSharedTiles = 0x4A00;
constexpr VariantSources kVariants[2] = {{0x4200, 0x5200, 0x4000}, {0x5A00, 0x6200, 0x6000}};

}  // namespace

VividResult<PlayerGraphics> build_player_graphics(const Bundle& bundle, std::uint8_t character, std::uint8_t variant) {
  // Any non-zero variant selects the second row.
  const VariantSources& sources = kVariants[variant == 0 ? 0 : 1];
  // Character 1 reads tiles from bank 0x2B and mappings from 0x2D.
  const auto tile_bank = static_cast<std::uint8_t>(kPlayerTileBank + character);
  PlayerGraphics graphics;
  // Each pair holds a pointer to the member it fills, and the first failed copy returns before the
  // mappings are read.
  for (const auto& [block, address] : {std::pair{&graphics.tiles_a, sources.tiles_a},
                                       std::pair{&graphics.tiles_b, sources.tiles_b},
                                       std::pair{&graphics.tiles_shared, kSharedTiles}}) {
    auto bytes = bank_copy(bundle, tile_bank, address, kPlayerTileBlockBytes);
    if (!bytes) return std::unexpected(bytes.error());
    *block = std::move(*bytes);
  }
  auto mappings = read_sprite_mappings(bundle, static_cast<std::uint8_t>(kPlayerMappingBank + character),
                                       sources.mapping_table, kPlayerMappingCount);
  if (!mappings) return std::unexpected(mappings.error());
  graphics.mappings = std::move(*mappings);
  return graphics;
}

}  // namespace orv2::vivid
