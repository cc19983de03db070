/*
 * Builds the title and file-select screens from a bundle. Each screen gets two tile banks
 * assembled from rows of bank reads, a tile map, a zero-padded attribute map, and background and
 * object palette RAM. Each screen is described by a table of sources, and build_screen reads them
 * in turn, returning the first error.
 */
#include "vivid/screen_presentation.hpp"

#include <algorithm>
#include <array>

#include "core/video/vqx.hpp"
#include "vivid/bank_read.hpp"

namespace orv2::vivid {
namespace {

constexpr std::uint8_t kScreenPaletteBank = 0x26;
// Both screens read their object palettes from this one address in the palette bank.
constexpr std::uint16_t kScreenObjPalettes = 0x78B0;

struct MapSource {
  std::uint8_t bank;
  std::uint16_t address;
  std::size_t length;  // the attribute map's carried bytes; the tile map always has 1024
};

struct ScreenSources {
  std::span<const TileBlockRow> bank0_rows;
  std::span<const TileBlockRow> bank1_rows;
  MapSource tile_map;
  MapSource attr_map;
  std::uint16_t bg_palettes;  // bank 0x26
};

//                                              length  bank  address  destination
constexpr std::array<TileBlockRow, 1> kTitleBank0 = {{{0x1000, 0x20, 0x4000, 0x800}}};
constexpr std::array<TileBlockRow, 2> kTitleBank1 = {{{0x300, 0x20, 0x5D00, 0x800},
                                                      {0xD00, 0x20, 0x5000, 0xB00}}};
constexpr std::array<TileBlockRow, 5> kFileSelectBank0 = {{{0x800, 0x06, 0x4000, 0x000},
                                                           {0x300, 0x1B, 0x7000, 0x800},
                                                           {0x380, 0x0C, 0x6ACA, 0xB00},
                                                           {0x380, 0x07, 0x6A00, 0xE80},
                                                           {0x600, 0x07, 0x5E00, 0x1200}}};
constexpr std::array<TileBlockRow, 3> kFileSelectBank1 = {{{0x800, 0x20, 0x6000, 0x000},
                                                           {0x300, 0x20, 0x5D00, 0x800},
                                                           {0xD00, 0x20, 0x5000, 0xB00}}};

// The attribute maps carry 576 and 564 bytes; read_padded_attr_map zero-fills them to the full map
// size.
constexpr ScreenSources kTitle = {kTitleBank0, kTitleBank1, {0x05, 0x59E5, kScreenMapBytes}, {0x20, 0x6800, 576}, 0x7870};
constexpr ScreenSources kFileSelect = {
    kFileSelectBank0, kFileSelectBank1, {0x0C, 0x4A52, kScreenMapBytes}, {0x25, 0x4000, 564}, 0x7D17};

VividResult<ScreenPresentation> build_screen(const Bundle& bundle, const ScreenSources& sources) {
  auto palettes = read_screen_palettes(bundle, sources.bg_palettes);
  if (!palettes) return std::unexpected(palettes.error());
  auto bank0 = assemble_tile_block(bundle, sources.bank0_rows);
  if (!bank0) return std::unexpected(bank0.error());
  auto bank1 = assemble_tile_block(bundle, sources.bank1_rows);
  if (!bank1) return std::unexpected(bank1.error());
  auto tile_map = bank_copy(bundle, sources.tile_map.bank, sources.tile_map.address, kScreenMapBytes);
  if (!tile_map) return std::unexpected(tile_map.error());
  auto attr_map = read_padded_attr_map(bundle, sources.attr_map.bank, sources.attr_map.address, sources.attr_map.length);
  if (!attr_map) return std::unexpected(attr_map.error());
  // The palettes keep the raw RAM bytes that read_screen_palettes checked.
  return ScreenPresentation{std::move(*bank0),      std::move(*bank1),
                            std::move(*tile_map),   std::move(*attr_map),
                            std::move(palettes->background), std::move(palettes->objects)};
}

}  // namespace

VividResult<Bytes> assemble_tile_block(const Bundle& bundle, std::span<const TileBlockRow> rows) {
  // The block starts at zero, and each row is copied to its destination in table order, so bytes
  // no row covers stay 0.
  Bytes block(kScreenTileBlockBytes, 0);
  for (const TileBlockRow& row : rows) {
    auto bytes = bank_read(bundle, row.bank, row.address, row.length);
    if (!bytes) return std::unexpected(bytes.error());
    std::ranges::copy(*bytes, block.begin() + static_cast<std::ptrdiff_t>(row.destination));
  }
  return block;
}

VividResult<Bytes> read_padded_attr_map(const Bundle& bundle, std::uint8_t bank, std::uint16_t address,
                                        std::size_t length) {
  // The length is capped at the map size and the rest is padded with zeros: a 564-byte map gets
  // zeros after its last byte.
  auto bytes = bank_copy(bundle, bank, address, std::min(length, kScreenMapBytes));
  if (!bytes) return std::unexpected(bytes.error());
  bytes->resize(kScreenMapBytes, 0);
  return bytes;
}

VividResult<ScreenPalettes> read_screen_palettes(const Bundle& bundle, std::uint16_t background_address) {
  auto background = bank_copy(bundle, kScreenPaletteBank, background_address, video::kVqxPaletteRamBytes);
  if (!background) return std::unexpected(background.error());
  auto objects = bank_copy(bundle, kScreenPaletteBank, kScreenObjPalettes, video::kVqxPaletteRamBytes);
  if (!objects) return std::unexpected(objects.error());
  // The parse only checks that the two RAMs form valid palettes; the raw bytes are what is
  // returned.
  if (auto parsed = video::VqxPalettes::from_ram(*background, *objects); !parsed) {
    return std::unexpected(VividError::invalid_bundle(parsed.error().message()));
  }
  return ScreenPalettes{std::move(*background), std::move(*objects)};
}

VividResult<ScreenPresentation> build_title_screen(const Bundle& bundle) { return build_screen(bundle, kTitle); }

VividResult<ScreenPresentation> build_file_select_screen(const Bundle& bundle) {
  return build_screen(bundle, kFileSelect);
}

}  // namespace orv2::vivid
