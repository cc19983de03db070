/*
 * Holds a fixed table of 70 named 2-bits-per-pixel graphics blocks, sorted by image offset, and
 * looks blocks up by exact offset with a binary search. lookup_gfx_label reads one 4-byte entry of
 * a ROM graphics table and turns its bank and banked address into an image offset. It resolves
 * that offset through the same search, so a failure is a short read, an address outside the
 * window, or an offset with no row. The table is compile-time data with no mutable state.
 */
#include "extract/graphics_labels.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "extract/cartridge_map.hpp"
#include "extract/level_tilemap.hpp"
#include "extract/rom_reads.hpp"

namespace orv2::extract {
namespace {

// Columns: image offset, label, file.
constexpr std::array<GraphicsLabel, 70> kGraphicsLabels{{
    {0x18000, "GFX_Vello", "gfx/vello.2bpp"},
    {0x18800, "GFX_VelloDark", "gfx/vellodark.2bpp"},
    {0x19000, "GFX_VelloMoon", "gfx/vellomoon.2bpp"},
    {0x19800, "GFX_EnemiesClassic", "gfx/enemies/classic.2bpp"},
    {0x19B80, "GFX_EnemiesArbelZone1", "gfx/enemies/arbelzone1.2bpp"},
    {0x19F00, "GFX_EnemiesArbelZone2", "gfx/enemies/arbelzone2.2bpp"},
    {0x1A280, "GFX_EnemiesArbelZone3", "gfx/enemies/arbelzone3.2bpp"},
    {0x1A600, "GFX_EnemiesArbelZone4", "gfx/enemies/arbelzone4.2bpp"},
    {0x1A980, "GFX_EnemiesArbelZoneBoss", "gfx/enemies/arbelzoneboss.2bpp"},
    {0x1C000, "GFX_TilesetLevel1", "gfx/tilesets/level1.2bpp"},
    {0x1C600, "GFX_TilesetArbelZone1", "gfx/tilesets/arbelzone1.2bpp"},
    {0x1CC00, "GFX_TilesetArbelZone2", "gfx/tilesets/arbelzone2.2bpp"},
    {0x1D200, "GFX_TilesetArbelZone3", "gfx/tilesets/arbelzone3.2bpp"},
    {0x1D800, "GFX_TilesetArbelZone4", "gfx/tilesets/arbelzone4.2bpp"},
    {0x1DE00, "GFX_TilesetArbelZone5", "gfx/tilesets/arbelzone5.2bpp"},
    {0x1E400, "GFX_TilesetArbelZoneBoss", "gfx/tilesets/arbelzoneboss.2bpp"},
    {0x1EA00, "GFX_TilesetArbelZoneExtra", "gfx/tilesets/arbelzone_extra.2bpp"},
    {0x6C000, "GFX_TilesetVelloZone1", "gfx/tilesets/vellozone1.2bpp"},
    {0x6C600, "GFX_TilesetVelloZone2", "gfx/tilesets/vellozone2.2bpp"},
    {0x6CC00, "GFX_TilesetVelloZone3", "gfx/tilesets/vellozone3.2bpp"},
    {0x6D200, "GFX_TilesetVelloZone4", "gfx/tilesets/vellozone4.2bpp"},
    {0x6D800, "GFX_TilesetVelloZoneBoss", "gfx/tilesets/vellozoneboss.2bpp"},
    {0x6DE00, "GFX_EnemiesVelloZone1", "gfx/enemies/vellozone1.2bpp"},
    {0x6E180, "GFX_EnemiesVelloZone2", "gfx/enemies/vellozone2.2bpp"},
    {0x6E500, "GFX_EnemiesVelloZone3", "gfx/enemies/vellozone3.2bpp"},
    {0x6E880, "GFX_EnemiesVelloZone4", "gfx/enemies/vellozone4.2bpp"},
    {0x6EC00, "GFX_EnemiesVelloZoneBoss", "gfx/enemies/vellozoneboss.2bpp"},
    {0x6EF80, "GFX_TilesetVelloZoneExtra", "gfx/tilesets/vellozone_extra.2bpp"},
    {0x70000, "GFX_TilesetGrandelZone1", "gfx/tilesets/grandelzone1.2bpp"},
    {0x70600, "GFX_TilesetGrandelZone2", "gfx/tilesets/grandelzone2.2bpp"},
    {0x70C00, "GFX_TilesetGrandelZone3", "gfx/tilesets/grandelzone3.2bpp"},
    {0x71200, "GFX_TilesetGrandelZone4", "gfx/tilesets/grandelzone4.2bpp"},
    {0x71800, "GFX_TilesetGrandelZoneBoss", "gfx/tilesets/grandelzoneboss.2bpp"},
    {0x71E00, "GFX_EnemiesGrandelZone1", "gfx/enemies/grandelzone1.2bpp"},
    {0x72180, "GFX_EnemiesGrandelZone2", "gfx/enemies/grandelzone2.2bpp"},
    {0x72500, "GFX_EnemiesGrandelZone3", "gfx/enemies/grandelzone3.2bpp"},
    {0x72880, "GFX_EnemiesGrandelZone4", "gfx/enemies/grandelzone4.2bpp"},
    {0x72C00, "GFX_EnemiesGrandelZoneBoss", "gfx/enemies/grandelzoneboss.2bpp"},
    {0x74000, "GFX_TilesetChelonZone1", "gfx/tilesets/chelonzone1.2bpp"},
    {0x74600, "GFX_TilesetChelonZone2", "gfx/tilesets/chelonzone2.2bpp"},
    {0x74C00, "GFX_TilesetChelonZone3", "gfx/tilesets/chelonzone3.2bpp"},
    {0x75200, "GFX_TilesetChelonZoneBoss", "gfx/tilesets/chelonzoneboss.2bpp"},
    {0x75800, "GFX_EnemiesChelonZone1", "gfx/enemies/chelonzone1.2bpp"},
    {0x75B80, "GFX_EnemiesChelonZone2", "gfx/enemies/chelonzone2.2bpp"},
    {0x75F00, "GFX_EnemiesChelonZone3", "gfx/enemies/chelonzone3.2bpp"},
    {0x76280, "GFX_EnemiesChelonZoneBoss", "gfx/enemies/chelonzoneboss.2bpp"},
    {0x78000, "GFX_TilesetAstrelZone", "gfx/tilesets/astrelzone.2bpp"},
    {0x78600, "GFX_TilesetGourdinZoneBoss2", "gfx/tilesets/gourdinzoneboss2.2bpp"},
    {0x78C00, "GFX_TilesetVorgaCastle", "gfx/tilesets/vorgacastle.2bpp"},
    {0x79200, "GFX_TilesetVorgaRoom", "gfx/tilesets/vorgaroom.2bpp"},
    {0x79800, "GFX_TilesetVorgaRoom2", "gfx/tilesets/vorgaroom2.2bpp"},
    {0x79A00, "GFX_EnemiesBulwenLevel", "gfx/enemies/bulwenlevel.2bpp"},
    {0x79D80, "GFX_EnemiesAstrelZone1", "gfx/enemies/astrelzone1.2bpp"},
    {0x7A100, "GFX_EnemiesAstrelZone2", "gfx/enemies/astrelzone2.2bpp"},
    {0x7A480, "GFX_EnemiesAstrelZoneBoss", "gfx/enemies/astrelzoneboss.2bpp"},
    {0x7A800, "GFX_EnemiesAstrelZoneBoss2", "gfx/enemies/astrelzoneboss2.2bpp"},
    {0x7A880, "GFX_EnemiesVorgaCastle1", "gfx/enemies/vorgacastle1.2bpp"},
    {0x7AC00, "GFX_EnemiesVorgaCastle2", "gfx/enemies/vorgacastle2.2bpp"},
    {0x7AF80, "GFX_EnemiesVorga1", "gfx/enemies/vorga1.2bpp"},
    {0x7B300, "GFX_EnemiesVorga2", "gfx/enemies/vorga2.2bpp"},
    {0x7C000, "GFX_TilesetGourdinZone1", "gfx/tilesets/gourdinzone1.2bpp"},
    {0x7C600, "GFX_TilesetGourdinZone2", "gfx/tilesets/gourdinzone2.2bpp"},
    {0x7CC00, "GFX_TilesetGourdinZone3", "gfx/tilesets/gourdinzone3.2bpp"},
    {0x7D200, "GFX_TilesetGourdinZone4", "gfx/tilesets/gourdinzone4.2bpp"},
    {0x7D800, "GFX_TilesetGourdinZoneBoss", "gfx/tilesets/gourdinzoneboss.2bpp"},
    {0x7DE00, "GFX_EnemiesGourdinZone1", "gfx/enemies/gourdinzone1.2bpp"},
    {0x7E180, "GFX_EnemiesGourdinZone2", "gfx/enemies/gourdinzone2.2bpp"},
    {0x7E500, "GFX_EnemiesGourdinZone3", "gfx/enemies/gourdinzone3.2bpp"},
    {0x7E880, "GFX_EnemiesGourdinZone4", "gfx/enemies/gourdinzone4.2bpp"},
    {0x7EC00, "GFX_EnemiesGourdinZoneBoss", "gfx/enemies/gourdinzoneboss.2bpp"},
}};

// graphics_label_at binary-searches this array, so a row added out of order would break lookups;
// this assert stops the build instead. It does not reject duplicate offsets.
static_assert(std::ranges::is_sorted(kGraphicsLabels, {}, &GraphicsLabel::offset));

}  // namespace

// The span views the static array, and its string_views view literals, so both stay valid for the
// whole program.
std::span<const GraphicsLabel> graphics_labels() {
  return kGraphicsLabels;
}

std::optional<GraphicsLabel> graphics_label_at(std::uint32_t offset) {
  // lower_bound yields the first row whose offset is not below `offset`; for 0x18001 that is the
  // 0x18800 row.
  const auto row = std::ranges::lower_bound(kGraphicsLabels, offset, {}, &GraphicsLabel::offset);
  // Only an exact match counts. A past-the-end result (an offset above 0x7EC00) or a row with a
  // larger offset gives no label, so an address inside a block is not resolved to that block.
  if (row == kGraphicsLabels.end() || row->offset != offset) return std::nullopt;
  return *row;
}

std::expected<GraphicsLookup, std::string> lookup_gfx_label(std::span<const std::uint8_t> image,
                                                            std::uint32_t table_offset, std::size_t index) {
  // Entries are kGfxTableEntryBytes apart; with the table at 0x10, index 4 reads from 0x20.
  const auto entry_offset = static_cast<std::uint32_t>(table_offset + kGfxTableEntryBytes * index);
  // rom_slice reports a short entry under the "gfx table" label; a 3-byte tail at 0x20 fails this
  // way.
  const auto entry = rom_slice(image, entry_offset, kGfxTableEntryBytes, "gfx table");
  if (!entry) return std::unexpected(entry.error());
  // Byte 1 of the entry is never read.
  const std::uint8_t bank = (*entry)[0];
  // Bytes 2 and 3 form the address low byte first: 0xC0, 0x6E give 0x6EC0.
  const auto address = static_cast<std::uint16_t>((*entry)[2] | ((*entry)[3] << 8));
  // The window is checked before banked_offset, so an address such as 0x8000 is reported as
  // outside the window rather than turned into an offset.
  if (!in_bank_window(address)) return std::unexpected(outside_bank_window(address));
  // For example, bank 0x1B with address 0x4000 gives 0x6C000, and bank 6 with 0x5800 gives
  // 0x19800, both named rows.
  const std::uint32_t offset = banked_offset(bank, address);
  const auto row = graphics_label_at(offset);
  // Bank 0x1F with 0x6EC0 gives 0x7EEC0, which starts no row, so it fails here.
  if (!row) return std::unexpected(fmt::format("no graphics label at ROM ${:05X}", offset));
  // The label and file are copied into owned strings; the bank is kept as read from the entry.
  return GraphicsLookup{std::string(row->label), std::string(row->file), bank, offset};
}

}  // namespace orv2::extract
