/*
 * Checks the overworld output of render_view_frame against pictures built from session layers. The
 * wide-hub reference renders each 160 x 144 screen from a copied map, with its scroll and cursor
 * moved, and keeps the top 136 rows. It then adds the status strip from a copy with the marker
 * hidden and centres the result on the 0x00 fill. Other tests compare exact-size views with the
 * layer picture and check the centring borders, the clamp at the world's right edge, and a coin
 * room centred on the light fill.
 */
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "runtime/render/frame_helpers.hpp"
#include "runtime/session_view/session_layers.hpp"
#include "runtime/session_view/view_frame.hpp"
#include "tests/support/session_fixture.hpp"

namespace orv2::session_view {
namespace {

// std::get throws if the session state does not hold the map.
map_sim::MapSim& hub(session::Session& s) { return *std::get<std::unique_ptr<map_sim::MapSim>>(s.state); }

video::ShadeFrame view_of(const session::Session& s, int w, int h, bool token_mode = false) {
  ViewScratch scratch;
  return render_view_frame(s, w, h, token_mode, 1, 1.0f, scratch).frame;
}

video::ShadeFrame layers_picture(const session::Session& s, const map_sim::MapSim& map, int w, int h) {
  const SessionLayers l = render_session_layers(s, map, w, h, false);
  return render::render_map_layers(l.layers, l.tiles, l.tiles.size(), l.bgp, l.obp0, l.obp1, w, h, false);
}

// The wide hub as repeated 160 x 144 compositions: each chunk of 160 x 136 from its own screen
// with the marker placed relative to it, the status area from a screen with the marker hidden.
video::ShadeFrame chunked_hub(const session::Session& s, const map_sim::MapSim& map, int width, int height) {
  // The same origin arithmetic as the view under test, with the world size of 512 written out.
  const int w = std::min(width, 512);
  const int h = std::min(height, 512);
  const int x0 = std::clamp(map.scroll_x - w / 2 + 80, 0, 512 - w);
  const int y0 = std::clamp(map.scroll_y - h / 2 + 72, 0, 512 - h);
  std::vector<std::uint8_t> work(static_cast<std::size_t>(w) * h, 0x00);
  for (int cy = 0; cy < h; cy += 136) {
    for (int cx = 0; cx < w; cx += 160) {
      // Each chunk is a full screen composition from a map copy scrolled to the chunk's world
      // position, independent of the chunked drawing path.
      map_sim::MapSim copy = map.copy_without_scripts();
      copy.scroll_x = static_cast<std::uint16_t>(x0 + cx);
      copy.scroll_y = static_cast<std::uint16_t>(y0 + cy);
      const int mx = map.scroll_x + map.cursor_x - (x0 + cx);
      const int my = map.scroll_y + map.cursor_y - (y0 + cy);
      // The same 16-pixel margin as the view; a cursor y of 240 hides the marker.
      const bool shown = mx >= -16 && mx <= 176 && my >= -16 && my <= 168;
      copy.cursor_x = static_cast<std::uint8_t>(mx);
      copy.cursor_y = shown ? static_cast<std::uint8_t>(my) : 240;
      const video::ShadeFrame chunk = layers_picture(s, copy, 160, 144);
      // Only the top 136 rows of each chunk are kept, fewer at the picture's bottom edge.
      render::blit_shade_rows(work, w, h, chunk.pixels, {0, 0, std::min(160, w - cx), std::min(136, h - cy)}, cx, cy);
    }
  }
  map_sim::MapSim status = map.copy_without_scripts();
  status.cursor_y = 240;
  const video::ShadeFrame line = layers_picture(s, status, 160, 144);
  // The console strip (80, 136, 80 x 8) goes under the right half of the centred screen on the
  // bottom 8 rows.
  render::blit_shade_rows(work, w, h, line.pixels, {80, 136, 80, 8}, (w - 160) / 2 + 80, h - 8);
  // 0x00 is the dark fill outside token mode, as the border checks below also expect.
  return render::centre_shade_frame(work, w, h, width, height, 0x00);
}

// Hub objects spread over the world so that some cross every chunk edge.
void spread_objects(map_sim::MapSim& map) {
  for (std::size_t i = 0; i < map.hub_objects.size(); ++i) {
    // Positions run through 8..487 and 16..495, so objects fall on both sides of the chunk seams;
    // i = 5 gives x = 313 and y = 161.
    const int x = static_cast<int>(i * 61 % 480) + 8;
    const int y = static_cast<int>(i * 29 % 480) + 16;
    // The first byte holds bit 8 of x in its upper nibble and bit 8 of y in its lower one. For i =
    // 5 that is 0x10, with an x byte of 57 and figure 6.
    map.hub_objects[i] = {static_cast<std::uint8_t>((x >> 8) << 4 | (y >> 8)), static_cast<std::uint8_t>(x),
                          static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(1 + i % 8)};
  }
}

TEST(OverworldView, WideHubMatchesRepeatedScreenCompositions) {
  session::Session s = session::Session::create(test::load_session_kit());
  map_sim::MapSim& map = hub(s);
  spread_objects(map);
  // Nonzero counters give the status strip digits for the comparison to cover.
  map.coins_low = 0x45;
  map.lives = 0x03;
  struct Case {
    std::string name;
    int w, h;
    std::uint16_t scroll_x, scroll_y;
    std::uint8_t cursor_x, cursor_y;
  };
  // The cases cover one column wider than the screen, a view wider than the world (640 caps to
  // 512), the exact world, the right-edge clamp, and a marker that shows in some chunks only.
  const Case cases[] = {
      {"one column wider", 161, 144, 40, 30, 60, 70},
      {"wide and low", 640, 360, 200, 100, 90, 50},
      {"the whole world", 512, 512, 100, 300, 10, 130},
      {"near the right edge", 300, 200, 400, 0, 140, 20},
      {"marker near a chunk edge", 330, 290, 150, 150, 158, 130},
  };
  for (const Case& c : cases) {
    map.scroll_x = c.scroll_x;
    map.scroll_y = c.scroll_y;
    map.cursor_x = c.cursor_x;
    map.cursor_y = c.cursor_y;
    const video::ShadeFrame expected = chunked_hub(s, map, c.w, c.h);
    const video::ShadeFrame actual = view_of(s, c.w, c.h);
    ASSERT_EQ(actual.width, c.w) << c.name;
    ASSERT_EQ(actual.height, c.h) << c.name;
    EXPECT_EQ(actual.pixels, expected.pixels) << c.name;
  }
}

TEST(OverworldView, ExactViewIsTheScreenCompositionAndWiderIsCentredWorld) {
  session::Session s = session::Session::create(test::load_session_kit());
  map_sim::MapSim& map = hub(s);
  map.scroll_x = 64;
  map.scroll_y = 32;
  map.cursor_x = 80;
  map.cursor_y = 80;
  // Views up to the screen's size equal the layer picture at that size.
  EXPECT_EQ(view_of(s, 160, 144).pixels, layers_picture(s, map, 160, 144).pixels);
  EXPECT_EQ(view_of(s, 120, 100).pixels, layers_picture(s, map, 120, 100).pixels);

  // 640 x 360: the world is 512 x 360, centred with 64 columns of the dark fill either side.
  const video::ShadeFrame wide = view_of(s, 640, 360);
  for (int y = 0; y < 360; y += 7) {
    // (640 - 512) / 2 = 64, so columns 0..63 and 576..639 are fill.
    for (int x : {0, 63, 576, 639}) EXPECT_EQ(wide.pixels[static_cast<std::size_t>(y) * 640 + x], 0x00) << x << "," << y;
  }
  // The origin clamps at the world's edge: scrolled far right, the view's right column is the
  // world's column 511, the same pixel a screen scrolled to 352 shows at its column 159.
  map.scroll_x = 500;
  map.scroll_y = 0;
  // Hiding the marker keeps it from placing differently in the two pictures.
  map.cursor_y = 240;
  const video::ShadeFrame edge = view_of(s, 400, 144);
  map_sim::MapSim screen = map.copy_without_scripts();
  screen.scroll_x = 352;
  const video::ShadeFrame right = layers_picture(s, screen, 160, 144);
  // Only rows 0..135, those above the status area, are compared.
  for (int y = 0; y < 136; ++y) {
    EXPECT_EQ(edge.pixels[static_cast<std::size_t>(y) * 400 + 399], right.pixels[static_cast<std::size_t>(y) * 160 + 159])
        << y;
  }
}

TEST(OverworldView, RoomsCentreOnTheLightFill) {
  session::Session s = session::Session::create(test::load_session_kit());
  // Screen 9 falls in the coin-to-bell room range, so the view uses the light fill.
  s.enter_coin_room(9);
  ASSERT_EQ(hub(s).screen, 9);
  const video::ShadeFrame wide = view_of(s, 200, 160);
  const video::ShadeFrame screen = render_overworld_screen(s, hub(s), false, false);
  // (200 - 160) / 2 = 20 and (160 - 144) / 2 = 8, so the first 8 rows are fill at column 0 and the
  // screen starts at (20, 8).
  for (int y = 0; y < 8; ++y) EXPECT_EQ(wide.pixels[static_cast<std::size_t>(y) * 200], 0xFF);
  for (int y = 0; y < 144; ++y) {
    for (int x = 0; x < 160; ++x) {
      ASSERT_EQ(wide.pixels[static_cast<std::size_t>(y + 8) * 200 + x + 20], screen.pixels[static_cast<std::size_t>(y) * 160 + x]);
    }
  }
}

}  // namespace
}  // namespace orv2::session_view
