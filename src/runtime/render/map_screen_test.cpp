/*
 * Tests for compose_frame, which turns a MapFrameInput from the shared fixture into MapLayers (one
 * BackgroundSource per view pixel plus an ordered sprite list), and for render_map_layers and
 * render_overworld_picture_into, which turn layers into a ShadeFrame. Compose cases cover map
 * wrapping, the status area, route unlocks gated by progress bits, room centring, per-line scroll,
 * marker sprite sets and sprite order. Render cases pin sprite priority and the shade-mode fill,
 * and check that the direct overworld path matches composing and rendering in two steps.
 */
#include "runtime/render/map_screen.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/map_screen_fixture.hpp"

namespace orv2::render {
namespace {

namespace t = test::map_tiles;

// Reads the row-major grid at index y * width + x with no bounds check, so every probe must stay
// inside the view's width and height.
const BackgroundSource& at(const MapLayers& layers, int x, int y) {
  return layers.background[static_cast<std::size_t>(y) * layers.width + x];
}

// BackgroundSource fields are compared in the order present, slot, column, row, tile, pixel; pixel
// is the row inside the 8x8 tile times 8 plus the column inside it.
TEST(MapScreenCompose, OverworldWrapsTheScrolledMapAtEveryViewSize) {
  const test::MapScreenFixture f = test::map_screen_fixture();
  MapFrameInput in = f.input(0, 600, 520);
  in.free_look = true;  // keeps the status area
  // The scroll sits 4 and 2 pixels short of the 512-pixel map edge, so the first few view columns
  // and rows already cross the wrap.
  in.scroll_x = 508;
  in.scroll_y = 510;
  const MapLayers layers = compose_frame(in);
  // One source entry per view pixel: 600 * 520 entries, larger than the map itself.
  ASSERT_EQ(layers.background.size(), 600u * 520u);
  // (0, 0) is map pixel (508, 510): the wall corner, cell (63, 63), pixel 6 * 8 + 4.
  EXPECT_EQ(at(layers, 0, 0), (BackgroundSource{true, 0x103, 63, 63, t::kWall, 52}));
  // Four pixels on the map wraps to column 0; 512 pixels on is the same place again.
  EXPECT_EQ(at(layers, 4, 0).column, 0);
  // View x 4 is map x 512, which wraps to 0, while the tile row stays 6: pixel 6 * 8 + 0 = 48.
  EXPECT_EQ(at(layers, 4, 0).pixel, 48);
  // 512 pixels further on in both axes lands on map pixel (1020 mod 512, 1022 mod 512) = (508,
  // 510) again.
  EXPECT_EQ(at(layers, 512, 512), at(layers, 0, 0));
  // Water ids are the upper slots themselves.
  const BackgroundSource& water = at(layers, 4 + 6 * 8, 2 + 4 * 8);
  // View (52, 34) is map pixel (560 mod 512, 544 mod 512) = (48, 32), which is cell (6, 4).
  EXPECT_EQ(water.tile, t::kWater);
  EXPECT_EQ(water.slot, 142);

  // One byte short of the full tile map; the same view pixel is then expected to give slot 256 and
  // tile 0 at cell (0, 1).
  in.tilemaps = std::span<const std::uint8_t>(f.tilemaps).first(4095);
  const MapLayers short_map = compose_frame(in);
  EXPECT_EQ(at(short_map, 10, 10), (BackgroundSource{true, 256, 0, 1, 0, 6}));  // map pixel (6, 8)
}

// Each case sets screen, free look and view size, then probes the corners of the cleared region.
TEST(MapScreenCompose, StatusAreaClearedOnTheOverworldOnly) {
  const test::MapScreenFixture f = test::map_screen_fixture();
  struct Case {
    std::string name;
    std::uint8_t screen;
    bool free_look;
    int width, height;
    bool cleared;
  };
  const std::vector<Case> cases = {
      {"overworld 160x144", 0, false, 160, 144, true},
      {"overworld 240x160", 0, false, 240, 160, true},
      {"overworld free look", 0, true, 160, 144, false},
      {"zone screen", 3, false, 160, 144, false},
  };
  for (const Case& c : cases) {
    MapFrameInput in = f.input(c.screen, c.width, c.height);
    in.free_look = c.free_look;
    const MapLayers layers = compose_frame(in);
    // The centre column eight rows above the bottom and the bottom-right pixel must be empty when
    // cleared. One column to the left on the bottom row and nine rows above the bottom stay drawn
    // in every case, so the cleared block starts at x width / 2 and y height - 8. For 160x144 that
    // is x 80..159, y 136..143.
    EXPECT_EQ(!at(layers, c.width / 2, c.height - 8).present, c.cleared) << c.name;
    EXPECT_EQ(!at(layers, c.width - 1, c.height - 1).present, c.cleared) << c.name;
    EXPECT_TRUE(at(layers, c.width / 2 - 1, c.height - 1).present) << c.name;
    EXPECT_TRUE(at(layers, c.width / 2, c.height - 9).present) << c.name;
  }
}

TEST(MapScreenCompose, RouteUnlocksFollowTheirProgressBits) {
  test::MapScreenFixture f = test::map_screen_fixture();
  struct Case {
    std::string name;
    std::uint8_t progress5;
    std::uint8_t mask;
    std::uint64_t offset;
    bool drawn;
  };
  const std::vector<Case> cases = {
      {"bit set", 0x01, 0x01, 5, true},
      {"bit clear", 0x02, 0x01, 5, false},
      {"mask 0 always", 0x00, 0x00, 5, true},
      {"offset 42 reads 0", 0xFF, 0x01, 42, false},
  };
  for (const Case& c : cases) {
    // Progress byte 5 and the unlock's mask and offset are rewritten per case on the mutable
    // fixture before screen 2 is composed.
    f.progress[5] = c.progress5;
    f.manifest.dynamic_unlocks[0].mask = c.mask;
    f.manifest.dynamic_unlocks[0].progress_offset = c.offset;
    const MapLayers layers = compose_frame(f.input(2, 160, 144));
    // The patch at (4, 6): cells (4..6, 6) and (6, 7).
    EXPECT_EQ(at(layers, 6 * 8, 7 * 8).tile == t::kRoute, c.drawn) << c.name;
    EXPECT_EQ(at(layers, 4 * 8 + 3, 6 * 8).tile == t::kRoute, c.drawn) << c.name;
    // Cell (4, 7) lies outside the patch, so it stays grass whether or not the unlock draws.
    EXPECT_EQ(at(layers, 4 * 8, 7 * 8).tile, t::kGrass) << c.name;
  }
  // Another screen does not see screen 2's unlock.
  f.manifest.dynamic_unlocks[0].mask = 0;
  // Mask 0 draws on screen 2 in any state, yet screen 3 still shows grass at that cell.
  EXPECT_EQ(at(compose_frame(f.input(3, 160, 144)), 6 * 8, 7 * 8).tile, t::kGrass);
}

// Rows from 144 down and columns from 256 on are expected empty, and wide rooms shift both
// background and sprites right.
TEST(MapScreenCompose, RoomsCentreInWideViewsAndScreensStopAt256By144) {
  const test::MapScreenFixture f = test::map_screen_fixture();
  const std::array<video::OamEntry, 1> sprite = {{{40, 30, t::kBlock, 0}}};
  struct Case {
    std::string name;
    std::uint8_t screen;
    int width;
    int first_column;   // map column at view x 0
    std::uint8_t sprite_x;
  };
  const std::vector<Case> cases = {
      {"room at 160", 9, 160, 0, 30},
      {"room at 240", 9, 240, 27, 70},    // start (80 - 120) mod 256 = 216
      {"room at 400", 14, 400, 26, 78},   // start 208, sprites 48 right
      {"zone at 240", 3, 240, 0, 30},
  };
  for (const Case& c : cases) {
    MapFrameInput in = f.input(c.screen, c.width, 200);
    in.screen_sprites = sprite;
    const MapLayers layers = compose_frame(in);
    // Column 27 is the start pixel 216 divided by 8. The sprite's x 30 plus (240 - 160) / 2 = 40
    // gives 70.
    EXPECT_EQ(at(layers, 0, 0).column, c.first_column) << c.name;
    // Asserted first so that back() is never called on an empty list.
    ASSERT_FALSE(layers.sprites.empty()) << c.name;
    EXPECT_EQ(layers.sprites.back().x, c.sprite_x) << c.name;
    EXPECT_FALSE(at(layers, 0, 144).present) << c.name;
    // At width 400 the drawn part is capped at 256 columns, with a shift of (256 - 160) / 2 = 48:
    // start (80 - 128) mod 256 = 208, column 26.
    if (c.width > 256) {
      EXPECT_FALSE(at(layers, 256, 0).present) << c.name;
    }
  }
}

TEST(MapScreenCompose, LineScrollMovesEachLine) {
  const test::MapScreenFixture f = test::map_screen_fixture();
  std::array<std::uint8_t, kLineScrollBytes> scroll{};
  scroll[0] = 250;  // line 0 starts six pixels before column 0
  scroll[1] = 8;
  scroll[144] = 3;  // every line reads three rows lower
  MapFrameInput in = f.input(5, 160, 144);
  in.line_scroll = std::span<const std::uint8_t, kLineScrollBytes>(scroll);
  const MapLayers layers = compose_frame(in);
  EXPECT_EQ(at(layers, 0, 0), (BackgroundSource{true, 0x103, 31, 0, t::kWall, 3 * 8 + 2}));
  // View x 6 reaches 250 + 6 = 256, which wraps to column 0.
  EXPECT_EQ(at(layers, 6, 0).column, 0);
  EXPECT_EQ(at(layers, 0, 1).column, 1);
  EXPECT_EQ(at(layers, 0, 1).pixel, 4 * 8);
  EXPECT_EQ(at(layers, 0, 5).row, 1);
}

// Each case fixes state, variant, timer and pose and expects the exact sprite list. Entries are
// (y, x, tile, attr), so with the marker at x 40, y 50 the four-piece sets cover y 50 and 58, x 40
// and 48.
TEST(MapScreenCompose, MarkerSetsByState) {
  const test::MapScreenFixture f = test::map_screen_fixture();
  using Sprites = std::vector<video::OamEntry>;
  struct Case {
    std::string name;
    std::uint8_t state, variant, timer, pose;
    Sprites expected;
  };
  const std::vector<Case> cases = {
      {"blink frame 0", 0x85, 0, 0x00, 0, {{50, 40, 0x14, 0x00}, {50, 48, 0x15, 0x20}, {58, 40, 0x16, 0x00}, {58, 48, 0x17, 0x20}}},
      {"blink frame 1", 0x80, 0, 0x08, 0, {{50, 40, 0x15, 0x00}, {50, 48, 0x14, 0x20}, {58, 40, 0x17, 0x00}, {58, 48, 0x16, 0x20}}},
      {"hidden", 0x40, 0, 0, 0, {}},
      {"pose", 0x00, 0, 0, 0x10, {{50, 40, t::kMarker, 0x00}, {50, 48, t::kMarker, 0x20}, {58, 40, t::kMarker, 0x40}, {58, 48, t::kMarker, 0x60}}},
      {"high nibble A picks the pose", 0xA0, 0, 0, 0, {{50, 40, t::kMarker, 0x00}, {50, 48, t::kMarker, 0x20}, {58, 40, t::kMarker, 0x40}, {58, 48, t::kMarker, 0x60}}},
      {"missing pose", 0x00, 0, 0, 1, {}},
      {"set A shifted", 0x22, 1, 0x0C, 0, {{58, 44, 0x13, 0x00}}},
      {"set B", 0x21, 1, 0x04, 0, {{58, 44, 0x11, 0x20}}},
      {"set C without variant", 0x22, 0, 0x10, 0, {{58, 44, 0x18, 0x20}}},
      {"set C unshifted", 0x20, 0, 0x18, 0, {{50, 40, 0x1A, 0x20}}},
  };
  for (const Case& c : cases) {
    MapFrameInput in = f.input(0, 160, 144);
    // These are the same coordinates every expected entry is built from; changing them shifts
    // every case.
    in.marker_x = 40;
    in.marker_y = 50;
    in.marker_state = c.state;
    in.marker_variant = c.variant;
    in.marker_timer = c.timer;
    in.marker_pose = c.pose;
    EXPECT_EQ(compose_frame(in).sprites, c.expected) << c.name;
  }
}

// The marker comes first, then the nine status sprites, then the screen sprites. In free look a
// blinking arrow set takes the front and the marker and status sprites drop out.
TEST(MapScreenCompose, SpriteOrderAndFreeLookArrows) {
  const test::MapScreenFixture f = test::map_screen_fixture();
  const std::array<video::OamEntry, 1> screen = {{{100, 100, t::kCross, 0}}};
  std::array<video::OamEntry, kStatusSprites> status{};
  status.fill({0x98, 0x58, 0x70, 0});
  MapFrameInput in = f.input(0, 160, 144);
  in.marker_state = 0x20;
  in.screen_sprites = screen;
  in.status_sprites = status;
  const MapLayers layers = compose_frame(in);
  // One marker sprite for state 0x20, nine status sprites and one screen sprite: 1 + 9 + 1 = 11.
  ASSERT_EQ(layers.sprites.size(), 11u);
  EXPECT_EQ(layers.sprites[0].tile, 0x18);
  EXPECT_EQ(layers.sprites[1], status[0]);
  EXPECT_EQ(layers.sprites[10], screen[0]);

  in.free_look = true;
  // Counter 0x0F shows the arrows, with the screen sprite after them for a total of five. Counter
  // 0x10 leaves only the screen sprites.
  in.frame_counter = 0x0F;
  const MapLayers arrows = compose_frame(in);
  ASSERT_EQ(arrows.sprites.size(), 5u);
  EXPECT_EQ(arrows.sprites[0], (video::OamEntry{0x18, 0x50, 0x7E, 0x00}));
  EXPECT_EQ(arrows.sprites[3], (video::OamEntry{0x54, 0x98, 0x39, 0x20}));
  in.frame_counter = 0x10;
  EXPECT_EQ(compose_frame(in).sprites, std::vector<video::OamEntry>(screen.begin(), screen.end()));
}

// A one-colour tile set: slot 1 all colour 1, slot 2 all colour 2, slot 3 opaque only in its
// left half, slot 4 colour 3.
video::TileSet priority_tiles() {
  video::TileSet tiles(5);
  tiles[1].fill(1);
  tiles[2].fill(2);
  // i % 8 is the column inside a row, so every row has colour 3 in columns 0..3 and colour 0
  // (transparent) in 4..7. Slot 0 is left all colour 0.
  for (std::size_t i = 0; i < 64; ++i) tiles[3][i] = (i % 8) < 4 ? 3 : 0;
  tiles[4].fill(3);
  return tiles;
}

TEST(MapScreenRender, SpritePriorityByXThenListOrder) {
  const video::TileSet tiles = priority_tiles();
  MapLayers layers;
  layers.width = 16;
  layers.height = 8;
  layers.background.assign(16 * 8, BackgroundSource{});
  // Background colour 1 under the left half of the view.
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) layers.background[y * 16 + x] = {true, 1, 0, 0, 1, 0};
  }
  // bgp E4: colour n is shade n. obp0 = 0xE4, obp1 = 0x1B (colour 2 light).
  const auto render = [&](std::vector<video::OamEntry> sprites) {
    layers.sprites = std::move(sprites);
    // The final true makes the frame hold palette tokens instead of grey bytes. A background shade
    // n reads as n, an obp0 sprite shade as 4 + n, and an obp1 sprite shade as 8 + n.
    return render_map_layers(layers, tiles, tiles.size(), 0xE4, 0xE4, 0x1B, 16, 8, true);
  };
  const auto token = [](const video::ShadeFrame& f, int x, int y) { return f.pixels[y * f.width + x]; };

