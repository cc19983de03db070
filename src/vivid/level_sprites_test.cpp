#include "vivid/level_sprites.hpp"

#include <gtest/gtest.h>

#include "tests/support/vivid_level_fixture.hpp"

namespace orv2::vivid {
namespace {

using render::SampleObjectTile;

// Sprite tiles from the fixture's player graphics: tile 1 an arrow, 2 a square, 3 a ring.
struct SpriteBench {
  VividTileBanks banks;
  DecodedTiles tiles;
  level::LevelDrawState draw;
  render::MotionOffsets motion;
  SpriteMappingSet player_table;
  SpriteMappingSet object_table;
  std::vector<Bytes> boss_lists;
  std::vector<video::OamEntry> entries;
  std::vector<objects::RoomSpriteCell> boss;
  std::vector<SampleObjectTile> out;

  SpriteBench() {
    const PlayerGraphics& graphics = test::vivid_fixture_presentation()->players[0];
    banks.bank0 = graphics.tiles_a;
    banks.bank0.resize(0x1800, 0);
    banks.bank1 = graphics.tiles_shared;
    banks.bank1.resize(0x1800, 0);
    tiles.reset(banks);
    player_table = graphics.mappings;
    object_table = {{{0, 0, test::kVividArrowTile, 1}, {0, 8, test::kVividSquareTile, 2}}};
  }

