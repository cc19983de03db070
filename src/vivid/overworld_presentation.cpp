/*
 * Builds the overworld part of the colour presentation from a bundle in two ways. The map tile
 * maps, tiles, route-patch manifest and zone animation tiles come from the extract builders, run
 * on a flat image of the bundle's banks. Palettes, attribute maps, tile tables and metasprites are
 * read straight from banks. build_overworld_presentation runs the builders first and then fills
 * the hub (screen 0) and zone screens 1-14 from kZoneScreens. It then checks that every screen's
 * palettes parse, decodes the builder blobs and reads the remaining tables. It stops at the first
 * failure: builder failures are wrapped by part_error with their part name, and bank read errors
 * pass through unchanged.
 */
#include "vivid/overworld_presentation.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "core/video/vqx.hpp"
#include "extract/map_step.hpp"
#include "extract/overworld_manifest.hpp"
#include "vivid/bank_read.hpp"

namespace orv2::vivid {
namespace {

// Every background, object and extra palette block in this file is read from this one bank, for
// the hub and the zone screens alike.
constexpr std::uint8_t kMapPaletteBank = 0x26;
// One palette block is read per field, sized to match what VqxPalettes::from_ram takes for the
// background and object halves.
constexpr std::size_t kPaletteBytes = video::kVqxPaletteRamBytes;

// The colours of the zone screens. Rows 1-8 take their attribute maps from bank 0x29 and their
// second object palettes from the 64 bytes after the first; rows 9-14 from bank 0x37, repeating
// the first object palettes.
struct ScreenSource {
  std::uint16_t bg;          // bank 0x26
  std::uint16_t obj;         // bank 0x26
  std::uint8_t attr_bank;    // 0x29 for screens 1-8, 0x37 for 9-14
  std::uint16_t attr;        // the attribute map's address
};
//                                                   bg      obj    attr bank  attr
constexpr std::array<ScreenSource, 14> kZoneScreens = {{{0x6780, 0x67C0, 0x29, 0x4B40},
                                                        {0x6480, 0x64C0, 0x29, 0x4000},
                                                        {0x6600, 0x6640, 0x29, 0x4240},
                                                        {0x66C0, 0x6700, 0x29, 0x46C0},
                                                        {0x6540, 0x6580, 0x29, 0x4480},
                                                        {0x6840, 0x6880, 0x29, 0x4D80},
                                                        {0x69C0, 0x6A40, 0x29, 0x5200},
                                                        {0x6900, 0x6940, 0x29, 0x4FC0},
                                                        {0x75DA, 0x761A, 0x37, 0x7340},
                                                        {0x759A, 0x761A, 0x37, 0x7100},
                                                        {0x755A, 0x761A, 0x37, 0x6EC0},
                                                        {0x751A, 0x761A, 0x37, 0x6C80},
                                                        {0x745A, 0x74DA, 0x37, 0x6800},
                                                        {0x749A, 0x74DA, 0x37, 0x6A40}}};
// Also serves as the test in read_zone_screen: a row whose attr_bank equals this gets its second
// object set from the 64 bytes after obj. Any other bank reuses obj.
constexpr std::uint8_t kRoomAttrBank = 0x29;  // rows 1-8; the others repeat their object palettes

// The hub: background, extra, object and second object palettes.
constexpr std::uint16_t kHubBg = 0x6380, kHubExtra = 0x63C0, kHubObj = 0x6400, kHubObjAlt = 0x6440;
// Only screen 4 gets this second attribute map; it is stored in attr_map_alt, and every other
// screen leaves that empty.
constexpr std::uint16_t kScreen4AltAttrs = 0x4900;  // bank 0x29

// A bank, an address inside its window and a byte count, read in one bank_copy by read_blob.
struct Blob {
  std::uint8_t bank;
  std::uint16_t address;
  std::size_t length;
};
constexpr Blob kTileAttrs = {0x29, 0x6542, 256};
constexpr Blob kBellRoomTiles = {0x19, 0x5000, 4096};
constexpr Blob kRoomCommonTiles = {0x06, 0x4000, 2048};
// This one is not passed through read_blob. Its fields go to bank_read, and its address is also
// given to RoomSpriteTable as the table's base.
constexpr Blob kRoomSprites = {0x18, 0x51B1, 1932};
constexpr Blob kFixedSprites = {0x0F, 0x7251, 36};
constexpr std::uint8_t kExtraMetaspriteBank = 0x0F;
constexpr std::uint16_t kExtraMetaspriteTable = 0x4C4D;
// Both tables are read from index 0, so these counts give entries 0..16 and 0..187.
constexpr std::uint16_t kExtraMetaspriteCount = 17;
constexpr std::uint8_t kMetaspriteBank = 0x18;
constexpr std::uint16_t kMetaspriteTable = 0x62E6;
constexpr std::uint16_t kMetaspriteCount = 188;

// Wraps a builder's text as an invalid-bundle error. Part "maps" with text "truncated tilemap at
// ROM $3B000" becomes "overworld maps: truncated tilemap at ROM $3B000", and message() adds the
// invalid-bundle prefix seen in the tests.
std::unexpected<VividError> part_error(std::string_view part, std::string_view text) {
  return std::unexpected(VividError::invalid_bundle(fmt::format("overworld {}: {}", part, text)));
}

VividResult<Bytes> read_blob(const Bundle& bundle, const Blob& blob) {
  return bank_copy(bundle, blob.bank, blob.address, blob.length);
}

// Reads background, object, second object and attribute map in that order, returning at the first
// failed read. The screen's fields are only set once all four have succeeded.
VividResult<MapScreenColours> read_zone_screen(const Bundle& bundle, const ScreenSource& source) {
  const bool second_set_follows = source.attr_bank == kRoomAttrBank;
  MapScreenColours screen;
  auto bg = bank_copy(bundle, kMapPaletteBank, source.bg, kPaletteBytes);
  if (!bg) return std::unexpected(bg.error());
  auto obj = bank_copy(bundle, kMapPaletteBank, source.obj, kPaletteBytes);
  if (!obj) return std::unexpected(obj.error());
  // Example: row 0 (bank 0x29, obj 0x67C0) reads its second set at 0x6800. Row 8 (bank 0x37, obj
  // 0x761A) reads 0x761A again, so its obj_palettes_alt equals obj_palettes.
  const auto alt_address = static_cast<std::uint16_t>(second_set_follows ? source.obj + kPaletteBytes : source.obj);
  auto alt = bank_copy(bundle, kMapPaletteBank, alt_address, kPaletteBytes);
  if (!alt) return std::unexpected(alt.error());
  // The attribute map comes from the row's own attr_bank, not the palette bank, and is
  // kMapAttrMapBytes long.
  auto attrs = bank_copy(bundle, source.attr_bank, source.attr, kMapAttrMapBytes);
  if (!attrs) return std::unexpected(attrs.error());
  screen.bg_palettes = std::move(*bg);
  screen.obj_palettes = std::move(*obj);
  screen.obj_palettes_alt = std::move(*alt);
  screen.attr_map = std::move(*attrs);
  return screen;
}

}  // namespace

// The size comes from the highest bank key (rbegin of the ordered map), so gaps below it stay
// zero. Carried banks 0x05 and 0x3A give 59 × kBankSize bytes, with bank 5 starting at offset
// 0x14000.
Bytes banks_as_image(const Bundle& bundle) {
  const std::size_t banks = bundle.banks.empty() ? 1 : std::size_t{bundle.banks.rbegin()->first} + 1;
  Bytes image(banks * kBankSize, 0);
  for (const auto& [bank, bytes] : bundle.banks) {
    std::ranges::copy(bytes, image.begin() + static_cast<std::ptrdiff_t>(std::size_t{bank} * kBankSize));
  }
  return image;
}

VividResult<OverworldPresentation> build_overworld_presentation(const Bundle& bundle) {
  // One image is built and shared by all four extract calls.
  const Bytes image = banks_as_image(bundle);
  // The builders run in this order (maps, tiles, patches), so a short image reports the first of
  // these to fail; the tests rely on this.
  auto tilemap_bytes = extract::build_map_tilemaps(image);
  if (!tilemap_bytes) return part_error("maps", tilemap_bytes.error());
  auto tile_bytes = extract::extract_overworld_tiles(image);
  if (!tile_bytes) return part_error("tiles", tile_bytes.error());
  auto document = extract::build_overworld_manifest(image);
  if (!document) return part_error("patches", document.error());

  OverworldPresentation overworld;
  // Screen 0 is the hub. It is the only screen with extra palettes and has no attribute map.
  MapScreenColours& hub = overworld.screens[0];
  auto hub_bg = bank_copy(bundle, kMapPaletteBank, kHubBg, kPaletteBytes);
  if (!hub_bg) return std::unexpected(hub_bg.error());
  auto hub_extra = bank_copy(bundle, kMapPaletteBank, kHubExtra, kPaletteBytes);
  if (!hub_extra) return std::unexpected(hub_extra.error());
  auto hub_obj = bank_copy(bundle, kMapPaletteBank, kHubObj, kPaletteBytes);
  if (!hub_obj) return std::unexpected(hub_obj.error());
  auto hub_obj_alt = bank_copy(bundle, kMapPaletteBank, kHubObjAlt, kPaletteBytes);
  if (!hub_obj_alt) return std::unexpected(hub_obj_alt.error());
  // The brace order follows MapScreenColours: bg, obj, obj_alt, extra, attr_map, attr_map_alt. So
  // extra goes fourth though it was read second, and both attribute maps stay empty.
  hub = {std::move(*hub_bg), std::move(*hub_obj), std::move(*hub_obj_alt), std::move(*hub_extra), {}, {}};
  // Screen n uses row n - 1, so the 14 rows cover screens 1 through kMapScreenCount - 1.
  for (std::size_t n = 1; n < kMapScreenCount; ++n) {
    auto screen = read_zone_screen(bundle, kZoneScreens[n - 1]);
    if (!screen) return std::unexpected(screen.error());
    overworld.screens[n] = std::move(*screen);
  }
  auto alt_attrs = bank_copy(bundle, kRoomAttrBank, kScreen4AltAttrs, kMapAttrMapBytes);
  if (!alt_attrs) return std::unexpected(alt_attrs.error());
  overworld.screens[4].attr_map_alt = std::move(*alt_attrs);

  // Every screen's background palettes must parse with both of its object sets. For the hub and
  // rows 9-14 that is the same set twice. The first refusal is reported as part "palettes".
  for (const MapScreenColours& screen : overworld.screens) {
    for (const Bytes* objects : {&screen.obj_palettes, &screen.obj_palettes_alt}) {
      if (auto parsed = video::VqxPalettes::from_ram(screen.bg_palettes, *objects); !parsed) {
        return part_error("palettes", parsed.error().message());
      }
    }
  }

  // Decoding the builder bytes can still fail with "overworld maps: wrong length" if the builder
  // output has an unexpected size.
  auto tilemaps = read_overworld_blob<map::MapTilemaps>("maps", *tilemap_bytes);
  if (!tilemaps) return std::unexpected(tilemaps.error());
  overworld.tilemaps = std::move(*tilemaps);
  // A manifest the document cannot form is reported under "patches", the same part as a builder
  // failure.
  auto manifest = map::OverworldManifest::from_value(std::move(*document));
  if (!manifest) return part_error("patches", manifest.error().message);
  overworld.manifest = std::move(*manifest);
  auto tiles = read_overworld_blob<map::MapTiles>("tiles", *tile_bytes);
  if (!tiles) return std::unexpected(tiles.error());
  overworld.tiles = std::move(*tiles);
  auto animation = extract::extract_zone_animations(image);
  if (!animation) return part_error("animation", animation.error());
  overworld.zone_animation_tiles = std::move(*animation);

  auto tile_attrs = read_blob(bundle, kTileAttrs);
  if (!tile_attrs) return std::unexpected(tile_attrs.error());
  overworld.tile_attrs = std::move(*tile_attrs);
  // Bank bytes are read first and then decoded, so a bank read error passes through unchanged,
  // while a size refusal reads "overworld bell tiles: wrong length".
  auto bell_bytes = read_blob(bundle, kBellRoomTiles);
  if (!bell_bytes) return std::unexpected(bell_bytes.error());
  auto bell = read_overworld_blob<map::BellRoomTiles>("bell tiles", *bell_bytes);
  if (!bell) return std::unexpected(bell.error());
  overworld.bell_room_tiles = std::move(*bell);
  auto room_bytes = read_blob(bundle, kRoomCommonTiles);
  if (!room_bytes) return std::unexpected(room_bytes.error());
  auto room = read_overworld_blob<map::RoomCommonTiles>("room tiles", *room_bytes);
  if (!room) return std::unexpected(room.error());
  overworld.room_common_tiles = std::move(*room);

  auto extra = read_metasprites(bundle, kExtraMetaspriteBank, kExtraMetaspriteTable, 0, kExtraMetaspriteCount);
  if (!extra) return std::unexpected(extra.error());
  overworld.extra_metasprites = std::move(*extra);
  auto metasprites = read_metasprites(bundle, kMetaspriteBank, kMetaspriteTable, 0, kMetaspriteCount);
  if (!metasprites) return std::unexpected(metasprites.error());
  overworld.metasprites = std::move(*metasprites);

  auto room_sprites = bank_read(bundle, kRoomSprites.bank, kRoomSprites.address, kRoomSprites.length);
  if (!room_sprites) return std::unexpected(room_sprites.error());
  // The table keeps kRoomSprites.address alongside the bytes.
  overworld.room_sprites = map::RoomSpriteTable(kRoomSprites.address, *room_sprites);
  auto fixed = read_blob(bundle, kFixedSprites);
  if (!fixed) return std::unexpected(fixed.error());
  overworld.fixed_sprites = std::move(*fixed);
  return overworld;
}

}  // namespace orv2::vivid
