// Golden pictures of the map screens on the hand-made map fixture. After an intended change
// re-create them with:
//   ORV2_UPDATE_GOLDEN=1 build/test/orv2_runtime_tests --gtest_filter='MapScreenGolden*'
// and look at the new files under tests/golden/ before committing them.

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/render/animated_tiles.hpp"
#include "runtime/render/map_screen.hpp"
#include "tests/support/golden.hpp"
#include "tests/support/map_screen_fixture.hpp"

namespace orv2::render {
namespace {

namespace t = test::map_tiles;

void expect_golden(const MapLayers& layers, const video::TileSet& tiles, std::uint8_t bgp, const std::string& name) {
  const video::ShadeFrame frame =
      render_map_layers(layers, tiles, tiles.size(), bgp, 0xD0, 0x39, layers.width, layers.height, false);
  const std::string difference = test::compare_golden(frame, name);
  EXPECT_TRUE(difference.empty()) << difference;
}

std::uint32_t map_object(std::uint8_t flags, std::uint8_t x, std::uint8_t y, std::uint8_t id) {
  return std::uint32_t{flags} | std::uint32_t{x} << 8 | std::uint32_t{y} << 16 | std::uint32_t{id} << 24;
}

TEST(MapScreenGolden, OverworldAt160x144) {
  const test::MapScreenFixture f = test::map_screen_fixture();
  // Water stepped 11 times, the marker's pose, two map objects (one behind the marker's
  // x order), the status line over the cleared status area.
  video::TileSet tiles = f.tiles;
  AnimatedTiles water = *AnimatedTiles::make(f.tileset);
  for (int i = 0; i < 11; ++i) water.step();
  water.apply_to(tiles);
  const std::vector<std::uint32_t> objects = {map_object(0x00, 60, 40, 2), map_object(0x00, 96, 70, 13),
                                              map_object(0x00, 20, 20, 0xFF)};
  const std::vector<video::OamEntry> sprites = map_object_sprites(objects, 16, 8);
  std::array<video::OamEntry, kStatusSprites> status{};
  const std::array<std::uint8_t, kStatusSprites> status_tiles = {0x7C, 0x6F, 0x70, 0x77, 0x7D, 0x6F, 0x71, 0x72, 0x73};
  const std::array<std::uint8_t, kStatusSprites> status_x = {0x58, 0x60, 0x68, 0x70, 0x80, 0x88, 0x90, 0x98, 0xA0};
  for (std::size_t i = 0; i < kStatusSprites; ++i) status[i] = {0x98, status_x[i], status_tiles[i], 0};
  MapFrameInput in = f.input(0, 160, 144);
  in.scroll_x = 16;
  in.scroll_y = 8;
  in.marker_x = 64;
  in.marker_y = 60;
  in.marker_state = 0x00;
  in.screen_sprites = sprites;
  in.status_sprites = status;
  expect_golden(compose_frame(in), tiles, 0xE4, "map_overworld_160x144");
}

TEST(MapScreenGolden, RoomCentredIn240x160) {
  const test::MapScreenFixture f = test::map_screen_fixture();
  // A room of screen 9 with two zone objects and the blinking marker set kept out (rooms draw
  // only their own sprites), centred: 40 columns of the map's wrap on either side, rows below
  // 144 left to the fill.
  const std::vector<std::uint8_t> records = {40, 50, 0, 90, 70, 2};
  const std::vector<video::OamEntry> sprites = metasprite_sprites(records);
  MapFrameInput in = f.input(9, 240, 160);
  in.screen_sprites = sprites;
  in.marker_state = 0x80;
  expect_golden(compose_frame(in), f.tiles, 0x1B, "map_room_240x160");
}

}  // namespace
}  // namespace orv2::render
