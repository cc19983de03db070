/*
 * Builds the map folder's blob types from byte blocks and rejects any block that does not have the
 * type's size. It offers views into them: a zone screen's 1024-byte tile map, a patched copy of
 * all maps, a clamped tileset and decoded tile sets. Most types go through the exact helper, which
 * copies the span into the type's single byte member through a member pointer. WalkTable checks
 * only a minimum size, and CastleRevealGraphics checks two blocks at once.
 */
#include "core/map/map_blobs.hpp"

#include <algorithm>

namespace orv2::map {
namespace {

// Builds T from an exact-size block; every blob type here has one byte vector `bytes_`.
template <class T>
std::optional<T> exact(std::span<const std::uint8_t> bytes, std::size_t size, assets::Bytes T::*field) {
  // A size larger or smaller than the exact one gives no value, so any stored blob has its type's
  // full size.
  if (bytes.size() != size) return std::nullopt;
  T out;
  out.*field = assets::Bytes(bytes.begin(), bytes.end());
  return out;
}

}  // namespace

std::optional<MapNodes> MapNodes::from_bytes(std::span<const std::uint8_t> bytes) {
  return exact(bytes, kBytes, &MapNodes::bytes_);
}

std::optional<NodeRecords> NodeRecords::from_bytes(std::span<const std::uint8_t> bytes) {
  return exact(bytes, kBytes, &NodeRecords::bytes_);
}

std::optional<WalkTable> WalkTable::from_bytes(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kMinBytes) return std::nullopt;
  WalkTable out;
  out.bytes_ = assets::Bytes(bytes.begin(), bytes.end());
  return out;
}

std::optional<MapTilemaps> MapTilemaps::from_bytes(std::span<const std::uint8_t> bytes) {
  return exact(bytes, kBytes, &MapTilemaps::bytes_);
}

namespace {

// Zone screens 1..14 have their maps after the hub's four.
constexpr std::uint8_t kFirstZoneScreen = 1;
constexpr std::uint8_t kLastZoneScreen = 14;
// Screen n's map is map n + 3: screen 1 is map 4 at byte 4096, and screen 14 is map 17 at byte
// 17408.
constexpr std::size_t kZoneMapOffset = 3;

bool is_zone_screen(std::uint8_t screen) {
  return screen >= kFirstZoneScreen && screen <= kLastZoneScreen;
}

}  // namespace

std::span<const std::uint8_t> MapTilemaps::screen_map(std::uint8_t screen) const {
  if (!is_zone_screen(screen)) return {};
  const std::size_t base = (screen + kZoneMapOffset) * kMapBytes;
  // Guards the empty default value, whose bytes_ hold nothing.
  if (base + kMapBytes > bytes_.size()) return {};
  return std::span<const std::uint8_t>(bytes_).subspan(base, kMapBytes);
}

assets::Bytes MapTilemaps::with_patches(std::uint8_t screen, std::span<const TilemapPatch> patches) const {
  // The stored bytes are never changed; each call patches its own copy.
  assets::Bytes out = bytes_;
  if (!is_zone_screen(screen)) return out;
  const std::size_t base = (screen + kZoneMapOffset) * kMapBytes;
  for (const auto& patch : patches) {
    const std::size_t at = base + patch.offset;
    // Both checks are needed. The offset must stay inside this map, because 1024 would reach the
    // next map, and the position must stay inside the copy, which is empty for the default value.
    if (patch.offset < kMapBytes && at < out.size()) out[at] = patch.value;
  }
  return out;
}

std::optional<MapTiles> MapTiles::from_bytes(std::span<const std::uint8_t> bytes) {
  return exact(bytes, kBytes, &MapTiles::bytes_);
}

std::span<const std::uint8_t> MapTiles::tileset(std::uint8_t n) const {
  // Numbers past the last tileset clamp to it: n = 200 reads tileset 12 at byte 12 × 6144 = 73728.
  const std::size_t index = std::min<std::size_t>(n, kTilesets - 1);
  const std::size_t base = index * kTilesetBytes;
  if (base + kTilesetBytes > bytes_.size()) return {};
  return std::span<const std::uint8_t>(bytes_).subspan(base, kTilesetBytes);
}

video::TileSet MapTiles::decode_tileset(std::uint8_t n) const {
  const auto bytes = tileset(n);
  // The empty value gives a full set of blank tiles rather than none.
  if (bytes.empty()) return video::TileSet(video::kFullTileSet);
  return video::decode_tiles(bytes);
}

std::optional<RoomCommonTiles> RoomCommonTiles::from_bytes(std::span<const std::uint8_t> bytes) {
  return exact(bytes, kBytes, &RoomCommonTiles::bytes_);
}

std::optional<CastleRevealGraphics> CastleRevealGraphics::from_bytes(std::span<const std::uint8_t> tiles,
                                                                     std::span<const std::uint8_t> tilemap) {
  if (tiles.size() != kTileBytes || tilemap.size() != kTilemapBytes) return std::nullopt;
  CastleRevealGraphics out;
  out.tiles_ = assets::Bytes(tiles.begin(), tiles.end());
  out.tilemap_ = assets::Bytes(tilemap.begin(), tilemap.end());
  return out;
}

video::TileSet CastleRevealGraphics::decode_tiles() const {
  return video::decode_tiles(tiles_);
}

std::optional<BellRoomTiles> BellRoomTiles::from_bytes(std::span<const std::uint8_t> bytes) {
  return exact(bytes, kBytes, &BellRoomTiles::bytes_);
}

video::TileSet BellRoomTiles::decode_tiles() const {
  // The 128 default tiles put the blob's first tile at slot 128. The resize then pads the set to
  // the full size, so an empty blob still gives 384 blank tiles.
  video::TileSet out(kFirstSlot);
  const video::TileSet own = video::decode_tiles(bytes_);
  out.insert(out.end(), own.begin(), own.end());
  out.resize(video::kFullTileSet);
  return out;
}

}  // namespace orv2::map
