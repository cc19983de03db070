#pragma once

// The map screen the session shows, gathered for the map composer: which tile set the screen
// uses and which of its tiles animate or are swapped, the palettes of fades and walks, the
// sprite lists and the overworld's status line (lives and coins), and what changes when the
// status line is drawn apart from the map.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/map/room_sprites.hpp"
#include "core/map_sim/map_sim.hpp"
#include "core/video/decoded_tile.hpp"
#include "core/video/picture.hpp"
#include "runtime/render/animated_tiles.hpp"
#include "runtime/render/map_screen.hpp"
#include "runtime/session/session.hpp"

namespace orv2::session_view {

// Assets the colour edition draws with in place of the store's; none given: the store's.
struct MapAssetOverrides {
  std::optional<std::span<const std::uint8_t>> bell_room_tiles;    // bell-room tile blob
  std::optional<std::span<const std::uint8_t>> room_common_tiles;  // 2048 bytes of room tiles
  const map::RoomSpriteTable* room_sprites = nullptr;               // a bonus room's sprite table
  std::optional<std::array<video::OamEntry, render::kStatusSprites>> status_template;
  const map::MapTilemaps* tilemaps = nullptr;             // the map's tile maps
  const map::OverworldManifest* manifest = nullptr;       // screens, route patches, poses, unlocks
  const map::MapTiles* tiles = nullptr;                   // the overworld tile sets
  const render::AnimatedTiles* hub_animation = nullptr;   // the hub's water in place of the session's
  std::optional<std::span<const std::uint8_t>> zone_animations;  // the zone figures' state tiles
  // 128 tiles over slots 0..127 (the marker's tiles) of the hub and the zone screens.
  std::optional<std::span<const std::uint8_t>> marker_tiles;
};

// A composed map screen with what its picture needs.
struct SessionLayers {
  render::MapLayers layers;
  video::TileSet tiles;  // the screen's decoded tile set, animations and swaps applied
  std::uint8_t bgp = 0xE4;
  std::uint8_t obp0 = 0xD0;
  std::uint8_t obp1 = 0x39;
};

// One frame's inputs of a map screen, gathered once and drawn at any scroll or size.
struct PreparedMap {
  video::TileSet tiles;
  std::uint8_t bgp = 0xE4;
  std::uint8_t obp0 = 0xD0;
  std::uint8_t obp1 = 0x39;
  std::vector<video::OamEntry> sprites;  // the screen's sprites at the map's scroll
  std::optional<std::array<video::OamEntry, render::kStatusSprites>> status;  // the hub's status line
  assets::Bytes tilemaps;                              // with the screen's patches
  std::optional<map::OverworldManifest> manifest;      // a copy when the screen's unlocks are left out
  const map::OverworldManifest* store_manifest = nullptr;
  std::array<std::uint8_t, render::kLineScrollBytes> line_scroll{};
  bool hud_apart = false;
  std::uint8_t frame_counter = 0;  // low byte of the session's tick count
};

PreparedMap prepare_map(const session::Session& session, const map_sim::MapSim& map,
                        const MapAssetOverrides& overrides = {});
// The composer's input for `map` at width x height (pointing into `prepared`). The status
// sprites are listed only while the status line is not drawn apart.
render::MapFrameInput map_frame_input(const PreparedMap& prepared, const map_sim::MapSim& map, int width,
                                      int height);

// The built-in status line: nine sprites on screen row 136 at columns 80..152 (lives then coins).
std::array<video::OamEntry, render::kStatusSprites> status_template();

// The status sprites of `lives` (BCD) and the coins (BCD tens and ones, then hundreds in the low
// nibble) over a template: a mark, the template's tile, two lives digits, a mark, the template's
// tile, three coin digits.
std::array<video::OamEntry, render::kStatusSprites> status_sprites(
    const std::array<video::OamEntry, render::kStatusSprites>& templ, std::uint8_t lives, std::uint8_t coins_low,
    std::uint8_t coins_high);

// The hub objects as packed little-endian words (flags, x low, y low, id).
std::array<std::uint32_t, map_sim::kHubObjects> hub_object_records(const map_sim::MapSim& map);

// The map state the pictures show: the running walk's, unless it has finished.
const map_sim::MapSim& shown_map(const session::Session& session, const map_sim::MapSim& live);

// The hub's water animation as the session runs it, or none.
const render::AnimatedTiles* hub_tiles(const session::Session& session);

// The palettes (bgp, obp0, obp1) of `map`'s screen as the session shows it this frame.
std::array<std::uint8_t, 3> map_palettes(const session::Session& session, const map_sim::MapSim& map);

// Screen `map.screen` at width x height. With `hud_only` the result is the status line alone:
// no background, and on the hub only the nine status sprites.
SessionLayers render_session_layers(const session::Session& session, const map_sim::MapSim& map, int width,
                                    int height, bool hud_only, const MapAssetOverrides& overrides = {});

// The layers of render_session_layers from a map prepared earlier in the frame, into layers kept
// from an earlier call. `map` may differ from the prepared state in its scroll and marker only.
void compose_session_layers_into(const PreparedMap& prepared, const map_sim::MapSim& map, int width, int height,
                                 bool hud_only, render::MapLayers& out);

// The sprites compose_session_layers_into lists for `map` (hud_only off), into `out`.
void list_session_sprites(const PreparedMap& prepared, const map_sim::MapSim& map, int width, int height,
                          std::vector<video::OamEntry>& out);

// render_session_layers at 160 x 144 through render_map_layers.
video::ShadeFrame render_overworld_screen(const session::Session& session, const map_sim::MapSim& map,
                                          bool token_mode, bool hud_only);

}  // namespace orv2::session_view
