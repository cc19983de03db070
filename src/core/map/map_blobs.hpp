#pragma once

// The binary blobs of the asset folder's "map" folder. Each type owns a copy of its bytes and is
// built only from a block of its exact size; the default value holds no bytes and stands for a
// missing or rejected file.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "core/assets/asset_source.hpp"
#include "core/video/decoded_tile.hpp"

namespace orv2::map {

// "map/nodes.bin": the overworld node tables, exactly 302 bytes.
class MapNodes {
 public:
  static constexpr std::size_t kBytes = 302;
  static std::optional<MapNodes> from_bytes(std::span<const std::uint8_t> bytes);
  std::span<const std::uint8_t> bytes() const { return bytes_; }
  bool empty() const { return bytes_.empty(); }

 private:
  assets::Bytes bytes_;
};

// "map/node_records.bin": the overworld node records, exactly 1024 bytes.
class NodeRecords {
 public:
  static constexpr std::size_t kBytes = 1024;
  static std::optional<NodeRecords> from_bytes(std::span<const std::uint8_t> bytes);
  std::span<const std::uint8_t> bytes() const { return bytes_; }
  bool empty() const { return bytes_.empty(); }

 private:
  assets::Bytes bytes_;
};

// "map/walk.bin": the overworld walk streams, at least 1024 bytes, every byte kept.
class WalkTable {
 public:
  static constexpr std::size_t kMinBytes = 1024;
  static std::optional<WalkTable> from_bytes(std::span<const std::uint8_t> bytes);
  std::span<const std::uint8_t> bytes() const { return bytes_; }
  bool empty() const { return bytes_.empty(); }

 private:
  assets::Bytes bytes_;
};

// One tile-map edit: a byte offset inside a 1024-byte map and the tile number written there.
struct TilemapPatch {
  std::uint16_t offset = 0;  // 0..1023; others are skipped
  std::uint8_t value = 0;    // tile number
};

// "map/tilemaps.bin": 18 tile maps of 1024 bytes (32 x 32), map k at k x 1024. The hub's 64 x 64
// map fills maps 0..3; zone screen n (1..14) is map n + 3.
class MapTilemaps {
 public:
  static constexpr std::size_t kMapBytes = 1024;
  static constexpr std::size_t kMaps = 18;
  static constexpr std::size_t kBytes = kMapBytes * kMaps;  // 0x4800

  static std::optional<MapTilemaps> from_bytes(std::span<const std::uint8_t> bytes);
  std::span<const std::uint8_t> bytes() const { return bytes_; }
  bool empty() const { return bytes_.empty(); }

  // The 1024-byte tile map of zone screen 1..14, or an empty span for any other screen or when
  // the blob is empty.
  std::span<const std::uint8_t> screen_map(std::uint8_t screen) const;

  // A copy of the whole block with the patches written into zone screen `screen`'s map (in list
  // order, a later patch of the same offset wins). Screens outside 1..14 give the plain copy.
  assets::Bytes with_patches(std::uint8_t screen, std::span<const TilemapPatch> patches) const;

 private:
  assets::Bytes bytes_;
};

// "map/tiles.bin": 13 tilesets of 6144 bytes (384 tiles of 16 bytes), tileset k at k x 6144.
class MapTiles {
 public:
  static constexpr std::size_t kTilesetBytes = 6144;
  static constexpr std::size_t kTilesets = 13;
  static constexpr std::size_t kBytes = kTilesetBytes * kTilesets;  // 79872

  static std::optional<MapTiles> from_bytes(std::span<const std::uint8_t> bytes);
  std::span<const std::uint8_t> bytes() const { return bytes_; }
  bool empty() const { return bytes_.empty(); }

  // The 6144 bytes of tileset min(n, 12), or an empty span when the blob does not hold it.
  std::span<const std::uint8_t> tileset(std::uint8_t n) const;

  // The 384 tiles of tileset min(n, 12); 384 blank tiles when the blob does not hold it.
  video::TileSet decode_tileset(std::uint8_t n) const;

 private:
  assets::Bytes bytes_;
};

// "map/room_common_tiles.bin": 128 tiles, exactly 2048 bytes.
class RoomCommonTiles {
 public:
  static constexpr std::size_t kBytes = 2048;
  static std::optional<RoomCommonTiles> from_bytes(std::span<const std::uint8_t> bytes);
  std::span<const std::uint8_t> bytes() const { return bytes_; }
  bool empty() const { return bytes_.empty(); }

 private:
  assets::Bytes bytes_;
};

// "map/castle_reveal_tiles.bin" (384 tiles, 6144 bytes) with "map/castle_reveal_tilemap.bin"
// (768 bytes): kept both or neither.
class CastleRevealGraphics {
 public:
  static constexpr std::size_t kTileBytes = 6144;
  static constexpr std::size_t kTilemapBytes = 768;

  static std::optional<CastleRevealGraphics> from_bytes(std::span<const std::uint8_t> tiles,
                                                        std::span<const std::uint8_t> tilemap);
  std::span<const std::uint8_t> tiles() const { return tiles_; }
  std::span<const std::uint8_t> tilemap() const { return tilemap_; }
  bool empty() const { return tiles_.empty(); }

  // The 384 tiles of the tiles block (none for the empty value).
  video::TileSet decode_tiles() const;

 private:
  assets::Bytes tiles_;
  assets::Bytes tilemap_;
};

// "map/bell_room_tiles.bin": 256 tiles, exactly 4096 bytes, for tile slots 128..383.
class BellRoomTiles {
 public:
  static constexpr std::size_t kBytes = 4096;
  static constexpr std::size_t kFirstSlot = 128;

  static std::optional<BellRoomTiles> from_bytes(std::span<const std::uint8_t> bytes);
  std::span<const std::uint8_t> bytes() const { return bytes_; }
  bool empty() const { return bytes_.empty(); }

  // A full 384-slot set: 128 blank tiles, the blob's tiles, then blank tiles to the end.
  video::TileSet decode_tiles() const;

 private:
  assets::Bytes bytes_;
};

}  // namespace orv2::map
