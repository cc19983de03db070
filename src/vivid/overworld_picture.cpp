#include "vivid/overworld_picture.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "runtime/render/animated_tiles.hpp"
#include "runtime/render/frame_helpers.hpp"
#include "runtime/render/outline.hpp"
#include "runtime/session_view/session_layers.hpp"
#include "runtime/session_view/status_overlays.hpp"
#include "vivid/fresh_draw.hpp"
#include "vivid/hub_picture.hpp"
#include "vivid/palette_shift.hpp"

namespace orv2::vivid {
namespace {

constexpr int kHubPixels = 512;
// The wide hub is assembled from screens of which the rows above the status area are used.
constexpr int kBlockWidth = 160;
constexpr int kBlockHeight = 136;
constexpr std::uint8_t kHiddenCursorY = 240;
constexpr std::uint16_t kAlternatePaletteScroll = 231;  // the hub's east end
constexpr std::uint8_t kCornerStyle = 1;
constexpr std::uint8_t kLastFilledScreen = 8;  // screens 0..8 fill the holes of the marker
constexpr std::uint8_t kFirstRoom = 9;
constexpr std::uint8_t kLastRoom = 14;
constexpr std::size_t kRoomFillAttr = 266;  // the attribute byte whose palette fills a room's view
// The status area of the console screen.
constexpr render::PixelRect kStatusArea{80, 136, 80, 8};
constexpr render::PixelRect kWholeScreen{0, 0, video::kScreenWidth, video::kScreenHeight};

// A transition's or level start's counter as a brightening: 0 for the first two frames, then 10,
// 20, 30, 40 in steps of nine frames.
std::int16_t start_brightening(std::uint16_t counter) {
  if (counter <= 1) return 0;
  return static_cast<std::int16_t>(std::min((counter - 2) / 9, 3) * 10 + 10);
}

// A room's view is filled with colour 0 of the palette its attribute byte 266 names; the other
// screens' with black.
std::array<std::uint8_t, 3> fill_colour(const map_sim::MapSim& map, const OverworldColours& colours) {
  if (map.screen < kFirstRoom || map.screen > kLastRoom) return {0, 0, 0};
  const std::uint8_t palette =
      colours.attr_map && colours.attr_map->size() > kRoomFillAttr ? (*colours.attr_map)[kRoomFillAttr] & 7 : 0;
  const video::Rgb rgb = video::bgr555_to_rgb888(colours.palettes.background.color(palette, 0));
  return {rgb.r, rgb.g, rgb.b};
}


// The screen's tile set, sprites and tile maps as the colour edition draws them, gathered once a
// frame for every block of the view.
session_view::PreparedMap prepare_vivid_map(const OverworldColours& colours, const map_sim::MapSim& map) {
  const session::Session& session = colours.session;
  const OverworldPresentation& overworld = colours.presentation.overworld;
  std::optional<render::AnimatedTiles> water;
  if (session.hub_tiles) water = render::AnimatedTiles::make_like(overworld.tiles.tileset(0), *session.hub_tiles);
  session_view::MapAssetOverrides overrides;
  overrides.bell_room_tiles = overworld.bell_room_tiles.bytes();
  overrides.room_common_tiles = overworld.room_common_tiles.bytes();
  overrides.room_sprites = &overworld.room_sprites;
  overrides.tilemaps = &overworld.tilemaps;
  overrides.manifest = &overworld.manifest;
  overrides.tiles = &overworld.tiles;
  overrides.hub_animation = water ? &*water : nullptr;
  overrides.zone_animations = std::span<const std::uint8_t>(overworld.zone_animation_tiles);
  overrides.marker_tiles = std::span<const std::uint8_t>(colours.player.tiles_a);
  return session_view::prepare_map(session, map, overrides);
}

// The colours a screen of the prepared map is looked up in.
SceneColours scene_colours(const OverworldColours& colours, const session_view::PreparedMap& prepared) {
  SceneColours scene;
  scene.bank0 = prepared.tiles;
  scene.bank1 = colours.bank1;
  scene.attr_map = colours.attr_map;
  scene.tile_attrs = colours.presentation.overworld.tile_attrs;
  scene.empty_colour = colours.empty_colour;
  scene.empty_palette = 0;
  scene.palettes = &colours.palettes;
  scene.enclosed_fill = colours.enclosed_fill;
  return scene;
}

// `map` (the prepared map at another scroll or marker) at width x height into scratch.screen.
std::expected<void, std::string> draw_prepared(const OverworldColours& colours,
                                               const session_view::PreparedMap& prepared, const map_sim::MapSim& map,
                                               int width, int height, bool status_only, MapBlockScratch& scratch,
                                               render::PixelRect shown) {
  session_view::compose_session_layers_into(prepared, map, width, height, status_only, scratch.layers);
  if (colours.reference) scratch.layers.sprites.clear();
  return render_vivid_scene_into(scratch.layers, scene_colours(colours, prepared), width, height, scratch.scene, scratch.screen, shown);
}

std::expected<void, std::string> draw_hub_status(const map_sim::MapSim& map, video::RgbFrame& picture,
                                                 const OverworldColours& colours,
                                                 const session_view::PreparedMap& prepared,
                                                 MapBlockScratch& scratch) {
  map_sim::MapSim status_only = map.copy_without_scripts();
  status_only.cursor_y = kHiddenCursorY;
  if (auto drawn = draw_prepared(colours, prepared, status_only, video::kScreenWidth, video::kScreenHeight, true,
                                 scratch, kWholeScreen);
      !drawn) {
    return drawn;
  }
  const std::vector<std::uint8_t>& line = scratch.screen.pixels;
  const std::array<std::uint8_t, 3> backdrop = {line[0], line[1], line[2]};
  std::vector<render::OverlayPixel> cells;
  const std::span<const render::TilePlacement> tiles = session_view::hub_status_tiles();
  render::outline_hub_tiles(tiles, tiles.size(), session_view::kHubStatusBlockX, session_view::kHubStatusBlockY,
                            picture.width, picture.height, cells, line, session_view::kHubStatusArea, backdrop);
  for (std::size_t i = 0; i < cells.size() && 3 * i + 2 < picture.pixels.size(); ++i) {
    if (cells[i].set == 0) continue;
    std::copy(cells[i].pixel.begin(), cells[i].pixel.end(), picture.pixels.begin() + static_cast<std::ptrdiff_t>(3 * i));
  }
  return {};
}

// Copies `part` of a picture to (x, y) of another, clipped to both, a row at a time.
void place_part(video::RgbFrame& to, const video::RgbFrame& from, render::PixelRect part, int x, int y) {
  for (int r = 0; r < part.height; ++r) {
    const int sy = part.y + r;
    const int dy = y + r;
    if (sy < 0 || sy >= from.height || dy < 0 || dy >= to.height) continue;
    const int first = std::max({0, -part.x, -x});
    const int last = std::min({part.width, from.width - part.x, to.width - x});
    if (first >= last) continue;
    const std::size_t source = (static_cast<std::size_t>(sy) * from.width + part.x + first) * 3;
    const std::size_t target = (static_cast<std::size_t>(dy) * to.width + x + first) * 3;
    std::copy_n(from.pixels.begin() + static_cast<std::ptrdiff_t>(source), static_cast<std::size_t>(last - first) * 3,
                to.pixels.begin() + static_cast<std::ptrdiff_t>(target));
  }
}

// A width x height picture of one colour, a row at a time.
video::RgbFrame solid_picture(std::array<std::uint8_t, 3> colour, int width, int height) {
  video::RgbFrame out{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
  if (out.pixels.empty()) return out;
  const auto row = static_cast<std::ptrdiff_t>(width) * 3;
  for (std::ptrdiff_t i = 0; i < row; i += 3) std::copy(colour.begin(), colour.end(), out.pixels.begin() + i);
  for (int y = 1; y < height; ++y) std::copy_n(out.pixels.begin(), row, out.pixels.begin() + row * y);
  return out;
}

// A picture centred on a width x height picture of `fill` (as render::centre_rgb_frame).
video::RgbFrame centred(const video::RgbFrame& picture, int width, int height, std::array<std::uint8_t, 3> fill) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  video::RgbFrame out = solid_picture(fill, width, height);
  place_part(out, picture, {0, 0, picture.width, picture.height}, (width - picture.width) / 2,
             (height - picture.height) / 2);
  return out;
}

// The hub's colours for the hub pictures drawn straight from its map.
HubColours hub_colours(const OverworldColours& colours, const session_view::PreparedMap& prepared) {
  return {scene_colours(colours, prepared), prepared.tilemaps};
}

// One console screen of the hub in the map state `block` (the frame's map at another scroll or
// marker), its sprites listed into `sprites`.
HubScreen hub_screen(const OverworldColours& colours, const session_view::PreparedMap& prepared,
                     const map_sim::MapSim& block, std::vector<video::OamEntry>& sprites) {
  sprites.clear();
  if (!colours.reference) {
    session_view::list_session_sprites(prepared, block, video::kScreenWidth, video::kScreenHeight, sprites);
  }
  // The composer clears the status area unless free look shows the map there or the status
  // line drawn apart gives it back.
  const bool cleared = block.walk.look_around == 0 && !prepared.hud_apart;
  return {block.scroll_x, block.scroll_y, cleared, false, sprites};
}

// n pixels of one colour from `out` on: the colour once, then doubling copies of what is written.
void fill_pixels(std::uint8_t* out, int n, std::array<std::uint8_t, 3> fill) {
  if (n <= 0) return;
  std::copy(fill.begin(), fill.end(), out);
  const auto total = static_cast<std::size_t>(n) * 3;
  for (std::size_t done = 3; done < total; done *= 2) std::memcpy(out + done, out, std::min(done, total - done));
}

// Fills the parts of `picture` outside the w x h rectangle at (left, top) with `fill`.
void fill_around(video::RgbFrame& picture, int left, int top, int w, int h, std::array<std::uint8_t, 3> fill) {
  for (int y = 0; y < picture.height; ++y) {
    std::uint8_t* row = picture.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) * 3;
    if (y < top || y >= top + h) {
      fill_pixels(row, picture.width, fill);
      continue;
    }
    fill_pixels(row, left, fill);
    fill_pixels(row + static_cast<std::size_t>(left + w) * 3, picture.width - left - w, fill);
  }
}

// The wide hub: the view of the map around the screen's scroll, assembled from 160 x 136 blocks
// of screens at their own scroll (each with its own marker and objects), then the minigame's
// arrows or the status line; centred on `fill` in a view wider or taller than the map.
std::expected<void, std::string> wide_hub(const map_sim::MapSim& map, const OverworldColours& colours,
                                          const session_view::PreparedMap& prepared, const HubColours& hub_colour,
                                          int width, int height, std::array<std::uint8_t, 3> fill,
                                          OverworldBuffers& buffers, video::RgbFrame& out) {
  const int vw = std::min(width, kHubPixels);
  const int vh = std::min(height, kHubPixels);
  const int ox = std::clamp(map.scroll_x + 80 - vw / 2, 0, kHubPixels - vw);
  const int oy = std::clamp(map.scroll_y + 72 - vh / 2, 0, kHubPixels - vh);
  const bool minigame = map.walk.look_around != 0;
  const bool corner = !minigame && colours.session.settings.hud_style == kCornerStyle;
  // The Corner outline is placed on the hub's own picture: that one is centred afterwards.
  video::RgbFrame& hub = corner && (vw != width || vh != height) ? buffers.hub_picture : out;
  const int left = &hub == &out ? (width - vw) / 2 : 0;
  const int top = &hub == &out ? (height - vh) / 2 : 0;
  hub.width = &hub == &out ? width : vw;
  hub.height = &hub == &out ? height : vh;
  hub.pixels.resize(static_cast<std::size_t>(hub.width) * static_cast<std::size_t>(hub.height) * 3);
  fill_around(hub, left, top, vw, vh, fill);

  map_sim::MapSim block = map.copy_without_scripts();
  for (int by = 0; by < vh; by += kBlockHeight) {
    for (int bx = 0; bx < vw; bx += kBlockWidth) {
      block.scroll_x = static_cast<std::uint16_t>(ox + bx);
      block.scroll_y = static_cast<std::uint16_t>(oy + by);
      const int cursor_x = map.scroll_x + map.cursor_x - (ox + bx);
      const int cursor_y = map.scroll_y + map.cursor_y - (oy + by);
      const bool shown = !minigame && cursor_x >= -16 && cursor_x <= 176 && cursor_y >= -16 && cursor_y <= 168;
      block.cursor_x = static_cast<std::uint8_t>(cursor_x);
      block.cursor_y = shown ? static_cast<std::uint8_t>(cursor_y) : kHiddenCursorY;
      // Only the block's part of the view is drawn.
      const render::PixelRect part{0, 0, std::min(kBlockWidth, vw - bx), std::min(kBlockHeight, vh - by)};
      if (auto drawn = draw_hub_screen(hub_colour, hub_screen(colours, prepared, block, buffers.sprites), part,
                                       left + bx, top + by, buffers.hub, hub);
          !drawn) {
        return drawn;
      }
    }
  }
  const int cx = (vw - video::kScreenWidth) / 2;
  const int cy = (vh - video::kScreenHeight) / 2;
  if (minigame) {
    // The four arrows, each from a screen whose scroll puts the map position under the
    // destination at the arrow's source position.
    struct Piece {
      int sx, sy, dx, dy;
    };
    const std::array<Piece, 4> pieces = {{{72, 8, cx + 72, 8},
                                          {72, 124, cx + 72, vh - 20},
                                          {8, 68, 8, cy + 68},
                                          {144, 68, vw - 16, cy + 68}}};
    for (const Piece& p : pieces) {
      block = map.copy_without_scripts();
      block.scroll_x = static_cast<std::uint16_t>(ox + p.dx - p.sx);
      block.scroll_y = static_cast<std::uint16_t>(oy + p.dy - p.sy);
      // The arrow's 8 x 8 square of that screen replaces the view's, clipped to the view.
      const int x0 = std::max(p.dx, 0);
      const int y0 = std::max(p.dy, 0);
      const int x1 = std::min(p.dx + 8, vw);
      const int y1 = std::min(p.dy + 8, vh);
      const render::PixelRect arrow{p.sx + x0 - p.dx, p.sy + y0 - p.dy, x1 - x0, y1 - y0};
      if (arrow.width <= 0 || arrow.height <= 0) continue;
      if (auto drawn = draw_hub_screen(hub_colour, hub_screen(colours, prepared, block, buffers.sprites), arrow,
                                       left + p.dx - p.sx, top + p.dy - p.sy, buffers.hub, hub);
          !drawn) {
        return drawn;
      }
    }
  } else if (corner) {
    if (auto drawn = draw_hub_status(map, hub, colours, prepared, buffers.blocks); !drawn) return drawn;
    if (&hub != &out) {
      out.width = width;
      out.height = height;
      out.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
      const int to_x = (width - vw) / 2;
      const int to_y = (height - vh) / 2;
      fill_around(out, to_x, to_y, vw, vh, fill);
      place_part(out, hub, {0, 0, vw, vh}, to_x, to_y);
    }
  } else {
    block = map.copy_without_scripts();
    block.cursor_y = kHiddenCursorY;
    // The status area of the screen at the map's scroll, at the foot of the view's middle.
    if (auto drawn = draw_hub_screen(hub_colour, hub_screen(colours, prepared, block, buffers.sprites), kStatusArea,
                                     left + cx, top + vh - video::kScreenHeight, buffers.hub, hub);
        !drawn) {
      return drawn;
    }
  }
  return {};
}

}  // namespace