  std::expected<void, std::string> run(int width, int height, std::int32_t camera_x, std::int32_t camera_y,
                                       std::uint8_t step = 0) {
    out.clear();
    const VividSpriteInput input{draw, camera_x, camera_y, width, height, motion, player_table, object_table,
                                 boss_lists, step};
    return draw_vivid_level_sprites(input, tiles, entries, boss, out);
  }
};

TEST(VividSprites, GroupAnchorByViewSize) {
  struct Case {
    int width, height;
    GroupAnchor expected;
  };
  // Camera (1000, 500), group (1020, 530).
  const Case cases[] = {
      {160, 144, {1000, 500, 0, 0}},
      {256, 144, {1020, 530, 68, 30}},          // 48 + 20
      {240, 160, {1020, 530, 40 + 20, 8 + 4 + 30}},  // lift (160 - 144) / 4
      {120, 100, {1020, 530, -20 + 20, -22 + 30}},   // smaller: no lift, offsets truncate
      {161, 144, {1020, 530, 0 + 20, 30}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sprite_group_anchor(c.width, c.height, 1000, 500, 1020, 530), c.expected) << c.width << "x" << c.height;
  }
}

TEST(VividSprites, SpriteTileSamplesColoursFlipsAndEmptyPixels) {
  SpriteBench b;
  // The arrow: colour 3 along its top row and left column, 2 on the diagonal, 0 elsewhere.
  auto plain = sample_vqx_sprite_tile(b.tiles, 5, 6, test::kVividArrowTile, 0x83, {2, -1});
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(plain->x, 5);
  EXPECT_EQ(plain->y, 6);
  EXPECT_EQ(plain->offset_x, 2);
  EXPECT_EQ(plain->offset_y, -1);
  EXPECT_EQ(plain->pixels[0], (video::VqxSample{1, 3, 3}));
  EXPECT_EQ(plain->pixels[9], (video::VqxSample{1, 2, 3}));
  EXPECT_EQ(plain->pixels[10], (video::VqxSample{video::kVqxNoObject, 0, 0}));
  auto flipped = sample_vqx_sprite_tile(b.tiles, 0, 0, test::kVividArrowTile, 0x60 | 0x08 | 5, {});
  ASSERT_TRUE(flipped.has_value());
  EXPECT_EQ(flipped->pixels[63], (video::VqxSample{0, 3, 5}));  // both flips: the corner moves
  EXPECT_EQ(flipped->pixels[0], (video::VqxSample{0, 2, 5}));   // the diagonal's far end
  EXPECT_EQ(flipped->pixels[1], (video::VqxSample{video::kVqxNoObject, 0, 0}));
  // A tile past the end of its bank.
  b.banks.bank1.resize(0x20);
  b.tiles.reset(b.banks);
  auto outside = sample_vqx_sprite_tile(b.tiles, 0, 0, 2, 0x08, {});
  ASSERT_FALSE(outside.has_value());
  EXPECT_EQ(outside.error(), "VQX tile sample exceeds bank or 8x8 tile bounds");
}

TEST(VividSprites, FireballInAWideViewCarriesItsOffsetInTheGroup) {
  SpriteBench b;
  b.draw.fireball_sprites = {{(520u << 16) | 1020u, 2}};  // camera x + 20
  ASSERT_TRUE(b.run(256, 144, 1000, 500).has_value());
  ASSERT_EQ(b.out.size(), 1u);
  // The entry holds only the metasprite's own place (96 + 0); the group offset 68 places it.
  EXPECT_EQ(b.out[0].x, 96 + 68 - 8);
  EXPECT_EQ(b.out[0].y, 98 + 20 - 16);
  // In the console's view the entry carries the screen position, 8-bit.
  ASSERT_TRUE(b.run(160, 144, 1000, 500).has_value());
  EXPECT_EQ(b.out[0].x, 96 + 20 - 8);
}

TEST(VividSprites, PaletteStepIsAddedToThePlayersAttributeBytes) {
  SpriteBench b;
  b.player_table[0] = {{0, 0, 1, 2}, {0, 8, 1, 6}};  // palettes 2 and 6
  b.draw.player_visible = 1;
  b.draw.player_x = 1000;
  b.draw.player_y = 500;
  b.draw.player_palette = 1;
  ASSERT_TRUE(b.run(160, 144, 1000, 500, 0x06).has_value());
  ASSERT_EQ(b.out.size(), 2u);
  EXPECT_EQ(b.out[0].pixels[0].palette, 5);
  // 6 + 3 = 9: the carry sets the bank bit (bank 1's tile 1 is the fixture's shared block) and
  // leaves palette 1.
  EXPECT_EQ(b.out[1].pixels[0].palette, 1);
  // Without the palette flag nothing is added; the priority flag sets bit 7.
  b.draw.player_palette = 0;
  b.draw.player_behind = 1;
  ASSERT_TRUE(b.run(160, 144, 1000, 500, 0x06).has_value());
  EXPECT_EQ(b.out[0].pixels[0], (video::VqxSample{1, 3, 2}));
}

TEST(VividSprites, ObjectFlagFlipsTheCellOffsets) {
  SpriteBench b;
  b.object_table = {{{0, 0, 1, 0}}, {{4, 3, 1, 0}}};
  struct Case {
    std::uint8_t metasprite, flag;
    int dx, dy;  // from the record's place
  };
  const Case cases[] = {
      {0, 0x00, 0, 0},
      {0, 0x20, -8, 0},         // x offset 0 mirrored: 0xF8
      {1, 0x20, -11, 4},        // 0xF8 - 3 = -11
      {1, 0x40, 3, -12},        // 0xF8 - 4 = -12
  };
  for (const Case& c : cases) {
    b.draw.object_sprites = {{1000, 500, c.metasprite, c.flag, 0}};
    ASSERT_TRUE(b.run(160, 144, 1000, 500).has_value());
    ASSERT_EQ(b.out.size(), 1u);
    // Base: width / 2 - camera x, height / 2 - camera y (no scroll, no lift).
    EXPECT_EQ(b.out[0].x, 1000 + 80 - 1000 + c.dx) << int{c.flag};
    EXPECT_EQ(b.out[0].y, 500 + 72 - 500 + c.dy) << int{c.flag};
  }
}

TEST(VividSprites, GroupsAreDrawnInCoveringOrder) {
  SpriteBench b;
  // Each group draws one tile of its own: tile numbers tell them apart.
  b.player_table[10] = {{0, 0, 10, 0}};
  b.player_table[11] = {{0, 0, 11, 0}};
  b.player_table[12] = {{0, 0, 12, 0}};
  b.player_table[13] = {{0, 0, 13, 0}};
  b.object_table = {{{0, 0, 14, 0}}};
  b.boss_lists = {Bytes{0, 0, 15, 0, 0x80}};
  b.draw.fireball_sprites = {{(500u << 16) | 1000u, 10}};
  b.draw.player_visible = 1;
  b.draw.player_x = 1000;
  b.draw.player_y = 500;
  b.draw.player_frame = 11;
  b.draw.shield_visible = 1;
  b.draw.shield_frame = 12;
  b.draw.marker_visible = 1;
  b.draw.marker_kind = 2;
  b.draw.effect_sprites = {{(500u << 16) | 1000u, 13}};
  b.draw.object_sprites = {{1000, 500, 0, 0, 0}};
  b.draw.room_draw_words = {0x00505000, 0x00505001};  // list 1 does not exist: skipped
  ASSERT_TRUE(b.run(160, 144, 1000, 500).has_value());
  ASSERT_EQ(b.out.size(), 7u);
  // Fireball, player, shield, extra sprite (digit tile 0x82, empty here), bump, object, boss.
  const std::int32_t fireball_x = b.out[0].x;
  EXPECT_EQ(b.out[1].x, fireball_x);  // player at the same place
  EXPECT_EQ(b.out[4].x, fireball_x);  // bump
  EXPECT_EQ(b.out[5].x, 80);          // object: record x + base x
  EXPECT_EQ(b.out[6].x, 0x50 - 8);    // boss cell at its base x 0x50
}

TEST(VividSprites, MissingFramesNameTheirGroup) {
  struct Case {
    const char* expected;
    void (*set)(level::LevelDrawState&);
  };
  const Case cases[] = {
      {"missing Vivid fireball frame 250", [](level::LevelDrawState& d) { d.fireball_sprites = {{0, 250}}; }},
      {"missing Vivid Vello frame 245",
       [](level::LevelDrawState& d) {
         d.player_visible = 1;
         d.player_frame = 245;
       }},
      {"missing Vivid bump frame 242", [](level::LevelDrawState& d) { d.effect_sprites = {{0, 242}}; }},
      {"missing Vivid object 7", [](level::LevelDrawState& d) { d.object_sprites = {{0, 0, 7, 0, 3}}; }},
      {"", [](level::LevelDrawState& d) {  // a missing shield frame draws nothing
         d.shield_visible = 1;
         d.shield_frame = 250;
       }},
  };
  for (const Case& c : cases) {
    SpriteBench b;
    c.set(b.draw);
    auto drawn = b.run(160, 144, 0, 0);
    if (c.expected[0] == 0) {
      EXPECT_TRUE(drawn.has_value());
      EXPECT_TRUE(b.out.empty());
    } else {
      ASSERT_FALSE(drawn.has_value()) << c.expected;
      EXPECT_EQ(drawn.error(), c.expected);
    }
  }
}

TEST(VividSprites, YAdjustmentLiftsThePlayerButNotTheShots) {
  SpriteBench b;
  b.draw.player_visible = 1;
  b.draw.player_x = 1000;
  b.draw.player_y = 500;
  b.draw.fireball_sprites = {{(500u << 16) | 1000u, 2}};
  ASSERT_TRUE(b.run(160, 144, 1000, 500).has_value());
  const std::int32_t fireball_y = b.out[0].y;
  const std::int32_t player_y = b.out[1].y;
  b.draw.sprite_y_bias = 8;
  ASSERT_TRUE(b.run(160, 144, 1000, 500).has_value());
  EXPECT_EQ(b.out[0].y, fireball_y);
  EXPECT_EQ(b.out[1].y, player_y - 8);
}

}  // namespace
}  // namespace orv2::vivid