  // Lower x wins although listed second.
  video::ShadeFrame f = render({{16, 12, 2, 0x00}, {16, 10, 4, 0x00}});
  // Sprite coordinates are offset by 8 in x and 16 in y: x 10 covers view columns 2..9 and x 12
  // covers 4..11. Column 4 is therefore contested, and column 10 belongs only to the second
  // sprite.
  EXPECT_EQ(token(f, 4, 0), 4 + 3);  // sprite at x 10 (colour 3, obp0)
  EXPECT_EQ(token(f, 9, 0), 4 + 3);
  EXPECT_EQ(token(f, 10, 0), 4 + 2);  // only the x 12 sprite reaches here
  // Equal x: list order.
  f = render({{16, 10, 2, 0x10}, {16, 10, 4, 0x00}});
  // Attr 0x10 selects obp1. 0x1B maps colour 2 through bits 4..5 = 01 to shade 1, so the
  // first-listed sprite wins at equal x.
  EXPECT_EQ(token(f, 4, 0), 8 + 1);  // obp1 maps colour 2 to shade 1
  // A behind-background pixel over colour 1 stays hidden and still blocks the later sprite;
  // over colour 0 it shows.
  f = render({{16, 12, 4, 0x80}, {16, 12, 2, 0x00}});
  // Column 4 has background colour 1, so the behind-background sprite is hidden, and the tile-2
  // sprite behind it in the list is not drawn there either.
  EXPECT_EQ(token(f, 4, 0), 1);
  // Column 8 has no background source, so the behind-background sprite's colour 3 shows.
  EXPECT_EQ(token(f, 8, 0), 4 + 3);
  // Drawn alone, the tile-2 sprite does reach column 4, which proves the blocking above.
  EXPECT_EQ(token(render({{16, 12, 2, 0x00}}), 4, 0), 4 + 2);
  // A transparent pixel of the first sprite does not block.
  f = render({{16, 12, 3, 0x00}, {16, 12, 2, 0x00}});
  // The x 12 sprite covers 4..11, and its opaque half is columns 4..7.
  EXPECT_EQ(token(f, 4, 0), 4 + 3);
  // Column 8 falls on the first sprite's transparent half, so the second sprite's colour 2 shows.
  EXPECT_EQ(token(f, 8, 0), 4 + 2);
  // An x flip, clipping at the edges, and a tile beyond the set (skipped).
  f = render({{16, 4, 3, 0x20}, {10, 20, 4, 0}, {16, 14, 9, 0}});
  // X 4 covers view -4..3; flipping moves the opaque half to the sprite's columns 4..7, which are
  // view 0..3.
  EXPECT_EQ(token(f, 0, 0), 4 + 3);  // the opaque half flipped onto view columns 0..3
  EXPECT_EQ(token(f, 3, 7), 4 + 3);
  // Column 4 lies past the flipped sprite and keeps the background's shade 1.
  EXPECT_EQ(token(f, 4, 0), 1);
  // Y 10 places the rows at -6..1 and x 20 places the columns at 12..19, clipped to 12..15.
  EXPECT_EQ(token(f, 12, 1), 4 + 3);  // rows -6..1 of the clipped sprite
  EXPECT_EQ(token(f, 15, 1), 4 + 3);
  // Row 2 is below the clipped sprite and has no background, so it reads 0.
  EXPECT_EQ(token(f, 12, 2), 0);
  EXPECT_EQ(token(f, 14, 5), 0);
}