PictureResult render_session_vivid(const OverworldColours& colours, const map_sim::MapSim& map, int width, int height,
                                   bool status_only) {
  MapBlockScratch scratch;
  auto drawn = draw_prepared(colours, prepare_vivid_map(colours, map), map, width, height, status_only, scratch,
                             {0, 0, width, height});
  if (!drawn) return std::unexpected(drawn.error());
  return std::move(scratch.screen);
}

std::expected<void, std::string> render_hub_vivid(const map_sim::MapSim& map, video::RgbFrame& picture,
                                                  const OverworldColours& colours) {
  MapBlockScratch scratch;
  return draw_hub_status(map, picture, colours, prepare_vivid_map(colours, map), scratch);
}

std::optional<std::int16_t> overworld_brightening(const session::Session& session) {
  if (session.pending_start) return start_brightening(session.pending_start->counter);
  if (session.transition) {
    const session::MapTransition& walk = *session.transition;
    if (walk.entering != 0) return walk.counter >= walk.limit ? 0 : start_brightening(walk.counter);
    if (walk.counter < 82) return 0;
    return static_cast<std::int16_t>(std::min((walk.counter - 82) / 5, 3) * 10 + 10);
  }
  if (session.interludes.arrival.flag != 0) {
    const int c = session.interludes.arrival.counter;
    const int step = (c < 20 ? 0 : c - 20) / 3;
    if (step == 0) return std::nullopt;
    return static_cast<std::int16_t>(step >= 4 ? 0 : 40 - 10 * step);
  }
  if (session.coin_room_entered != 0) return std::nullopt;
  return 0;
}

