/*
 * Renders castle frames from a test session and the test colour image. The tests cover blob
 * address parsing, the re-import error for short banks, margins by view and door state, fading and
 * shard blinking, per-character sprite palettes, and the game-over screen.
 */
#include <gtest/gtest.h>

#include "core/castle/castle_door.hpp"
#include "tests/support/session_fixture.hpp"
#include "tests/support/vivid_screens.hpp"
#include "vivid/castle_picture.hpp"
#include "vivid/palette_shift.hpp"

namespace orv2::vivid {
namespace {

std::array<std::uint8_t, 3> pixel(const video::RgbFrame& f, int x, int y) {
  const std::size_t i = (static_cast<std::size_t>(y) * f.width + x) * 3;
  return {f.pixels[i], f.pixels[i + 1], f.pixels[i + 2]};
}

// Door state and menu are written again after start_castle_reveal, so the test's values hold
// whatever the start sets.
session::Session castle_session(std::uint8_t state = castle::kDoorMenu, std::uint8_t menu = 0) {
  session::Session s = session::Session::create(test::with_congrats_tiles(test::load_session_kit()));
  castle::CastleDoor door;
  door.state = state;
  door.menu = menu;
  s.start_castle_reveal(door, 0, 0, 0);
  std::get<castle::CastleDoor>(s.state).state = state;
  std::get<castle::CastleDoor>(s.state).menu = menu;
  return s;
}

TEST(VividCastle, BlobAddressTexts) {
  struct Case {
    const char* text;
    std::expected<std::uint16_t, std::string> expected;
  };
  // Covers repeated $ signs, a single +, lower-case digits, leading zeros beyond four digits, and
  // each of the three error texts.
  const Case cases[] = {
      {"$4A2C", 0x4A2C},
      {"$$4100", 0x4100},
      {"+4100", 0x4100},
      {"$+7fff", 0x7FFF},
      {"0000FFFF", 0xFFFF},
      {"$", std::unexpected(std::string("cannot parse integer from empty string"))},
      {"", std::unexpected(std::string("cannot parse integer from empty string"))},
      {"$+", std::unexpected(std::string("invalid digit found in string"))},
      {"$4G00", std::unexpected(std::string("invalid digit found in string"))},
      {"++41", std::unexpected(std::string("invalid digit found in string"))},
      {"$10000", std::unexpected(std::string("number too large to fit in target type"))},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_blob_address(c.text), c.expected) << c.text;
}

TEST(VividCastle, ShortOrMissingBanksAskForAReimport) {
  const session::Session s = castle_session();
  struct Case {
    std::uint8_t bank;
    std::size_t length;  // none: removed
  };
  // 0x2492 ends the tile block but cuts the tile map, and 0x2000 cuts the tiles. 0x200 cuts the
  // door attributes at offset 0x240, and 0x3060 cuts the door sprite palettes at offset 0x305A.
  const Case cases[] = {{0x0C, 0x2492}, {0x0C, 0x2000}, {0x0C, 0}, {0x27, 0x200}, {0x26, 0x3060}};
  for (const Case& c : cases) {
    Presentation p = test::vivid_presentation_copy();
    if (c.length == 0) p.banks.erase(c.bank);
    else p.banks[c.bank].resize(c.length);
    EXPECT_EQ(render_vivid_castle(s, p, 0, 160, 144, true).error(), "Vivid castle assets require re-import")
        << std::hex << int{c.bank} << " " << c.length;
  }
  Presentation p = test::vivid_presentation_copy();
  // 0x2792 ends exactly at the tile map's end, the shortest castle bank that renders.
  p.banks[0x0C].resize(0x2792);
  EXPECT_TRUE(render_vivid_castle(s, p, 0, 160, 144, true).has_value());
}

TEST(VividCastle, BlobsTheImageLacksAreReported) {
  session::Session s = castle_session();
  // This kit has no metadata for the colour blobs, so the lookup fails before any bytes are read.
  s.assets.castle_scripts = test::load_session_kit().castle_scripts;  // without the congratulations tiles
  EXPECT_EQ(render_vivid_castle(s, test::vivid_presentation(), 0, 160, 144, true).error(), "missing castle metadata");
}

TEST(VividCastle, MarginsByViewAndDoorState) {
  const Presentation& p = test::vivid_presentation();
  for (std::uint8_t state : {castle::kDoorMenu, castle::kDoorCongratsEntry, castle::kDoorCongrats}) {
    const session::Session s = castle_session(state);
    auto exact = render_vivid_castle(s, p, 0, 160, 144, true);
    auto wide = render_vivid_castle(s, p, 0, 200, 144, true);
    ASSERT_TRUE(exact && wide) << int{state};
    ASSERT_EQ(exact->width, 160);
    ASSERT_EQ(wide->width, 200);
    for (int y = 0; y < 144; y += 4) {
      // The 200-wide view places the screen 20 pixels in, so each sampled pixel must match the
      // exact-size picture.
      for (int x = 0; x < 160; x += 4) ASSERT_EQ(pixel(*wide, 20 + x, y), pixel(*exact, x, y)) << int{state};
    }
    int black = 0;
    for (int y = 0; y < 144; ++y) {
      for (int x = 0; x < 20; ++x) black += pixel(*wide, x, y) == std::array<std::uint8_t, 3>{0, 0, 0} ? 1 : 0;
    }
    // The door menu keeps the castle's own margin drawing, so its left 20 columns are not all
    // black, unlike in the congratulations states.
    if (state == castle::kDoorMenu) EXPECT_LT(black, 20 * 144) << "the castle's own margins";
    else EXPECT_EQ(black, 20 * 144) << "black margins in state " << int{state};
  }
}

TEST(VividCastle, FadeAndShardBlinkChangeThePalettes) {
  const Presentation& p = test::vivid_presentation();
  session::Session fading = castle_session(castle::kDoorMenu, 3);
  // Sprites are off here, so only the background palettes' fade shows in the pixels.
  std::get<castle::CastleDoor>(fading.state).timer = 0x100;  // low byte 0: black
  auto black = render_vivid_castle(fading, p, 0, 160, 144, false);
  ASSERT_TRUE(black.has_value()) << black.error();
  EXPECT_EQ(black->pixels, std::vector<std::uint8_t>(160 * 144 * 3, 0));
  // Level 64 is compared against menu 0, which has no fade.
  std::get<castle::CastleDoor>(fading.state).timer = 64;  // unchanged
  const session::Session still = castle_session(castle::kDoorMenu, 0);
  EXPECT_EQ(render_vivid_castle(fading, p, 0, 160, 144, false)->pixels,
            render_vivid_castle(still, p, 0, 160, 144, false)->pixels);

  // Every sprite list one cell in sprite palette 3.
  Presentation shards = test::vivid_presentation_copy();
  // With every sprite list reduced to one cell, whatever the placement draws uses the blinking
  // palette.
  for (SpriteMapping& list : shards.players[0].mappings) list = {{0, 0, 1, 0x03}};
  session::Session placed = castle_session(castle::kDoorPlacement, 1);
  castle::CastleDoor& door = std::get<castle::CastleDoor>(placed.state);
  door.sprite_shown = 1;
  door.shard_x = 80;
  door.shard_y = 80;
  door.player_x = 40;
  door.player_y = 60;
  // 0x04 has a bit inside the mask 0x1C and picks the on colours; 0x20 has none and picks the off
  // colours.
  placed.frame_byte = 0x04;
  auto on = render_vivid_castle(placed, shards, 0, 160, 144, true);
  placed.frame_byte = 0x20;
  auto off = render_vivid_castle(placed, shards, 0, 160, 144, true);
  ASSERT_TRUE(on && off);
  // Only the placed shard's colours change between the two frames.
  EXPECT_NE(on->pixels, off->pixels);
  // With sprites off the blink touches nothing drawn, so both frame bytes give the same picture.
  EXPECT_EQ(render_vivid_castle(placed, p, 0, 160, 144, false)->pixels,
            (placed.frame_byte = 0x04, render_vivid_castle(placed, p, 0, 160, 144, false))->pixels);
}

TEST(VividCastle, CharacterOneReadsTheNextSpritePalettes) {
  // Character 1's sprite palettes made equal to character 0's: the same picture.
  const session::Session s = castle_session(castle::kDoorPlacement, 1);
  Presentation p = test::vivid_presentation_copy();
  Bytes& bank = p.banks[0x26];
  // Bank offset 0x305A is address 0x705A, character 0's sprite palettes; the copy makes the 64
  // bytes character 1 reads identical.
  std::copy_n(bank.begin() + 0x305A, 64, bank.begin() + 0x305A + 64);
  auto zero = render_vivid_castle(s, p, 0, 160, 144, true);
  auto one = render_vivid_castle(s, p, 1, 160, 144, true);
  ASSERT_TRUE(zero && one);
  std::fill_n(bank.begin() + 0x305A + 64, 64, 0x00);
  auto dark = render_vivid_castle(s, p, 1, 160, 144, true);
  // With equal palettes, the two pictures can differ only through the characters' sprite mappings.
  EXPECT_EQ(zero->pixels == one->pixels, p.player_graphics(0, 0).mappings == p.player_graphics(1, 0).mappings);
  // Zeroing character 1's palettes must change its picture, showing that the later offset is
  // really read.
  EXPECT_NE(one->pixels, dark->pixels);
}

TEST(VividCastle, GameOverDrawsTheCastleWithItsShards) {
  session::Session s = session::Session::create(test::load_session_kit());
  auto over = std::make_unique<session::GameOverScreen>();
  over->player.timer = 100;
  over->player.shard_mask = 0x2B;
  s.state = std::move(over);
  // A view size other than 160 x 144 checks that the game-over screen fits into the requested
  // size.
  auto picture = render_vivid_castle(s, test::vivid_presentation(), 0, 224, 176, true);
  ASSERT_TRUE(picture.has_value()) << picture.error();
  EXPECT_EQ(picture->width, 224);
  EXPECT_EQ(picture->height, 176);
}

}  // namespace
}  // namespace orv2::vivid
