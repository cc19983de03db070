/*
 * Tests the map screen views of a session built from the test kit: the nine status sprites for
 * given lives and coins, the palettes picked by screen, fade-in, pending level-start card and
 * walk, what the status area shows when the status line is drawn apart, the status-only render,
 * and that a zone screen's route unlock leaves the screen's tile map cell in place. Each test
 * edits the live map held in the session's state, then reads the result back through
 * render_session_layers or map_palettes.
 */
#include <array>
#include <string>

#include <gtest/gtest.h>

#include "runtime/session_view/session_layers.hpp"
#include "tests/support/session_fixture.hpp"

namespace orv2::session_view {
namespace {

// std::get throws std::bad_variant_access unless the session's state holds a map, so the tests
// rely on a freshly created session being on the overworld.
map_sim::MapSim& live_map(session::Session& s) { return *std::get<std::unique_ptr<map_sim::MapSim>>(s.state); }

std::array<std::uint8_t, 3> palettes_of(const session::Session& s, const map_sim::MapSim& map) {
  return map_palettes(s, map);
}

TEST(SessionLayers, StatusLineShowsLivesAndCoinsOnTheTemplate) {
  // Lives 0x07 give the digits 0 and 7; the coins give hundreds 1 from the low nibble of 0x01,
  // then tens 2 and ones 3 from 0x23.
  const auto sprites = status_sprites(status_template(), 0x07, 0x23, 0x01);
  // Each digit is tile 0x70 plus the digit (07 gives 0x70 and 0x77, coins 123 give 0x71..0x73),
  // with the marks 0x7C and 0x7D and the template's tile 0x6F before each group.
  const std::array<std::uint8_t, 9> tiles = {0x7C, 0x6F, 0x70, 0x77, 0x7D, 0x6F, 0x71, 0x72, 0x73};
  // Columns step by 8 with one empty 8-pixel column between the groups (0x70 then 0x80); 0x98 and
  // 0x58 are row 136 and column 80 once the sprite offsets of 16 and 8 are taken off.
  const std::array<std::uint8_t, 9> xs = {0x58, 0x60, 0x68, 0x70, 0x80, 0x88, 0x90, 0x98, 0xA0};
  for (std::size_t i = 0; i < 9; ++i) {
    EXPECT_EQ(sprites[i], (video::OamEntry{0x98, xs[i], tiles[i], 0})) << i;
  }
}

TEST(SessionLayers, PalettesFollowScreenFadeInCardAndWalk) {
  struct Case {
    std::string name;
    std::uint8_t screen;
    std::optional<std::uint16_t> arrival;  // fade-in counter
    std::optional<std::uint16_t> card;     // pending level start counter
    std::array<std::uint8_t, 3> expected;  // bgp, obp0, obp1
  };
  // The cases trace the counters: a card below 12 keeps obp1 at 0x39, from 12 obp1 takes obp0's
  // 0xD0, from 24 all three fade, and from 48 on they stay 0x00; the fade-in is dark at 25,
  // part-way at 29 and full at 40.
  const Case cases[] = {
      {"screen without meta", 3, {}, {}, {0xE4, 0xD0, 0x39}},
      {"fade-in at 25", 0, 25, {}, {0x00, 0x00, 0x39}},
      {"fade-in at 29", 0, 29, {}, {0x90, 0x80, 0x39}},
      {"fade-in at 40", 0, 40, {}, {0xE4, 0xD1, 0x39}},
      {"card at 11", 0, {}, 11, {0xE4, 0xD0, 0x39}},
      {"card at 12", 0, {}, 12, {0xE4, 0xD0, 0xD0}},
      {"card at 23", 0, {}, 23, {0xE4, 0xD0, 0xD0}},
      {"card at 24", 0, {}, 24, {0x90, 0x80, 0x80}},
      {"card at 48", 0, {}, 48, {0x00, 0x00, 0x00}},
      {"card at 200", 0, {}, 200, {0x00, 0x00, 0x00}},
  };
  session::Session s = session::Session::create(test::load_session_kit());
  map_sim::MapSim& map = live_map(s);
  for (const Case& c : cases) {
    map.screen = c.screen;
    // The first element is 1 only when the case sets a counter; with no arrival both are 0.
    s.interludes.arrival = {c.arrival ? std::uint16_t{1} : std::uint16_t{0}, c.arrival.value_or(0)};
    // Cleared on every case so a card from an earlier case does not carry into the next.
    s.pending_start.reset();
    if (c.card) {
      s.pending_start = std::make_unique<session::PendingLevelStart>();
      s.pending_start->counter = *c.card;
    }
    EXPECT_EQ(palettes_of(s, map), c.expected) << c.name;
  }

  s.interludes.arrival = {};
  s.pending_start.reset();
  map.screen = 7;
  // Screen 7 takes bgp and obp1 from these zone bytes while obp0 keeps its default 0xD0.
  map.zone[map_sim::zone_byte::kScreen7BackgroundPalette] = 0x1B;
  map.zone[map_sim::zone_byte::kScreen7SpritePalette] = 0x2D;
  EXPECT_EQ(palettes_of(s, map), (std::array<std::uint8_t, 3>{0x1B, 0xD0, 0x2D}));
  // A walk overrides every palette: walking out at 95 is white.
  s.transition = session::MapTransition{map.copy_without_scripts(), 95, 48, 0, 1};
  EXPECT_EQ(palettes_of(s, map), (std::array<std::uint8_t, 3>{0x00, 0x00, 0x00}));
}

TEST(SessionLayers, StatusApartShowsTheMapInTheStatusArea) {
  session::Session s = session::Session::create(test::load_session_kit());
  map_sim::MapSim& map = live_map(s);
  map.scroll_x = 24;
  map.scroll_y = 40;
  const SessionLayers with_status = render_session_layers(s, map, 160, 144, false);
  // With the status line drawn in, pixel (100, 140) lies in the status area, where no background
  // is listed.
  EXPECT_FALSE(with_status.layers.background[static_cast<std::size_t>(140) * 160 + 100].present);

  // Style 2 draws the status line apart, so the status area must show the map underneath instead.
  s.settings.hud_style = 2;
  const SessionLayers apart = render_session_layers(s, map, 160, 144, false);
  for (int y = 136; y < 144; ++y) {
    for (int x = 80; x < 160; ++x) {
      const render::BackgroundSource& source = apart.layers.background[static_cast<std::size_t>(y) * 160 + x];
      // The map wraps at 512 pixels, a 64 x 64 tile map; at x 80, y 136 this gives mx 104 and my
      // 176, so tile index 22 * 64 + 13 = 1421 and pixel (176 % 8) * 8 + 104 % 8 = 0.
      const int mx = (24 + x) % 512;
      const int my = (40 + y) % 512;
      ASSERT_TRUE(source.present) << x << "," << y;
      EXPECT_EQ(source.tile, s.assets.map_tilemaps.bytes()[static_cast<std::size_t>(my / 8) * 64 + mx / 8]);
      EXPECT_EQ(source.pixel, (my % 8) * 8 + mx % 8);
    }
  }
  // Row 0x98 is the status row, so no sprite there shows the nine status sprites were left out.
  for (const video::OamEntry& e : apart.layers.sprites) EXPECT_NE(e.y, 0x98) << "no status sprite";
}

TEST(SessionLayers, StatusOnlyLeavesTheNineSpritesOnNoBackground) {
  session::Session s = session::Session::create(test::load_session_kit());
  s.settings.hud_style = 2;
  map_sim::MapSim& map = live_map(s);
  // Lives 0x12 put the digit tiles 0x71 and 0x72 in slots 2 and 3, as checked below.
  map.lives = 0x12;
  const SessionLayers hub = render_session_layers(s, map, 160, 144, true);
  for (const render::BackgroundSource& source : hub.layers.background) ASSERT_FALSE(source.present);
  ASSERT_EQ(hub.layers.sprites.size(), 9u);
  EXPECT_EQ(hub.layers.sprites[2].tile, 0x71);
  EXPECT_EQ(hub.layers.sprites[3].tile, 0x72);

  // On screen 6 the status-only render lists no sprites at all.
  map.screen = 6;
  EXPECT_TRUE(render_session_layers(s, map, 160, 144, true).layers.sprites.empty());
}

TEST(SessionLayers, ZoneScreensLeaveTheirRouteUnlocksToThePatchList) {
  session::Session s = session::Session::create(test::load_session_kit());
  map_sim::MapSim& map = live_map(s);
  map.screen = 1;
  map.progress[7] = 0x01;  // opens the kit's route unlock at cell (4, 5) of screen 1
  const SessionLayers l = render_session_layers(s, map, 160, 144, false);
  // With no scroll, cell (4, 5) starts at pixel (32, 40).
  const render::BackgroundSource& cell = l.layers.background[static_cast<std::size_t>(5 * 8) * 160 + 4 * 8];
  // The unlock goes to the patch list, so the composed background still shows the screen's own
  // tile map entry.
  EXPECT_EQ(cell.tile, s.assets.map_tilemaps.screen_map(1)[5 * 32 + 4]);
  EXPECT_NE(cell.tile, 0x21);
}

}  // namespace
}  // namespace orv2::session_view