std::expected<bool, std::string> render_vivid_view_into(const session::Session& session, const map_sim::MapSim& map,
                                                        const Presentation& presentation, std::uint8_t character,
                                                        int width, int height, bool reference,
                                                        OverworldBuffers& buffers, video::RgbFrame& out,
                                                        video::RgbFrame* fixed_scene) {
  const OverworldPresentation& overworld = presentation.overworld;
  if (map.screen >= overworld.screens.size()) return std::unexpected(std::string(kOverworldScreensOnly));
  const MapScreenColours& record = overworld.screens[map.screen];

  const Bytes& background_block =
      record.extra_palettes && map.scroll_x >= kAlternatePaletteScroll ? *record.extra_palettes : record.bg_palettes;
  const Bytes& object_block = character != 0 ? record.obj_palettes_alt : record.obj_palettes;
  std::vector<std::uint8_t> background;
  std::vector<std::uint8_t> objects;
  if (const std::optional<std::int16_t> m = overworld_brightening(session)) {
    background = shift_rgb555_channels(background_block, *m, *m, *m);
    objects = shift_rgb555_channels(object_block, *m, *m, *m);
  } else {
    background = white_palette_block(background_block);
    objects = white_palette_block(object_block);
  }
  auto palettes = video::VqxPalettes::from_ram(background, objects);
  if (!palettes) return std::unexpected(vqx_error_text(palettes.error()));

  const PlayerGraphics& player = presentation.player_graphics(character, 0);
  if (player.tiles_a.size() != kPlayerTileBlockBytes) return std::unexpected(std::string("invalid Vivid player graphics"));
  // The second bank with the player's shared tiles over its start, decoded again only when its
  // bytes change.
  const Bytes& bank1_source = presentation.file_select.tiles_bank1;
  const std::size_t shared = std::min({player.tiles_shared.size(), bank1_source.size(), kPlayerTileBlockBytes});
  const bool same_bank1 =
      buffers.bank1.size() == bank1_source.size() && !buffers.bank1_tiles.empty() &&
      std::equal(player.tiles_shared.begin(), player.tiles_shared.begin() + static_cast<std::ptrdiff_t>(shared),
                 buffers.bank1.begin()) &&
      std::equal(bank1_source.begin() + static_cast<std::ptrdiff_t>(shared), bank1_source.end(),
                 buffers.bank1.begin() + static_cast<std::ptrdiff_t>(shared));
  if (!same_bank1) {
    buffers.bank1 = bank1_source;
    std::copy_n(player.tiles_shared.begin(), shared, buffers.bank1.begin());
    buffers.bank1_tiles = video::decode_tiles(buffers.bank1);
  }

  OverworldColours colours{session, presentation, player, reference, buffers.bank1_tiles, std::nullopt, 0,
                           *palettes, map.screen <= kLastFilledScreen};
  if (map.alternate_shown != 0 && record.attr_map_alt) colours.attr_map = std::span<const std::uint8_t>(*record.attr_map_alt);
  else if (record.attr_map) colours.attr_map = std::span<const std::uint8_t>(*record.attr_map);
  colours.empty_colour = map.screen == map_sim::kHub ? 3 : 0;
  const std::array<std::uint8_t, 3> fill = fill_colour(map, colours);
  const bool minigame = map.walk.look_around != 0;
  const bool corner = map.screen == map_sim::kHub && !minigame && session.settings.hud_style == kCornerStyle;
  const bool console_size = width == video::kScreenWidth && height == video::kScreenHeight;

  if (map.screen == map_sim::kHub && (console_size || view_is_large(width, height))) {
    // The hub straight from its map. The fixed scene (the screen at the map's scroll without
    // sprites) comes with it, unless the Corner outline would have to be drawn apart for it.
    const session_view::PreparedMap prepared = prepare_vivid_map(colours, map);
    const HubColours hub = hub_colours(colours, prepared);
    begin_hub_frame(hub, buffers.hub);
    const bool give_fixed = fixed_scene != nullptr && !corner && !reference;
    if (give_fixed) {
      std::vector<video::OamEntry> none;
      OverworldColours plain = colours;
      plain.reference = true;
      fixed_scene->width = video::kScreenWidth;
      fixed_scene->height = video::kScreenHeight;
      fixed_scene->pixels.resize(static_cast<std::size_t>(video::kScreenPixels) * 3);
      if (auto drawn = draw_hub_screen(hub, hub_screen(plain, prepared, map, none), kWholeScreen, 0, 0, buffers.hub,
                                       *fixed_scene);
          !drawn) {
        return std::unexpected(drawn.error());
      }
    }
    if (!console_size) {
      if (auto drawn = wide_hub(map, colours, prepared, hub, width, height, fill, buffers, out); !drawn) {
        return std::unexpected(drawn.error());
      }
      return give_fixed;
    }
    HubScreen screen = hub_screen(colours, prepared, map, buffers.sprites);
    if (give_fixed) {
      out = *fixed_scene;
      screen.background_drawn = true;
    } else {
      out.width = video::kScreenWidth;
      out.height = video::kScreenHeight;
      out.pixels.resize(static_cast<std::size_t>(video::kScreenPixels) * 3);
    }
    if (auto drawn = draw_hub_screen(hub, screen, kWholeScreen, 0, 0, buffers.hub, out); !drawn) {
      return std::unexpected(drawn.error());
    }
    if (corner) {
      if (auto drawn = draw_hub_status(map, out, colours, prepared, buffers.blocks); !drawn) {
        return std::unexpected(drawn.error());
      }
    }
    return give_fixed;
  }
  if (!view_is_large(width, height)) {
    const session_view::PreparedMap prepared = prepare_vivid_map(colours, map);
    MapBlockScratch& scratch = buffers.blocks;
    if (auto drawn = draw_prepared(colours, prepared, map, width, height, false, scratch, {0, 0, width, height});
        !drawn) {
      return std::unexpected(drawn.error());
    }
    out = scratch.screen;
    if (corner) {
      if (auto drawn = draw_hub_status(map, out, colours, prepared, scratch); !drawn) {
        return std::unexpected(drawn.error());
      }
    }
    return false;
  }
  auto screen = render_session_vivid(colours, map, video::kScreenWidth, video::kScreenHeight, false);
  if (!screen) return std::unexpected(screen.error());
  out = centred(*screen, width, height, fill);
  return false;
}

PictureResult render_vivid_view(const session::Session& session, const map_sim::MapSim& map,
                                const Presentation& presentation, std::uint8_t character, int width, int height,
                                bool reference) {
  return draw_fresh<video::RgbFrame, OverworldBuffers>([&](OverworldBuffers& buffers, video::RgbFrame& picture) {
    return render_vivid_view_into(session, map, presentation, character, width, height, reference, buffers, picture,
                                  nullptr);
  });
}

}  // namespace orv2::vivid
