/*
 * Turns a map state and the session's assets into what the map composer needs: a tile set for the
 * screen, three palettes, the sprite list, patched tilemaps, a manifest and a per-line scroll
 * table, gathered in a PreparedMap. map_frame_input turns a PreparedMap into a composer input of
 * one size. compose_session_layers_into and list_session_sprites list the hub objects again at the
 * map's own scroll before composing. render_session_layers and render_overworld_screen chain
 * preparation, composition and rendering, and on the hub the status sprites come from a template
 * filled with the lives and coin digits.
 */
#include "runtime/session_view/session_layers.hpp"

#include <algorithm>
#include <vector>

#include "runtime/session_view/session_flags.hpp"

namespace orv2::session_view {
namespace {

constexpr std::size_t kRoomCommonSlots = 128;  // a room's shared tiles replace slots 0..127

// The status sprites' tiles: a life mark and a coin mark; digit d is tile 0x70 + d.
constexpr std::uint8_t kLivesMark = 0x7C;
constexpr std::uint8_t kCoinsMark = 0x7D;
// There is one tile per nibble from this base, so 0x45 shows as tiles 0x74 and 0x75.
constexpr std::uint8_t kDigitTile = 0x70;

// Palettes of the fade-in after arriving on the map, by max(counter - 20, 0) / 3.
constexpr std::array<std::uint8_t, 5> kArrivalBackground = {0x00, 0x00, 0x40, 0x90, 0xE4};
// The index is min(max(counter - 20, 0) / 3, 4): counter 29 gives 3, so 0x90 and 0x80, and
// counters up to 22 give the first entry.
constexpr std::array<std::uint8_t, 5> kArrivalObjects = {0x00, 0x00, 0x40, 0x80, 0xD1};
// Palettes of the map whitening before a level starts, by counter / 12 - 1.
constexpr std::array<std::uint8_t, 4> kStartBackground = {0xE4, 0x90, 0x40, 0x00};
// The index is min(counter / 12 - 1, 3), used only from counter 12 on: 30 gives 1, and 48 or more
// gives the last entry.
constexpr std::array<std::uint8_t, 4> kStartObjects = {0xD0, 0x80, 0x40, 0x00};

// The background palette used when the manifest lists no meta for the screen.
constexpr std::uint8_t kDefaultBackground = 0xE4;
constexpr std::uint8_t kDefaultObjects0 = 0xD0;
// obp1 on every screen but kPaletteScreen; the arrival fade never changes it.
constexpr std::uint8_t kDefaultObjects1 = 0x39;
constexpr std::uint8_t kPaletteScreen = 7;  // the screen whose palettes the map animates

// 384 tiles: 0..127 blank, then the bell-room blob's tiles, the rest blank.
video::TileSet bell_room_tile_set(std::span<const std::uint8_t> blob) {
  // Slots 0..127 are left blank for a room's common tiles; decoded tiles beyond slot 383 are
  // dropped.
  video::TileSet tiles(384, video::DecodedTile{});
  const video::TileSet decoded = video::decode_tiles(blob);
  for (std::size_t i = 0; i < decoded.size() && kRoomCommonSlots + i < tiles.size(); ++i) {
    tiles[kRoomCommonSlots + i] = decoded[i];
  }
  return tiles;
}

// Builds the tile set in steps, each later step overwriting slots of the earlier ones. The order
// is the base set, a room's common tiles in slots 0..127, the hub's water, override marker tiles
// in slots 0..127, the zone sprite tiles, and last a coin room's own patches.
video::TileSet screen_tile_set(const session::Session& session, const map_sim::MapSim& map,
                               const MapAssetOverrides& overrides) {
  const asset_store::AssetStore& store = session.assets;
  // Each override, when set, replaces the matching store asset.
  const map::MapTiles& map_tiles = overrides.tiles != nullptr ? *overrides.tiles : store.map_tiles;
  const std::uint8_t d = map.screen;
  video::TileSet tiles;
  if (d >= map_sim::kFirstBellRoom) {
    // value_or also takes an override that is present but empty, and an empty blob falls back to
    // the screen's map tiles.
    const std::span<const std::uint8_t> blob = overrides.bell_room_tiles.value_or(store.bell_room_tiles.bytes());
    tiles = blob.empty() ? map_tiles.decode_tileset(d) : bell_room_tile_set(blob);
  } else {
    tiles = map_tiles.decode_tileset(d);
  }
  if (d >= map_sim::kFirstCoinRoom) {
    const std::span<const std::uint8_t> common =
        overrides.room_common_tiles.value_or(store.room_common_tiles.bytes());
    if (!common.empty()) {
      const video::TileSet decoded = video::decode_tiles(common);
      // At most 128 tiles are copied, and never more than the set holds.
      std::copy_n(decoded.begin(), std::min({decoded.size(), kRoomCommonSlots, tiles.size()}), tiles.begin());
    }
  }
  if (d == map_sim::kHub) {
    const render::AnimatedTiles* water = overrides.hub_animation != nullptr ? overrides.hub_animation : hub_tiles(session);
    if (water != nullptr) water->apply_to(tiles);
  }
  // Marker tiles come only from the overrides, and only for screens up to kLastZone.
  if (overrides.marker_tiles && d <= map_sim::kLastZone) {
    const video::TileSet marker = video::decode_tiles(*overrides.marker_tiles);
    std::copy_n(marker.begin(), std::min({marker.size(), kRoomCommonSlots, tiles.size()}), tiles.begin());
  }
  map.load_zone_sprite_tiles(tiles, overrides.zone_animations.value_or(std::span<const std::uint8_t>(store.zone_animations)));
  // A coin room patches its tiles only once its room state exists.
  if (d >= map_sim::kFirstCoinRoom && d <= map_sim::kLastCoinRoom && map.room) map.room->patch_tiles(tiles);
  return tiles;
}

// The 16 zone figures as 3-byte records (x, y, id) from the table the map shows.
std::vector<std::uint8_t> zone_records(const map_sim::MapSim& map) {
  // alternate_shown chooses the table; each figure is written as x, y, id in that order.
  const map_sim::FigureTable& table = map.alternate_shown != 0 ? map.alternate : map.figures;
  std::vector<std::uint8_t> records;
  records.reserve(table.size() * 3);
  for (const map_sim::ZoneFigure& f : table) records.insert(records.end(), {f.x, f.y, f.figure});
  return records;
}

}  // namespace

// Packs each hub object into one word, low byte first: high, x, y, figure. Example: high 0x10, x
// 57, y 161 and figure 6 give 0x06A13910.
std::array<std::uint32_t, map_sim::kHubObjects> hub_object_records(const map_sim::MapSim& map) {
  std::array<std::uint32_t, map_sim::kHubObjects> words{};
  for (std::size_t i = 0; i < words.size(); ++i) {
    const map_sim::HubObject& o = map.hub_objects[i];
    words[i] = std::uint32_t{o.high} | std::uint32_t{o.x} << 8 | std::uint32_t{o.y} << 16 |
               std::uint32_t{o.figure} << 24;
  }
  return words;
}

namespace {

std::array<std::uint8_t, render::kLineScrollBytes> line_scroll_table(const map_sim::MapSim& map) {
  std::array<std::uint8_t, render::kLineScrollBytes> table{};
  for (std::uint8_t line = 0; line < 144; ++line) table[line] = map.line_scroll(line).first;
  table[144] = map.line_scroll(0).second;
  return table;
}

// Background sources of the scrolled 64 x 64 hub map for the status area (the last 8 rows
// from column width / 2 on), which the composer leaves empty for the status line.
void refill_status_area(render::MapLayers& layers, const map_sim::MapSim& map, std::span<const std::uint8_t> tilemaps) {
  // Starts at row 0 when the layers are shorter than 8 rows.
  for (int y = std::max(0, layers.height - 8); y < layers.height; ++y) {
    for (int x = layers.width / 2; x < layers.width; ++x) {
      // The world wraps, so near the right or bottom edge the tiles come from the opposite edge.
      const int mx = (map.scroll_x + x) % render::kOverworldMapPixels;
      const int my = (map.scroll_y + y) % render::kOverworldMapPixels;
      const auto column = static_cast<std::uint16_t>(mx >> 3);
      const auto row = static_cast<std::uint16_t>(my >> 3);
      // The tilemap is read as 64 tiles per row; a buffer shorter than a full map gives tile 0
      // everywhere.
      const std::uint8_t tile =
          tilemaps.size() >= render::kOverworldMapBytes ? tilemaps[static_cast<std::size_t>(row) * 64 + column] : 0;
      // The last field is the pixel inside the tile, row * 8 + column: world (13, 20) is column 1,
      // row 2, pixel 37.
      layers.background[static_cast<std::size_t>(y) * layers.width + x] = {
          true, static_cast<std::uint16_t>(video::tile_map_slot(tile)), column, row, tile,
          static_cast<std::uint8_t>((my & 7) * 8 + (mx & 7))};
    }
  }
}

}  // namespace

// Nine sprites on one line at y 0x98, with x rising from 0x58 in steps of 8; x 0x78 is skipped,
// leaving a gap between the lives group and the coins group.
std::array<video::OamEntry, render::kStatusSprites> status_template() {
  constexpr std::array<std::uint8_t, render::kStatusSprites> kX = {0x58, 0x60, 0x68, 0x70, 0x80,
                                                                   0x88, 0x90, 0x98, 0xA0};
  constexpr std::array<std::uint8_t, render::kStatusSprites> kTiles = {0x7C, 0x6F, 0x70, 0x70, 0x7D,
                                                                       0x6F, 0x70, 0x70, 0x70};
  std::array<video::OamEntry, render::kStatusSprites> out{};
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = {0x98, kX[i], kTiles[i], 0};
  return out;
}

// Sets the mark and digit tiles and keeps the template's positions and its sprites 1 and 5. Lives
// give two digits, one per nibble; coins give one digit from the low nibble of coins_high and two
// from coins_low. Example: lives 0x03 and coins_low 0x45 give tiles 0x70, 0x73 and 0x74, 0x75.
std::array<video::OamEntry, render::kStatusSprites> status_sprites(
    const std::array<video::OamEntry, render::kStatusSprites>& templ, std::uint8_t lives, std::uint8_t coins_low,
    std::uint8_t coins_high) {
  const auto digit = [](unsigned nibble) { return static_cast<std::uint8_t>(kDigitTile + (nibble & 0xF)); };
  std::array<video::OamEntry, render::kStatusSprites> out = templ;
  out[0].tile = kLivesMark;
  out[2].tile = digit(lives >> 4);
  out[3].tile = digit(lives);
  out[4].tile = kCoinsMark;
  out[6].tile = digit(coins_high);
  out[7].tile = digit(coins_low >> 4);
  out[8].tile = digit(coins_low);
  return out;
}

// During a transition, the transition chooses which map is shown.
const map_sim::MapSim& shown_map(const session::Session& session, const map_sim::MapSim& live) {
  return session.transition ? session.transition->shown_map(live) : live;
}

const render::AnimatedTiles* hub_tiles(const session::Session& session) {
  // None until the session has built the hub's water; it then stands still until it runs.
  return session.hub_tiles ? &*session.hub_tiles : nullptr;
}

// Precedence from lowest to highest: the defaults, the manifest's bg_palette for the screen,
// screen 7's zone bytes, the arrival fade or the start whitening, and then a transition's packed
// palettes over all three.
std::array<std::uint8_t, 3> map_palettes(const session::Session& session, const map_sim::MapSim& map) {
  const std::uint8_t d = map.screen;
  std::uint8_t bgp = kDefaultBackground;
  for (const map::ScreenMeta& meta : session.assets.overworld.screens) {
    if (meta.id == d) {
      bgp = meta.bg_palette;
      break;
    }
  }
  std::uint8_t obp0 = kDefaultObjects0;
  std::uint8_t obp1 = d == kPaletteScreen ? map.zone[map_sim::zone_byte::kScreen7SpritePalette] : kDefaultObjects1;
  // The arrival fade sets bgp and obp0 and leaves obp1; it also skips screen 7's own background
  // palette.
  if (session.interludes.arrival.flag != 0) {
    const int counter = session.interludes.arrival.counter;
    const std::size_t idx = std::min(static_cast<std::size_t>(std::max(counter - 20, 0) / 3), std::size_t{4});
    bgp = kArrivalBackground[idx];
    obp0 = kArrivalObjects[idx];
  } else {
    if (d == kPaletteScreen) bgp = map.zone[map_sim::zone_byte::kScreen7BackgroundPalette];
    // The whitening begins at counter 12 and sets both object palettes to the same value.
    if (session.pending_start && session.pending_start->counter >= 12) {
      const std::size_t idx = std::min(static_cast<std::size_t>(session.pending_start->counter / 12 - 1), std::size_t{3});
      bgp = kStartBackground[idx];
      obp0 = obp1 = kStartObjects[idx];
    }
  }
  if (session.transition) {
    // Bytes from low to high: background, object 0, object 1.
    const std::uint32_t packed = session.transition->palettes(d);
    bgp = static_cast<std::uint8_t>(packed);
    obp0 = static_cast<std::uint8_t>(packed >> 8);
    obp1 = static_cast<std::uint8_t>(packed >> 16);
  }
  return {bgp, obp0, obp1};
}

PreparedMap prepare_map(const session::Session& session, const map_sim::MapSim& map,
                        const MapAssetOverrides& overrides) {
  const asset_store::AssetStore& store = session.assets;
  const std::uint8_t d = map.screen;
  PreparedMap out;
  out.tiles = screen_tile_set(session, map, overrides);
  const std::array<std::uint8_t, 3> palettes = map_palettes(session, map);
  out.bgp = palettes[0];
  out.obp0 = palettes[1];
  out.obp1 = palettes[2];
  if (d == map_sim::kHub) {
    // Hub sprites are placed at the map's current scroll; drawing at another scroll lists them
    // again.
    out.sprites = render::map_object_sprites(hub_object_records(map), map.scroll_x, map.scroll_y);
    // Status sprites are built only on the hub, from the override template when one is given.
    out.status = status_sprites(overrides.status_template.value_or(status_template()), map.lives, map.coins_low,
                                map.coins_high);
  } else if (map.room) {
    out.sprites = overrides.room_sprites != nullptr ? map.room->sprites(*overrides.room_sprites, std::nullopt)
                                                    : map.room->own_sprites();
  } else {
    out.sprites = render::metasprite_sprites(zone_records(map));
  }
  std::vector<map::TilemapPatch> patches;
  // Each cell patch of the map becomes a tilemap patch for this screen.
  for (const map_sim::CellPatch& p : map.tile_patches()) patches.push_back({p.cell, p.tile});
  const map::MapTilemaps& tilemaps = overrides.tilemaps != nullptr ? *overrides.tilemaps : store.map_tilemaps;
  const map::OverworldManifest& manifest = overrides.manifest != nullptr ? *overrides.manifest : store.overworld;
  out.tilemaps = tilemaps.with_patches(d, patches);
  // Route unlocks show on the rooms only: the zone screens draw theirs as patches of the map.
  if (d >= 1 && d <= map_sim::kLastZone) {
    out.manifest = manifest;
    // The manifest is copied, so removing this screen's unlocks leaves the store's or the
    // override's manifest unchanged.
    std::erase_if(out.manifest->dynamic_unlocks, [&](const map::DynamicUnlock& u) { return u.screen_id == d; });
  }
  // Points into the overrides or the session's assets, so the PreparedMap must not outlive them.
  out.store_manifest = &manifest;
  out.line_scroll = line_scroll_table(map);
  out.hud_apart = hud_apart(session);
  // Only the low 8 bits of the tick count are kept.
  out.frame_counter = static_cast<std::uint8_t>(session.tick_count);
  return out;
}

// status_sprites and line_scroll are spans into `prepared`, which must therefore outlive the
// returned input.
render::MapFrameInput map_frame_input(const PreparedMap& prepared, const map_sim::MapSim& map, int width,
                                      int height) {
  render::MapFrameInput in;
  in.screen = map.screen;
  in.scroll_x = map.scroll_x;
  in.scroll_y = map.scroll_y;
  in.marker_x = map.cursor_x;
  in.marker_y = map.cursor_y;
  // Marker state and variant are always zero here.
  in.marker_state = 0;
  in.marker_variant = 0;
  in.marker_timer = map.clocks.counters[map_sim::anim::kFrame];
  in.marker_pose = map.walk.pose;
  in.screen_sprites = prepared.sprites;
  // The console status sprites enter the picture only on the hub, and only when the status line is
  // not drawn apart.
  if (prepared.status && !prepared.hud_apart) in.status_sprites = std::span<const video::OamEntry>(*prepared.status);
  in.free_look = map.walk.look_around != 0;
  in.frame_counter = prepared.frame_counter;
  in.tilemaps = prepared.tilemaps;
  // The filtered manifest copy, when one was made, takes the place of the unfiltered manifest.
  in.manifest = prepared.manifest ? &*prepared.manifest : prepared.store_manifest;
  in.progress = map.progress;
  in.width = width;
  in.height = height;
  in.line_scroll = std::span<const std::uint8_t, render::kLineScrollBytes>(prepared.line_scroll);
  return in;
}

namespace {

// map_frame_input for `map` with the hub's objects listed at the scroll drawn, which may differ
// from the prepared one (into `hub_sprites`).
render::MapFrameInput frame_input_at_scroll(const PreparedMap& prepared, const map_sim::MapSim& map, int width,
                                           int height, std::vector<video::OamEntry>& hub_sprites) {
  // The new list lives in the caller's `hub_sprites`, which must outlive the input.
  render::MapFrameInput in = map_frame_input(prepared, map, width, height);
  if (map.screen == map_sim::kHub) {
    hub_sprites = render::map_object_sprites(hub_object_records(map), map.scroll_x, map.scroll_y);
    in.screen_sprites = hub_sprites;
  }
  return in;
}

}  // namespace

void compose_session_layers_into(const PreparedMap& prepared, const map_sim::MapSim& map, int width, int height,
                                 bool hud_only, render::MapLayers& out) {
  std::vector<video::OamEntry> hub_sprites;
  render::compose_frame_into(frame_input_at_scroll(prepared, map, width, height, hub_sprites), out);
  // HUD only: no background, and only the status sprites, or no sprites at all off the hub.
  if (hud_only) {
    for (render::BackgroundSource& s : out.background) s.present = false;
    out.sprites.clear();
    if (prepared.status) out.sprites.assign(prepared.status->begin(), prepared.status->end());
  } else if (map.screen == map_sim::kHub && prepared.hud_apart) {
    // With the status line drawn apart, the hub's status area would be left empty by the composer,
    // so its background is filled back in from the tilemap.
    refill_status_area(out, map, prepared.tilemaps);
  }
}

void list_session_sprites(const PreparedMap& prepared, const map_sim::MapSim& map, int width, int height,
                          std::vector<video::OamEntry>& out) {
  std::vector<video::OamEntry> hub_sprites;
  render::list_frame_sprites(frame_input_at_scroll(prepared, map, width, height, hub_sprites), out);
}

SessionLayers render_session_layers(const session::Session& session, const map_sim::MapSim& map, int width,
                                    int height, bool hud_only, const MapAssetOverrides& overrides) {
  PreparedMap prepared = prepare_map(session, map, overrides);
  SessionLayers out;
  compose_session_layers_into(prepared, map, width, height, hud_only, out.layers);
  // The tiles are moved out only after composing, so `prepared` is not used afterwards.
  out.tiles = std::move(prepared.tiles);
  out.bgp = prepared.bgp;
  out.obp0 = prepared.obp0;
  out.obp1 = prepared.obp1;
  return out;
}

video::ShadeFrame render_overworld_screen(const session::Session& session, const map_sim::MapSim& map,
                                          bool token_mode, bool hud_only) {
  // Always composed and rendered at the console screen's 160 x 144.
  const SessionLayers l = render_session_layers(session, map, video::kScreenWidth, video::kScreenHeight, hud_only);
  return render::render_map_layers(l.layers, l.tiles, l.tiles.size(), l.bgp, l.obp0, l.obp1, video::kScreenWidth,
                                   video::kScreenHeight, token_mode);
}

}  // namespace orv2::session_view
