#pragma once

// The colour overworld: the map's tile maps, tiles, route patches and animation tiles rebuilt
// from the colour image with the importer's own map builders, plus palettes and attribute maps
// for each of the 15 map screens, metasprites and a few tables. Map screen n uses screens[n].

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "core/map/map_blobs.hpp"
#include "core/map/overworld_manifest.hpp"
#include "core/map/room_sprites.hpp"
#include "vivid/bundle.hpp"
#include "vivid/sprite_lists.hpp"
#include "vivid/vivid_error.hpp"

namespace orv2::vivid {

inline constexpr std::size_t kMapScreenCount = 15;
inline constexpr std::size_t kMapAttrMapBytes = 576;  // 18 attribute rows of 32

struct MapScreenColours {
  Bytes bg_palettes;                     // 64, bank 0x26
  Bytes obj_palettes;                    // 64, bank 0x26
  Bytes obj_palettes_alt;                // 64, bank 0x26: the second object palette set
  std::optional<Bytes> extra_palettes;   // 64, bank 0x26: the hub only
  std::optional<Bytes> attr_map;         // 576: 18 attribute rows of 32
  std::optional<Bytes> attr_map_alt;     // 576: screen 4 only

  friend bool operator==(const MapScreenColours&, const MapScreenColours&) = default;
};

struct OverworldPresentation {
  map::MapTilemaps tilemaps;                           // the 18 tile maps, from the colour image
  map::OverworldManifest manifest;                     // screens, route patches, cursor poses, unlocks
  map::MapTiles tiles;                                 // the 13 overworld tile sets
  Bytes zone_animation_tiles;                          // 1152 bytes of zone animation tiles
  Bytes tile_attrs;                                    // 256, bank 0x29 at 0x6542: attribute per tile number
  std::array<MapScreenColours, kMapScreenCount> screens;  // by map screen number
  map::BellRoomTiles bell_room_tiles;                  // 4096 bytes of bank 0x19 at 0x5000
  map::RoomCommonTiles room_common_tiles;              // 2048 bytes of bank 6 at 0x4000
  std::vector<Metasprite> extra_metasprites;           // 0..16 of bank 0x0F's table at 0x4C4D
  std::vector<Metasprite> metasprites;                 // 0..187 of bank 0x18's table at 0x62E6
  map::RoomSpriteTable room_sprites;                   // 1932 bytes of bank 0x18 at 0x51B1, based there
  Bytes fixed_sprites;                                 // 36, bank 0x0F at 0x7251: nine sprite entries
};

// Failures other than a bank read are "overworld {part}: {text}", the part one of "maps",
// "tiles", "patches", "palettes", "animation", "bell tiles" and "room tiles".
VividResult<OverworldPresentation> build_overworld_presentation(const Bundle& bundle);

// A blob of the map read by its reader (MapTilemaps, MapTiles, BellRoomTiles, RoomCommonTiles);
// a refusal is "overworld {part}: wrong length".
template <class Blob>
VividResult<Blob> read_overworld_blob(std::string_view part, std::span<const std::uint8_t> bytes) {
  auto blob = Blob::from_bytes(bytes);
  if (!blob) return std::unexpected(VividError::invalid_bundle(fmt::format("overworld {}: wrong length", part)));
  return std::move(*blob);
}

// The bundle's banks laid out as an image: each carried bank at bank x 0x4000, zeros elsewhere,
// up to the highest carried bank (0x4000 zero bytes when none is carried).
Bytes banks_as_image(const Bundle& bundle);

}  // namespace orv2::vivid
