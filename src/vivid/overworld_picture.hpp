#pragma once

// The overworld (the hub, the zone screens and both minigame screens) in the colour edition's
// colours, for any view size. The map composer lays a screen out with the colour overworld data;
// this picture colours it, applies the map's fades to the palettes, widens the hub around the
// cursor and draws the hub's status tiles apart in the Corner style.

#include <cstdint>
#include <optional>
#include <span>

#include "core/map_sim/map_sim.hpp"
#include "core/video/decoded_tile.hpp"
#include "core/video/vqx.hpp"
#include "runtime/session/session.hpp"
#include "vivid/hub_picture.hpp"
#include "vivid/presentation.hpp"
#include "vivid/screen_picture.hpp"

namespace orv2::vivid {

inline constexpr const char* kOverworldScreensOnly = "Vivid colors the hub, the zones and both minigames";

// What one map screen is coloured with.
struct OverworldColours {
  const session::Session& session;
  const Presentation& presentation;
  const PlayerGraphics& player;
  bool reference = false;  // no sprites: the reference picture of the scenery pass
  std::span<const video::DecodedTile> bank1;  // the file select's second bank with the player's shared tiles
  std::optional<std::span<const std::uint8_t>> attr_map;
  std::uint8_t empty_colour = 0;
  video::VqxPalettes palettes;
  bool enclosed_fill = false;
};

// Buffers of one frame's map picture, kept between frames.
struct MapBlockScratch {
  render::MapLayers layers;
  SceneScratch scene;
  video::RgbFrame screen;
};

// Buffers render_vivid_view_into keeps between frames.
struct OverworldBuffers {
  HubBuffers hub;
  std::vector<video::OamEntry> sprites;  // one hub screen's sprites
  video::RgbFrame hub_picture;           // the wide hub before it is centred, where it must be
  MapBlockScratch blocks;                // the screens composed through their layers
  Bytes bank1;                           // the second bank's bytes the tiles below were decoded from
  video::TileSet bank1_tiles;
};

// The map state's screen at width x height; with `status_only` the status line alone (no
// background, on the hub only its status sprites).
PictureResult render_session_vivid(const OverworldColours& colours, const map_sim::MapSim& map, int width, int height,
                                   bool status_only);

// Draws the hub's status line, outlined, at (8, 8) of a pw x ph picture.
std::expected<void, std::string> render_hub_vivid(const map_sim::MapSim& map, video::RgbFrame& picture,
                                                  const OverworldColours& colours);

// Amount added to every channel of both palette blocks this frame, or none: the blocks are white.
std::optional<std::int16_t> overworld_brightening(const session::Session& session);

// The overworld map state `map` for a width x height view into `out` with buffers kept from an
// earlier frame; true when it also drew the 160 x 144 fixed scene of the scenery pass (the screen
// at the map's scroll without sprites) into `fixed_scene` (when given).
std::expected<bool, std::string> render_vivid_view_into(const session::Session& session, const map_sim::MapSim& map,
                                                        const Presentation& presentation, std::uint8_t character,
                                                        int width, int height, bool reference,
                                                        OverworldBuffers& buffers, video::RgbFrame& out,
                                                        video::RgbFrame* fixed_scene);

// The overworld map state `map` for a width x height view; `reference` leaves the sprites out.
PictureResult render_vivid_view(const session::Session& session, const map_sim::MapSim& map,
                                const Presentation& presentation, std::uint8_t character, int width, int height,
                                bool reference);

}  // namespace orv2::vivid