TEST(MapScreenRender, DirectOverworldPictureMatchesItsLayers) {
  const test::MapScreenFixture f = test::map_screen_fixture();
  const std::vector<video::OamEntry> sprites = {
      {30, 20, t::kBlock, 0x80}, {30, 20, t::kCross, 0x00}, {140, 90, t::kCross, 0x30}, {20, 250, t::kBlock, 0x10}};
  struct Case {
    std::string name;
    int width, height;
    std::uint16_t scroll_x, scroll_y;
    bool free_look;
    bool short_map;
  };
  const std::vector<Case> cases = {
      {"console screen", 160, 144, 16, 8, false, false},
      {"wrapping, wide", 333, 201, 400, 490, false, false},
      {"free look", 160, 144, 0, 0, true, false},
      {"short map", 100, 50, 3, 5, false, true},
      {"whole world", 512, 512, 0, 0, false, false},
  };
  // Scratch and output frame are reused across cases of different sizes, so each call must fully
  // resize and overwrite them.
  MapPictureScratch scratch;
  video::ShadeFrame direct;
  for (const Case& c : cases) {
    MapFrameInput in = f.input(0, c.width, c.height);
    in.scroll_x = c.scroll_x;
    in.scroll_y = c.scroll_y;
    in.free_look = c.free_look;
    in.marker_state = 0x00;
    in.marker_x = 30;
    in.marker_y = 40;
    in.screen_sprites = sprites;
    // A 100-byte map makes most cells read past the tile data on both paths.
    if (c.short_map) in.tilemaps = std::span<const std::uint8_t>(f.tilemaps).first(100);
    const video::ShadeFrame expected =
        render_map_layers(compose_frame(in), f.tiles, f.tiles.size(), 0xE4, 0xD0, 0x39, c.width, c.height, true);
    render_overworld_picture_into(in, f.tiles, 0xE4, 0xD0, 0x39, true, direct, scratch);
    EXPECT_EQ(direct.width, c.width) << c.name;
    // Equality of the pixel vectors also requires matching heights, since the sizes differ per
    // case.
    EXPECT_EQ(direct.pixels, expected.pixels) << c.name;
  }
}

TEST(MapScreenRender, ShadeModeFillsWithBackgroundColourZero) {
  const video::TileSet tiles = priority_tiles();
  MapLayers layers;
  layers.width = 4;
  layers.height = 2;
  // A 4x2 grid: slot 2, empty, slot 9, slot 1 on the first row and an empty second row.
  layers.background = {{true, 2, 0, 0, 2, 0}, {}, {true, 9, 0, 0, 9, 0}, {true, 1, 0, 0, 1, 0}, {}, {}, {}, {}};
  const video::ShadeFrame f = render_map_layers(layers, tiles, 3, 0x1B, 0xE4, 0xE4, 4, 2, false);
  // 0x1B maps colour 0 to shade 3, colour 1 to 2 and colour 2 to 1, and shade n is written as 0xFF
  // - 0x55 * n. Slot 2 gives 0xAA, slot 1 gives 0x55, and empty cells take colour 0, giving 0x00.
  const std::vector<std::uint8_t> expected = {0xAA, 0x00, 0x00, 0x55, 0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(f.pixels, expected);  // slot 9 lies beyond the tile count of 3: the fill stays
}

}  // namespace
}  // namespace orv2::render
