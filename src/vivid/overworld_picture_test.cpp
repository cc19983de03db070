/*
 * Tests for the colour overworld picture, each starting from a session built from the test kit:
 * the order of the fade rules in overworld_brightening, the hub's switch to its extra palettes at
 * the east end, the wide hub's 512-pixel limit and its corner block, a room centred on its
 * attribute fill, and the two error results. Pictures are checked by sampling packed RGB pixels.
 */
#include <gtest/gtest.h>

#include "tests/support/session_fixture.hpp"
#include "tests/support/vivid_screens.hpp"
#include "vivid/overworld_picture.hpp"

namespace orv2::vivid {
namespace {

// std::get throws if the session's state holds anything other than a map.
map_sim::MapSim& live_map(session::Session& s) { return *std::get<std::unique_ptr<map_sim::MapSim>>(s.state); }

// Rows are packed at 3 bytes per pixel with no padding; the coordinates are not bounds-checked.
std::array<std::uint8_t, 3> pixel(const video::RgbFrame& f, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * f.width + x) * 3;
  return {f.pixels[i], f.pixels[i + 1], f.pixels[i + 2]};
}

// The rules are switched on from the lowest priority to the highest, so each later check also
// shows that its rule overrides every one already set.
TEST(VividOverworld, BrighteningRulesInTheirOrder) {
  session::Session s = session::Session::create(test::load_session_kit());
  struct Case {
    const char* what;
    std::uint16_t counter;
    std::optional<std::int16_t> expected;  // none: white
  };
  const auto check = [&](const char* rule, std::initializer_list<Case> cases, const std::function<void(std::uint16_t)>& set) {
    for (const Case& c : cases) {
      set(c.counter);
      EXPECT_EQ(overworld_brightening(s), c.expected) << rule << " " << c.what << " " << c.counter;
    }
  };
  EXPECT_EQ(overworld_brightening(s), 0) << "nothing running";
  s.coin_room_entered = 1;
  EXPECT_EQ(overworld_brightening(s), std::nullopt) << "a coin room entered: white";
  s.coin_room_entered = 0;
  // Arrival traces: 22 gives (22-20)/3 = 0, so white; 23 gives step 1, so 40-10 = 30; 32 gives
  // step 4, so 0; 5 counts as step 0, so white.
  check("arrival", {{"white", 20, std::nullopt}, {"white", 22, std::nullopt}, {"", 23, 30}, {"", 26, 20},
                    {"", 29, 10}, {"normal", 32, 0}, {"early", 5, std::nullopt}},
        [&](std::uint16_t c) { s.interludes.arrival = {1, c}; });
  // Every earlier rule wins over the entered coin room.
  s.coin_room_entered = 1;
  s.interludes.arrival = {1, 32};
  EXPECT_EQ(overworld_brightening(s), 0) << "the arrival interlude comes first";
  s.transition = session::MapTransition{live_map(s).copy_without_scripts()};
  s.transition->entering = 0;
  // Leaving: 82 gives (82-82)/5 = 0, so 10; 87 gives step 1, so 20; 200 is capped at step 3, so
  // 40.
  check("leaving walk", {{"", 81, 0}, {"", 82, 10}, {"", 86, 10}, {"", 87, 20}, {"", 92, 30}, {"", 97, 40}, {"", 200, 40}},
        [&](std::uint16_t c) { s.transition->counter = c; });
  s.transition->entering = 1;
  s.transition->limit = 36;
  // Entering uses start_brightening: 11 gives (11-2)/9 = 1, so 20; 35 gives 33/9 = 3, so 40; at
  // the limit the result is 0.
  check("entering walk", {{"", 1, 0}, {"", 2, 10}, {"", 11, 20}, {"", 35, 40}, {"at its limit", 36, 0}},
        [&](std::uint16_t c) { s.transition->counter = c; });
  s.pending_start = std::make_unique<session::PendingLevelStart>();
  // 20 gives (20-2)/9 = 2, so 30, and this wins over the transition that is still set.
  check("level start wins", {{"", 1, 0}, {"", 2, 10}, {"", 20, 30}, {"", 29, 40}},
        [&](std::uint16_t c) { s.pending_start->counter = c; });
}

TEST(VividOverworld, HubTakesItsEastPaletteFromScroll231) {
  session::Session s = session::Session::create(test::load_session_kit());
  Presentation p = test::vivid_presentation_copy();
  MapScreenColours& hub = p.overworld.screens[0];
  hub.extra_palettes = Bytes(64, 0);
  // Each entry's low byte 0x1F sets only the red bits of a little-endian BGR555 colour, and the
  // test expects this to come out as (255, 0, 0).
  for (std::size_t i = 0; i < 64; i += 2) (*hub.extra_palettes)[i] = 0x1F;  // all red
  map_sim::MapSim& map = live_map(s);
  const auto reds = [&](std::uint16_t scroll) {
    map.scroll_x = scroll;
    auto picture = render_vivid_view(s, map, p, 0, 160, 144, true);
    EXPECT_TRUE(picture.has_value()) << picture.error();
    int count = 0;
    for (int y = 0; y < 144; ++y) {
      for (int x = 0; x < 160; ++x) count += pixel(*picture, x, y) == std::array<std::uint8_t, 3>{255, 0, 0} ? 1 : 0;
    }
    return count;
  };
  // Below 231 the ordinary background block is used; from 231 on, every pixel comes from the
  // all-red extra block.
  EXPECT_LT(reds(230), 160 * 144 / 2);
  EXPECT_EQ(reds(231), 160 * 144);
}

TEST(VividOverworld, WideHubIsAtMost512WideOnTheFill) {
  session::Session s = session::Session::create(test::load_session_kit());
  map_sim::MapSim& map = live_map(s);
  map.scroll_x = 200;
  map.scroll_y = 100;
  // Here vw = min(640, 512) = 512, so left = (640-512)/2 = 64, and columns 0..63 and 576..639 are
  // the fill, which is black off the rooms.
  auto picture = render_vivid_view(s, map, test::vivid_presentation(), 0, 640, 360, false);
  ASSERT_TRUE(picture.has_value()) << picture.error();
  ASSERT_EQ(picture->width, 640);
  ASSERT_EQ(picture->height, 360);
  for (int y = 0; y < 360; y += 9) {
    for (int x : {0, 63, 576, 639}) EXPECT_EQ(pixel(*picture, x, y), (std::array<std::uint8_t, 3>{0, 0, 0})) << x << "," << y;
  }
  // The hub picture at scroll (40, 40) in a 320 x 288 view starts at the hub's corner: its
  // top-left block is the screen drawn at scroll (0, 0).
  map.scroll_x = 40;
  map.scroll_y = 40;
  // For a 320 x 288 view, ox = clamp(40+80-160) = 0 and oy = clamp(40+72-144) = 0, so the first
  // block is scrolled to (0, 0); only its 136 rows above the status area are compared.
  auto corner = render_vivid_view(s, map, test::vivid_presentation(), 0, 320, 288, true);
  map_sim::MapSim at_zero = map.copy_without_scripts();
  at_zero.scroll_x = 0;
  at_zero.scroll_y = 0;
  auto screen = render_vivid_view(s, at_zero, test::vivid_presentation(), 0, 160, 144, true);
  ASSERT_TRUE(corner && screen);
  for (int y = 0; y < 136; y += 5) {
    for (int x = 0; x < 160; x += 5) ASSERT_EQ(pixel(*corner, x, y), pixel(*screen, x, y)) << x << "," << y;
  }
}

TEST(VividOverworld, RoomsCentreOnTheirAttributeFill) {
  session::Session s = session::Session::create(test::load_session_kit());
  s.enter_coin_room(12);
  map_sim::MapSim& map = live_map(s);
  ASSERT_EQ(map.screen, 12);
  Presentation p = test::vivid_presentation_copy();
  MapScreenColours& room = p.overworld.screens[12];
  room.attr_map = Bytes(576, 0);
  (*room.attr_map)[266] = 0x0D;  // palette 5
  room.bg_palettes = test::distinct_palette_ram(3);
  auto picture = render_vivid_view(s, map, p, 0, 240, 160, false);
  ASSERT_TRUE(picture.has_value()) << picture.error();
  const video::Rgb fill = video::bgr555_to_rgb888(static_cast<std::uint16_t>(room.bg_palettes[40] | room.bg_palettes[41] << 8));
  EXPECT_EQ(pixel(*picture, 0, 0), (std::array<std::uint8_t, 3>{fill.r, fill.g, fill.b}));
  EXPECT_EQ(pixel(*picture, 239, 159), (std::array<std::uint8_t, 3>{fill.r, fill.g, fill.b}));
  auto alone = render_vivid_view(s, map, p, 0, 160, 144, false);
  ASSERT_TRUE(alone.has_value());
  // The 160 x 144 screen sits at ((240-160)/2, (160-144)/2) = (40, 8).
  EXPECT_EQ(pixel(*picture, 40 + 77, 8 + 66), pixel(*alone, 77, 66));
}

TEST(VividOverworld, ScreensWithoutColoursAndBadPlayerTiles) {
  session::Session s = session::Session::create(test::load_session_kit());
  map_sim::MapSim map = live_map(s).copy_without_scripts();
  // Screen 15 lies past the presentation's screen records, so the screens-only error is expected.
  map.screen = 15;
  EXPECT_EQ(render_vivid_view(s, map, test::vivid_presentation(), 0, 160, 144, false).error(),
            "Vivid colors the hub, the zones and both minigames");
  Presentation p = test::vivid_presentation_copy();
  // 0x7FF bytes is not kPlayerTileBlockBytes, so the player-graphics check rejects these tiles.
  p.players[2].tiles_a.resize(0x7FF);
  EXPECT_EQ(render_vivid_view(s, live_map(s), p, 1, 160, 144, false).error(), "invalid Vivid player graphics");
}

}  // namespace
}  // namespace orv2::vivid
