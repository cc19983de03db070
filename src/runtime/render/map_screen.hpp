#pragma once

// The tile-map screens of the map (the overworld, its zone screens and the rooms): a background
// tile map seen through a scroll, the player's marker, object sprites and a status line.
//
// Composition runs in two stages. `compose_frame` decides, for every view pixel, which decoded
// tile and which pixel of it shows there (with the tile-map cell it came from, so another
// edition can colour the same layers), and lists the sprites in console order.
// `render_map_layers` turns those layers, a tile set and the palette registers into shades.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/map/overworld_manifest.hpp"
#include "core/video/decoded_tile.hpp"
#include "core/video/picture.hpp"

namespace orv2::render {

// What one view pixel shows of the background.
struct BackgroundSource {
  bool present = false;      // false: no background, the pixel keeps the colour-0 fill
  std::uint16_t slot = 0;    // decoded tile slot (tile ids below 0x80 are slots 256..383)
  std::uint16_t column = 0;  // tile-map cell the pixel comes from
  std::uint16_t row = 0;
  std::uint8_t tile = 0;   // tile id read from the tile map
  std::uint8_t pixel = 0;  // (row within tile) * 8 + (column within tile)

  friend bool operator==(const BackgroundSource&, const BackgroundSource&) = default;
};

struct MapLayers {
  int width = 0;
  int height = 0;
  std::vector<BackgroundSource> background;  // width x height, row-major
  std::vector<video::OamEntry> sprites;      // console order, before the priority sort
};

// One piece of a map metasprite, in table order.
struct MapPiece {
  std::uint8_t y;     // offset added to the record's y byte
  std::uint8_t x;     // offset added to the record's x byte
  std::uint8_t tile;  // object tile number
  std::uint8_t attr;  // attribute byte
};

// Bytes of the tile-map block: the 64 x 64 overworld map, then screens 1..14 of 32 x 32.
inline constexpr std::size_t kOverworldMapBytes = 4096;
inline constexpr int kOverworldMapPixels = 512;
// The lines of a line-scroll table, then its y scroll byte.
inline constexpr std::size_t kLineScrollBytes = 145;
// The nine sprites of the overworld status line.
inline constexpr std::size_t kStatusSprites = 9;

// The screen and the session state `compose_frame` reads, in the order it needs them.
struct MapFrameInput {
  std::uint8_t screen = 0;  // 0 the overworld, 1..14 the other screens
  std::uint16_t scroll_x = 0;  // overworld only
  std::uint16_t scroll_y = 0;
  std::uint8_t marker_x = 0;  // sprite-table coordinates of the marker's top-left
  std::uint8_t marker_y = 0;
  std::uint8_t marker_state = 0;
  std::uint8_t marker_variant = 0;
  std::uint8_t marker_timer = 0;
  std::uint8_t marker_pose = 0;
  std::span<const video::OamEntry> screen_sprites;
  std::optional<std::span<const video::OamEntry>> status_sprites;  // nine when given
  bool free_look = false;
  std::uint8_t frame_counter = 0;             // low byte of the session's frame count
  std::span<const std::uint8_t> tilemaps;     // the whole block with the screen's patches applied
  const map::OverworldManifest* manifest = nullptr;
  std::span<const std::uint8_t> progress;     // the 42-byte progress block
  int width = 160;
  int height = 144;
  std::optional<std::span<const std::uint8_t, kLineScrollBytes>> line_scroll;
};

MapLayers compose_frame(const MapFrameInput& input);
// The same into layers kept from an earlier frame (no allocation once they have grown).
void compose_frame_into(const MapFrameInput& input, MapLayers& out);

// The sprites compose_frame lists for `input`, into `out`.
void list_frame_sprites(const MapFrameInput& input, std::vector<video::OamEntry>& out);

// The shades of composed layers. Sprites are ordered by x (list order among equal x); the
// first sprite with an opaque pixel at a place owns it, even where the background then hides
// it, so no later sprite shows through there.
video::ShadeFrame render_map_layers(const MapLayers& layers, std::span<const video::DecodedTile> tiles,
                                    std::size_t tile_count, std::uint8_t bgp, std::uint8_t obp0,
                                    std::uint8_t obp1, int width, int height, bool token_mode);

// A tile's output values and colour indices, rows padded to 16 bytes.
struct ShadedMapTile {
  std::array<std::uint8_t, 128> values;   // row r at 16r
  std::array<std::uint8_t, 128> colours;  // row r at 16r
};

// Buffers the picture keeps between frames.
struct MapPictureScratch {
  std::vector<ShadedMapTile> shaded;        // per slot, the last slot blank
  std::vector<std::uint8_t> shaded_done;    // per slot: shaded this frame
  std::vector<video::OamEntry> list;    // the sprite list of the direct overworld picture
  std::vector<video::OamEntry> sorted;  // sprites in priority order
  std::vector<std::uint8_t> places;     // per pixel: background colour index, bit 2 sprite-owned
};
void render_map_layers_into(const MapLayers& layers, std::span<const video::DecodedTile> tiles,
                            std::size_t tile_count, std::uint8_t bgp, std::uint8_t obp0, std::uint8_t obp1,
                            int width, int height, bool token_mode, video::ShadeFrame& out,
                            MapPictureScratch& scratch);

// The overworld's picture (screen 0) drawn straight from its map by tile-row spans, the same
// picture as composing its layers and rendering them with every tile of `tiles` counted, for
// the shade pictures of large views that need no per-pixel sources.
void render_overworld_picture_into(const MapFrameInput& input, std::span<const video::DecodedTile> tiles,
                                   std::uint8_t bgp, std::uint8_t obp0, std::uint8_t obp1, bool token_mode,
                                   video::ShadeFrame& out, MapPictureScratch& scratch);

// A rectangle of a screen's own pixels.
struct SpriteClip {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// The sprites `input` lists for its screen, drawn into `out` as if the screen's top-left lay at
// (left, top) of it and only where the screen pixel lies inside `clip`, over the background
// colour indices that `scratch.places` holds for `out` (as render_overworld_picture_into leaves
// them). A wide picture is drawn this way as several screens over one background.
void draw_map_sprites_at(const MapFrameInput& input, std::span<const video::DecodedTile> tiles, std::uint8_t obp0,
                         std::uint8_t obp1, bool token_mode, int left, int top, SpriteClip clip,
                         video::ShadeFrame& out, MapPictureScratch& scratch);

// Zone-object records of 3 bytes (x, y, id) through the zone-object table; stops at 36 entries.
std::vector<video::OamEntry> metasprite_sprites(std::span<const std::uint8_t> records);
// Packed map-object records (flags, x low, y low, id; little-endian) inside the scroll window.
std::vector<video::OamEntry> map_object_sprites(std::span<const std::uint32_t> records, std::uint16_t scroll_x,
                                                std::uint16_t scroll_y);

// The built-in tables: metasprite n is entry n; an empty entry draws nothing.
std::span<const std::span<const MapPiece>> zone_object_table();
std::span<const std::span<const MapPiece>> map_object_table();

}  // namespace orv2::render
