/*
 * Renders the overworld map state into a view of any size. Views that ViewGeometry does not call
 * large get the console screen's own composition at the view's size: direct for the hub, through
 * session layers otherwise, with the apart status line added on the hub when free look is off.
 * Large views centre a 160 x 144 zone or room screen on the fill. On the hub they build a world
 * picture in the scratch buffers in stages: one background pass, sprites per 160 x 136 chunk, then
 * the free-look arrows, the apart status line or the console status strip. That picture is centred
 * when the view exceeds the world on an axis.
 */
#include "runtime/session_view/overworld_view.hpp"

#include <algorithm>
#include <array>

#include "runtime/render/frame_helpers.hpp"
#include "runtime/render/view.hpp"
#include "runtime/session_view/session_flags.hpp"
#include "runtime/session_view/session_layers.hpp"
#include "runtime/session_view/status_overlays.hpp"

namespace orv2::session_view {
namespace {

// Side of the square overworld in pixels; the view's world picture is capped to it on both axes.
constexpr int kWorld = render::kOverworldMapPixels;
// The wide hub is assembled from screens of which the rows above the status area are used.
constexpr int kChunkWidth = video::kScreenWidth;
// The rows above the status area at row 136, so a chunk never supplies the status strip.
constexpr int kChunkHeight = 136;
// Marker y handed to the composer whenever the marker must not appear in the picture.
constexpr std::uint8_t kHiddenMarkerY = 240;
// The console screen's status area.
constexpr int kStatusX = 80;
// With kStatusX these place the strip at (80, 136), 80 x 8: the right half of the bottom 8 rows,
// since 80 + 80 = 160 and 136 + 8 = 144.
constexpr int kStatusY = 136;
constexpr int kStatusWidth = 80;
constexpr int kStatusHeight = 8;

// A free-look arrow's 8 x 8 block on the console screen and where it goes in the world picture.
struct ArrowMove {
  // source_* is the block's top-left on a 160 x 144 screen; target_* is where that top-left goes
  // in the w x h world picture.
  int source_x, source_y;
  int target_x, target_y;
};

// The hub at a scroll through the direct picture, into `out` (160 x 144).
void hub_screen_at(const PreparedMap& prepared, const map_sim::MapSim& map, int scroll_x, int scroll_y,
                   bool hide_marker, bool token_mode, video::ShadeFrame& out, render::MapPictureScratch& scratch) {
  // Composes a full 160 x 144 screen; callers copy only part of it.
  render::MapFrameInput in = map_frame_input(prepared, map, video::kScreenWidth, video::kScreenHeight);
  in.scroll_x = static_cast<std::uint16_t>(scroll_x);
  in.scroll_y = static_cast<std::uint16_t>(scroll_y);
  // The hub objects are listed again at the requested scroll, because the prepared sprites are
  // placed for the map's own scroll.
  const std::vector<video::OamEntry> sprites =
      render::map_object_sprites(hub_object_records(map), in.scroll_x, in.scroll_y);
  in.screen_sprites = sprites;
  if (hide_marker) in.marker_y = kHiddenMarkerY;
  render::render_overworld_picture_into(in, prepared.tiles, prepared.bgp, prepared.obp0, prepared.obp1, token_mode,
                                        out, scratch);
}

// Builds the hub's w x h world picture in scratch.world, with w and h being the view capped to the
// world. Sprites are drawn chunk by chunk, so objects and the marker sit where each chunk's own
// screen would place them.
void render_wide_hub(const session::Session& session, const map_sim::MapSim& map, int width, int height,
                     bool token_mode, OverworldViewScratch& scratch) {
  const int w = std::min(width, kWorld);
  const int h = std::min(height, kWorld);
  // The origin puts the console screen's centre (scroll + 80, scroll + 72) at the picture's centre
  // and clamps it inside the world. Example: a 300 x 200 view at scroll (400, 0) gives x0 =
  // clamp(330, 0, 212) = 212 and y0 = clamp(-28, 0, 312) = 0.
  const int x0 = std::clamp(map.scroll_x - w / 2 + 80, 0, kWorld - w);
  const int y0 = std::clamp(map.scroll_y - h / 2 + 72, 0, kWorld - h);
  // The marker's position in world pixels, which each chunk turns back into screen coordinates.
  const int marker_world_x = map.scroll_x + map.cursor_x;
  const int marker_world_y = map.scroll_y + map.cursor_y;
  const bool free_look = map.walk.look_around != 0;
  const PreparedMap prepared = prepare_map(session, map);

  // The world's background in one pass: free look with its arrows off lists no sprites and
  // keeps the status area.
  render::MapFrameInput background = map_frame_input(prepared, map, w, h);
  background.scroll_x = static_cast<std::uint16_t>(x0);
  background.scroll_y = static_cast<std::uint16_t>(y0);
  background.free_look = true;
  background.frame_counter = 0x10;
  background.screen_sprites = {};
  background.status_sprites.reset();
  render::render_overworld_picture_into(background, prepared.tiles, prepared.bgp, prepared.obp0, prepared.obp1,
                                        token_mode, scratch.world, scratch.map);

  // Then the sprites of each 160 x 136 chunk as that chunk's own screen would show them.
  const std::array<std::uint32_t, map_sim::kHubObjects> records = hub_object_records(map);
  // Chunks step 160 across and 136 down from the picture's origin, and the rect below clips the
  // last ones. For example, w = 330 gives chunks at 0, 160 and 320, the last one 10 wide.
  for (int cy = 0; cy < h; cy += kChunkHeight) {
    for (int cx = 0; cx < w; cx += kChunkWidth) {
      render::MapFrameInput chunk = map_frame_input(prepared, map, video::kScreenWidth, video::kScreenHeight);
      chunk.scroll_x = static_cast<std::uint16_t>(x0 + cx);
      chunk.scroll_y = static_cast<std::uint16_t>(y0 + cy);
      const int marker_x = marker_world_x - (x0 + cx);
      const int marker_y = marker_world_y - (y0 + cy);
      // The marker shows only within 16 pixels around the 160 x 144 screen and never in free look.
      // Example: a marker at world x 308 with a chunk left edge of 225 gives marker_x 83, so it is
      // shown.
      const bool marker_shown = !free_look && marker_x >= -16 && marker_x <= 176 && marker_y >= -16 && marker_y <= 168;
      // The x is narrowed even when it is out of range; hiding relies on y alone.
      chunk.marker_x = static_cast<std::uint8_t>(marker_x);
      chunk.marker_y = marker_shown ? static_cast<std::uint8_t>(marker_y) : kHiddenMarkerY;
      chunk.free_look = false;
      chunk.status_sprites.reset();  // the status area is never taken from a chunk
      const std::vector<video::OamEntry> sprites = render::map_object_sprites(records, chunk.scroll_x, chunk.scroll_y);
      chunk.screen_sprites = sprites;
      // Sprites are drawn over the world picture at the chunk's offset, clipped to the part of the
      // chunk that lies inside the picture.
      render::draw_map_sprites_at(chunk, prepared.tiles, prepared.obp0, prepared.obp1, token_mode, cx, cy,
                                  {0, 0, std::min(kChunkWidth, w - cx), std::min(kChunkHeight, h - cy)},
                                  scratch.world, scratch.map);
    }
  }

  // Left edge of the centred console screen within the world picture; w = 512 gives 176.
  const int ox = (w - video::kScreenWidth) / 2;
  if (free_look) {
    // The screen's row 68 moved down by the vertical centring offset.
    const int middle = (h - video::kScreenHeight) / 2 + 68;
    // The top, bottom, left and right arrow blocks go to the top and bottom rows under the centred
    // screen and to the left and right edges at the middle row.
    const std::array<ArrowMove, 4> arrows = {{
        {72, 8, ox + 72, 8},
        {72, 124, ox + 72, h - 20},
        {8, 68, 8, middle},
        {144, 68, w - 16, middle},
    }};
    for (const ArrowMove& a : arrows) {
      // A screen whose source point lies over the target's world position.
      hub_screen_at(prepared, map, x0 + a.target_x - a.source_x, y0 + a.target_y - a.source_y, false, token_mode,
                    scratch.screen, scratch.map);
      // A scroll of x0 + target - source puts the screen's source point over the target's world
      // position, so the copied block carries the right background. The top arrow, for example,
      // uses the scroll (x0 + ox, y0).
      render::blit_shade_rows(scratch.world.pixels, w, h, scratch.screen.pixels, {a.source_x, a.source_y, 8, 8},
                              a.target_x, a.target_y);
    }
  } else if (hud_apart(session)) {
    // With the status line drawn apart, render_hub_view adds it over the world picture in place of
    // the console strip.
    render_hub_view(map, scratch.world, session, token_mode);
  } else {
    // The status area of the screen at the map's scroll with the marker hidden: no background
    // there, only what sprites reach into it.
    render::MapFrameInput status = map_frame_input(prepared, map, video::kScreenWidth, video::kScreenHeight);
    status.marker_y = kHiddenMarkerY;
    // Index 0 of the background palette's output fills the strip first, because the status area
    // has no background, only sprites.
    const std::uint8_t clear = video::palette_output_bytes(token_mode, prepared.bgp, video::kBackgroundPalette)[0];
    scratch.screen.width = kStatusWidth;
    scratch.screen.height = kStatusHeight;
    scratch.screen.pixels.assign(kStatusWidth * kStatusHeight, clear);
    scratch.status.places.assign(kStatusWidth * kStatusHeight, 0);
    // The (-80, -136) offset and the clip to the status rect map console pixels (80..159,
    // 136..143) onto the 80 x 8 buffer.
    render::draw_map_sprites_at(status, prepared.tiles, prepared.obp0, prepared.obp1, token_mode, -kStatusX,
                                -kStatusY, {kStatusX, kStatusY, kStatusWidth, kStatusHeight}, scratch.screen,
                                scratch.status);
    for (int y = 0; y < kStatusHeight; ++y) {
      const int to_y = h - kStatusHeight + y;
      for (int x = 0; x < kStatusWidth; ++x) {
        const int to_x = ox + kStatusX + x;
        // The strip goes to the bottom 8 rows, below the centred screen's right half. Columns
        // outside the picture, and rows above it when h < 8, are skipped.
        if (to_x < 0 || to_x >= w || to_y < 0) continue;
        scratch.world.pixels[static_cast<std::size_t>(to_y) * w + to_x] =
            scratch.screen.pixels[static_cast<std::size_t>(y) * kStatusWidth + x];
      }
    }
  }
}

}  // namespace

// Picks the fill first so that every path, including the empty and centred ones, uses the same
// fill.
video::ShadeFrame render_overworld_view(const session::Session& session, const map_sim::MapSim& map, int width,
                                        int height, bool token_mode, OverworldViewScratch& scratch) {
  // Screens from the first coin room through the last bell room use the light fill; every other
  // screen uses the dark one.
  const bool room = map.screen >= map_sim::kFirstCoinRoom && map.screen <= map_sim::kLastBellRoom;
  const std::uint8_t fill = room ? light_fill(token_mode) : dark_fill(token_mode);
  // A zero or negative size returns the solid frame at once.
  if (width <= 0 || height <= 0) return render::solid_shade_frame(width, height, fill);
  // Views that ViewGeometry does not call large show the console screen's composition at the
  // view's own size.
  if (!render::ViewGeometry{width, height}.is_large()) {
    const bool apart = hud_apart(session);
    video::ShadeFrame out;
    // When the hub keeps the console strip it uses the direct picture; every other case goes
    // through the session layers.
    if (map.screen == map_sim::kHub && !apart) {
      // The hub straight from its map: the same picture as its layers, without per-pixel sources.
      const PreparedMap prepared = prepare_map(session, map);
      const render::MapFrameInput in = map_frame_input(prepared, map, width, height);
      render::render_overworld_picture_into(in, prepared.tiles, prepared.bgp, prepared.obp0, prepared.obp1,
                                            token_mode, out, scratch.map);
    } else {
      const SessionLayers l = render_session_layers(session, map, width, height, false);
      render::render_map_layers_into(l.layers, l.tiles, l.tiles.size(), l.bgp, l.obp0, l.obp1, width, height,
                                     token_mode, out, scratch.map);
    }
    // The apart status line is added on the hub only while free look is off.
    if (apart && map.screen == map_sim::kHub && map.walk.look_around == 0) {
      render_hub_view(map, out, session, token_mode);
    }
    return out;
  }
  if (map.screen != map_sim::kHub) {
    // A zone or room screen is centred; a 200 x 160 view puts it at (20, 8).
    const video::ShadeFrame screen = render_overworld_screen(session, map, token_mode, false);
    return render::centre_shade_frame(screen.pixels, screen.width, screen.height, width, height, fill);
  }
  render_wide_hub(session, map, width, height, token_mode, scratch);
  // The world picture matches the view unless the view exceeds 512 on an axis; when it matches, it
  // is moved out instead of centred.
  if (scratch.world.width == width && scratch.world.height == height) return std::move(scratch.world);
  return render::centre_shade_frame(scratch.world.pixels, scratch.world.width, scratch.world.height, width, height,
                                    fill);
}

}  // namespace orv2::session_view
