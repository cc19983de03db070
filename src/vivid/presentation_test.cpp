/*
 * Tests the colour presentation built from the synthetic test image. Each case takes the shared
 * test bundle through built() and builds it with present(). It then compares the presentation's
 * records with bytes cut straight from the bundle's banks by bank_bytes(). The cases cover the
 * JSON round trip, the overworld screens and map data, the title and file-select screens, player
 * graphics lookup, level records, the first failing build step and bank_slice views. Every build
 * passes the test image's own hash as the supported one, so the synthetic bundle passes the hash
 * check.
 */
#include "vivid/presentation.hpp"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/player/player_sim.hpp"
#include "tests/support/vivid_image.hpp"

namespace orv2::vivid {
namespace {

using test::vivid_offset;

// Returned by const reference, so a case that needs an edited bundle works on its own copy, as
// FailsWithTheFirstBrokenStep does.
const test::VividBundle& built() { return test::vivid_bundle(); }

// Builds against the test image's own hash. On failure it records a non-fatal failure and returns
// null, so callers follow it with ASSERT_NE(..., nullptr) to stop the case.
std::shared_ptr<const Presentation> present(const Bundle& bundle) {
  auto presentation = Presentation::build(bundle, built().image.sha256);
  // The streamed message is evaluated only when the expectation fails, so error() is called only
  // on a failed build.
  EXPECT_TRUE(presentation.has_value()) << presentation.error().message();
  return presentation ? *presentation : nullptr;
}

// Bank vectors start at banked address 0x4000, so address minus 0x4000 is the index. For example,
// bank 0x24 at 0x7C24 for 20 bytes copies indices 0x3C24 to 0x3C37. at() throws std::out_of_range
// for a bank the bundle lacks.
Bytes bank_bytes(const Bundle& bundle, std::uint8_t bank, std::uint16_t address, std::size_t length) {
  const Bytes& bytes = bundle.banks.at(bank);
  return Bytes(bytes.begin() + (address - 0x4000), bytes.begin() + (address - 0x4000) + static_cast<std::ptrdiff_t>(length));
}

// The whole road a colour image takes: read, written as JSON, read back with the trial build
// active, presented.
TEST(PresentationBuild, SyntheticImageThroughJsonAndBuild) {
  const test::VividBundle& b = built();
  auto json = b.bundle.to_json(b.image.sha256);
  ASSERT_TRUE(json.has_value()) << json.error().message();
  // Reads the JSON back with the same hash. The result must equal the original bundle and must
  // write out the very same JSON text again.
  auto read_back = Bundle::from_json(*json, b.image.sha256);
  ASSERT_TRUE(read_back.has_value()) << read_back.error().message();
  EXPECT_EQ(*read_back, b.bundle);
  EXPECT_EQ(read_back->to_json(b.image.sha256), json) << "the JSON rewrites byte for byte";

  // Builds from the bundle read back from JSON rather than the original, so the whole path from
  // image to presentation is covered.
  const auto presentation = present(*read_back);
  ASSERT_NE(presentation, nullptr);
  const Presentation& p = *presentation;
  EXPECT_EQ(p.levels.size(), 32u);
  EXPECT_EQ(p.sprite_mapping_sets.size(), 4u);
  EXPECT_EQ(p.overworld.extra_metasprites.size(), 17u);
  EXPECT_EQ(p.overworld.metasprites.size(), 188u);
  EXPECT_EQ(p.boss_oam_lists.size(), 118u);
  EXPECT_EQ(p.arenas.size(), 7u);
  EXPECT_EQ(p.arena_metatiles.size(), 7u);
  EXPECT_EQ(p.banks, b.bundle.banks);
  // Both records are plain copies of bank bytes, so they must match bank_bytes over the same range
  // exactly.
  EXPECT_EQ(p.status_row_tiles, bank_bytes(b.bundle, 0x24, 0x7C24, 20));
  EXPECT_EQ(p.palette_blocks, bank_bytes(b.bundle, 0x1D, 0x6680, 4096));

  // The boss lists alternate between an origin record with one cell and an empty list.
  EXPECT_EQ(p.boss_oam_lists[0], (Bytes{0x88, 0x10, 0xF0, 0xF8, 0x20, 0x00, 0x80}));
  // Index 117 is odd, so under the alternation it is an empty list holding only the 0x80 end byte.
  EXPECT_EQ(p.boss_oam_lists[117], Bytes{0x80});

  // Movement curves: character 0's half, then character 1's, each in its own shared table.
  ASSERT_NE(p.movement[0], nullptr);
  ASSERT_NE(p.movement[1], nullptr);
  // first(484) and subspan(484) split the bundle's movement into the two characters' halves.
  // Together with the 484-byte size checked below, this means the test movement is 968 bytes.
  EXPECT_TRUE(std::ranges::equal(*p.movement[0], std::span(b.bundle.movement).first(484)));
  EXPECT_TRUE(std::ranges::equal(*p.movement[1], std::span(b.bundle.movement).subspan(484)));
  // The tables are the player simulation's character tables as they are.
  const player::CharacterTable table = p.movement[1];
  // The table is read through player::CharacterTable, initialised from movement[1]. This ties the
  // presentation's table type to the one the player simulation takes.
  EXPECT_EQ(table->size(), 484u);
}

TEST(PresentationBuild, ScreensOfTheMap) {
  const test::VividBundle& b = built();
  const auto presentation = present(b.bundle);
  ASSERT_NE(presentation, nullptr);
  const auto& screens = presentation->overworld.screens;
  // For every screen, only screen 4 has an alternative attribute map, every screen except 0 has an
  // attribute map, and only screen 0 has extra palettes.
  for (std::size_t n = 0; n < screens.size(); ++n) {
    EXPECT_EQ(screens[n].attr_map_alt.has_value(), n == 4) << n;
    EXPECT_EQ(screens[n].attr_map.has_value(), n != 0) << n;
    EXPECT_EQ(screens[n].extra_palettes.has_value(), n == 0) << n;
  }
  EXPECT_EQ(screens[0].extra_palettes, bank_bytes(b.bundle, 0x26, 0x63C0, 64));
  EXPECT_EQ(screens[2].obj_palettes, bank_bytes(b.bundle, 0x26, 0x64C0, 64));
  EXPECT_EQ(screens[2].obj_palettes_alt, bank_bytes(b.bundle, 0x26, 0x6500, 64));
  // Screen 2's alternative object palettes come from a different place than its main set, while
  // screen 10's alternative equals its main set.
  EXPECT_NE(screens[2].obj_palettes, screens[2].obj_palettes_alt);
  EXPECT_EQ(screens[10].obj_palettes, screens[10].obj_palettes_alt);
  EXPECT_EQ(screens[10].bg_palettes, bank_bytes(b.bundle, 0x26, 0x759A, 64));
  // Overworld attribute maps are 576 bytes each, read from banks 0x29 and 0x37.
  EXPECT_EQ(screens[4].attr_map, bank_bytes(b.bundle, 0x29, 0x46C0, 576));
  EXPECT_EQ(screens[4].attr_map_alt, bank_bytes(b.bundle, 0x29, 0x4900, 576));
  EXPECT_EQ(screens[13].attr_map, bank_bytes(b.bundle, 0x37, 0x6800, 576));

  // The map data comes out of the banks at the original image's places.
  const auto& overworld = presentation->overworld;
  // Counts of the map manifest's parts as the test image lays them out.
  EXPECT_EQ(overworld.manifest.screens.size(), 15u);
  EXPECT_EQ(overworld.manifest.patches.size(), 58u);
  EXPECT_EQ(overworld.manifest.cursor_poses.size(), 16u);
  EXPECT_EQ(overworld.manifest.dynamic_unlocks.size(), 3u);
  // Patch 5 holds a single tile, with its fields given in map::PatchTile's declared order.
  EXPECT_EQ(overworld.manifest.patches[5].tiles, (std::vector<map::PatchTile>{{1, 1, 0x65}}));
  // These two compare with raw image offsets rather than banked addresses: the tilemaps start at
  // image byte 0x37000 and the zone animation tiles at 0x41300.
  EXPECT_EQ(overworld.tilemaps.bytes()[0], b.image.bytes[0x37000]);
  EXPECT_EQ(overworld.zone_animation_tiles.size(), 1152u);
  EXPECT_EQ(overworld.zone_animation_tiles[0], b.image.bytes[0x41300]);
  EXPECT_EQ(overworld.tile_attrs, bank_bytes(b.bundle, 0x29, 0x6542, 256));
  EXPECT_EQ(overworld.fixed_sprites, bank_bytes(b.bundle, 0x0F, 0x7251, 36));
  EXPECT_EQ(overworld.room_sprites.base(), 0x51B1);
  // Metasprites 130.. of bank 0x18's table are the route-patch streams read as sprite lists.
  EXPECT_EQ(overworld.metasprites[0], (Metasprite{{0xF8, 0xF8, 0x10, 0x00}}));
  EXPECT_EQ(overworld.metasprites[187].size(), 1u);
}

TEST(PresentationBuild, FixedScreens) {
  const test::VividBundle& b = built();
  const auto presentation = present(b.bundle);
  ASSERT_NE(presentation, nullptr);
  const ScreenPresentation& title = presentation->title;
  // The title's first tile bank starts with 0x800 zero bytes, then holds bank 0x20's 0x1000 bytes
  // from 0x4000.
  EXPECT_TRUE(std::all_of(title.tiles_bank0.begin(), title.tiles_bank0.begin() + 0x800, [](auto v) { return v == 0; }));
  EXPECT_EQ(Bytes(title.tiles_bank0.begin() + 0x800, title.tiles_bank0.end()), bank_bytes(b.bundle, 0x20, 0x4000, 0x1000));
  // Only the part of tile bank 1 past 0xB00 is checked against bank 0x20 at 0x5000.
  EXPECT_EQ(Bytes(title.tiles_bank1.begin() + 0xB00, title.tiles_bank1.end()), bank_bytes(b.bundle, 0x20, 0x5000, 0xD00));
  EXPECT_EQ(title.bg_palettes, bank_bytes(b.bundle, 0x26, 0x7870, 64));

  const ScreenPresentation& file_select = presentation->file_select;
  EXPECT_EQ(file_select.obj_palettes, title.obj_palettes) << "both screens share the object palettes";
  // File select's tile bank 0 from 0x1200 onwards is bank 0x07's 0x600 bytes at 0x5E00.
  EXPECT_EQ(Bytes(file_select.tiles_bank0.begin() + 0x1200, file_select.tiles_bank0.end()),
            bank_bytes(b.bundle, 0x07, 0x5E00, 0x600));

  // A screen whose attribute map begins with `carried` bytes taken from `bank` at `address`.
  struct Case {
    const char* name;
    const ScreenPresentation& screen;
    std::uint8_t bank;
    std::uint16_t address;
    std::size_t carried;
  };
  for (const Case& c : {Case{"title", title, 0x20, 0x6800, 576}, Case{"file select", file_select, 0x25, 0x4000, 564}}) {
    // ASSERT ends the case on a wrong size before the iterator arithmetic below, which assumes
    // 1024 bytes.
    ASSERT_EQ(c.screen.attr_map.size(), 1024u) << c.name;
    EXPECT_EQ(Bytes(c.screen.attr_map.begin(), c.screen.attr_map.begin() + static_cast<std::ptrdiff_t>(c.carried)),
              bank_bytes(b.bundle, c.bank, c.address, c.carried))
        << c.name;
    // The rest of the 1024 bytes must be zero. For the title that is 1024 - 576 = 448 bytes, and
    // for file select 1024 - 564 = 460.
    EXPECT_TRUE(std::all_of(c.screen.attr_map.begin() + static_cast<std::ptrdiff_t>(c.carried), c.screen.attr_map.end(),
                            [](auto v) { return v == 0; }))
        << c.name << " ends in " << 1024 - c.carried << " zero bytes";
  }
}

TEST(PresentationBuild, PlayerGraphicsByCharacterAndVariant) {
  const test::VividBundle& b = built();
  const auto presentation = present(b.bundle);
  ASSERT_NE(presentation, nullptr);
  const Presentation& p = *presentation;
  // players[1] is character 0's variant 1, players[2] character 1's variant 0.
  EXPECT_EQ(p.players[1].tiles_a, bank_bytes(b.bundle, 0x2A, 0x5A00, 0x800));
  EXPECT_EQ(p.players[2].tiles_a, bank_bytes(b.bundle, 0x2B, 0x4200, 0x800));
  EXPECT_EQ(p.players[2].tiles_b, bank_bytes(b.bundle, 0x2B, 0x5200, 0x800));
  EXPECT_EQ(p.players[2].tiles_shared, bank_bytes(b.bundle, 0x2B, 0x4A00, 0x800));
  // The two records hold equal tiles_shared bytes, but each owns its own vector, so the data
  // pointers differ.
  EXPECT_EQ(p.players[0].tiles_shared, p.players[1].tiles_shared);
  EXPECT_NE(p.players[0].tiles_shared.data(), p.players[1].tiles_shared.data()) << "separate copies";
  // Character 1's variant 1 has 242 sprite mappings, and mapping 2 has two entries.
  EXPECT_EQ(p.players[3].mappings.size(), 242u);
  EXPECT_EQ(p.players[3].mappings[2].size(), 2u);

  struct Case {
    std::uint8_t character;
    std::uint8_t variant;
    std::size_t record;
  };
  // The index is character × 2 + variant, with an out-of-range character read as 0 and any
  // non-zero variant as 1. For example, (1, 7) gives 1 × 2 + 1 = 3, (0xFF, 1) gives 0 × 2 + 1 = 1,
  // and (2, 0) gives 0.
  for (const Case& c : {Case{0, 0, 0}, Case{0, 1, 1}, Case{1, 0, 2}, Case{1, 1, 3}, Case{1, 7, 3}, Case{0, 0xFF, 1},
                        Case{2, 0, 0}, Case{0xFF, 1, 1}}) {
    // Addresses are compared, so player_graphics must return a reference into players itself.
    EXPECT_EQ(&p.player_graphics(c.character, c.variant), &p.players[c.record])
        << int{c.character} << ", " << int{c.variant};
  }
}

TEST(PresentationBuild, LevelRecords) {
  const test::VividBundle& b = built();
  const auto presentation = present(b.bundle);
  ASSERT_NE(presentation, nullptr);
  const Presentation& p = *presentation;
  // The mapping sets: bank 0x23 for levels 0-9, bank 0x23 (kind 1) for the other levels but 11
  // and 15 (bank 0x28) and 13 (bank 0x3A).
  for (std::size_t level = 0; level < 32; ++level) {
    // For example, level 9 expects set 0, level 12 set 1, level 15 set 2 and level 13 set 3.
    const std::size_t expected = level < 10 ? 0 : (level == 11 || level == 15) ? 2 : level == 13 ? 3 : 1;
    EXPECT_EQ(p.levels[level].mapping_set, expected) << level;
    // In the test image the variant flag is set on levels 1, 4, 7 and so on, where level % 3 == 1.
    EXPECT_EQ(p.levels[level].player_variant, level % 3 == 1) << level;
    // The expected spawn count per level comes from the test image's own helper.
    EXPECT_EQ(p.levels[level].spawns.size(), test::vivid_spawn_record_count(level)) << level;
    EXPECT_EQ(p.levels[level].layout.size(), 0x3000u) << level;
  }
  EXPECT_EQ(p.sprite_mapping_sets[0].size(), 168u);
  // Level 13 uses set 3, and the returned span points into sprite_mapping_sets[3] itself.
  EXPECT_EQ(level_sprite_mappings(p, p.levels[13]).size(), 228u);
  EXPECT_EQ(level_sprite_mappings(p, p.levels[13]).data(), p.sprite_mapping_sets[3].data());
  // A copy of level 0 with mapping_set 4, one past the four sets, must yield an empty span.
  LevelPresentation stray = p.levels[0];
  stray.mapping_set = 4;
  EXPECT_TRUE(level_sprite_mappings(p, stray).empty());

  // Level 6: graphics set 2, its enemy and tile-set pieces at their places in the tile block.
  const LevelPresentation& level = p.levels[6];
  // Copies `length` bytes of the level's tile block starting at `offset`.
  const auto piece = [&](std::size_t offset, std::size_t length) {
    return Bytes(level.tiles.begin() + static_cast<std::ptrdiff_t>(offset),
                 level.tiles.begin() + static_cast<std::ptrdiff_t>(offset + length));
  };
  // The pieces lie back to back: 0x000 + 0x300 = 0x300, 0x300 + 0x380 = 0x680, and 0x680 + 0x380 =
  // 0xA00. The indexed pieces step 6 strides into their banks, for example 0x4000 + 0x380 × 6 =
  // 0x5500 and 0x4000 + 0x600 × 6 = 0x6400.
  EXPECT_EQ(piece(0x000, 0x300), bank_bytes(b.bundle, 0x1B, 0x7600, 0x300));
  EXPECT_EQ(piece(0x300, 0x380), bank_bytes(b.bundle, 0x09, 0x4000 + 0x380 * 6, 0x380));
  EXPECT_EQ(piece(0x680, 0x380), bank_bytes(b.bundle, 0x07, 0x4700, 0x380));
  EXPECT_EQ(piece(0xA00, 0x600), bank_bytes(b.bundle, 0x0A, 0x4000 + 0x600 * 6, 0x600));
  // The palettes and status row attributes also step 6 records in: 0x4000 + 64 × 6 = 0x4180,
  // 0x5000 + 0x180 = 0x5180, and 0x6100 + 20 × 6 = 0x6178.
  EXPECT_EQ(level.bg_palettes, bank_bytes(b.bundle, 0x26, 0x4000 + 64 * 6, 64));
  EXPECT_EQ(level.obj_palettes, bank_bytes(b.bundle, 0x26, 0x5000 + 64 * 6, 64));
  EXPECT_EQ(level.tile_attrs, bank_bytes(b.bundle, 0x21, 0x4600, 256));
  EXPECT_EQ(level.status_row_attrs, bank_bytes(b.bundle, 0x24, 0x6100 + 20 * 6, 20));
  // Level 13's second tile bank takes its own part of bank 0x24 from 0x6700.
  EXPECT_EQ(Bytes(p.levels[13].tiles_bank1.begin() + 0x300, p.levels[13].tiles_bank1.end()),
            bank_bytes(b.bundle, 0x24, 0x6700, 3328));
}

TEST(PresentationBuild, FailsWithTheFirstBrokenStep) {
  const test::VividBundle& b = built();
  // One edit to a copy of the bundle, and the exact error value the build must end with.
  struct Case {
    const char* name;
    std::function<void(Bundle&)> edit;
    VividError error;
  };
  // Each case breaks one step. 0x3FF0 and 0x3E00 lie below the 0x4000 window and 0x8000 lies at
  // its end, so each is reported as outside it.
  const std::vector<Case> cases = {
      {"schema", [](Bundle& x) { x.schema = 9; },
       VividError::invalid_bundle("this Vivid installation came from an older importer or another ROM; re-import it")},
      {"level 3 graphics set", [](Bundle& x) { x.level_config[3] = 0x45; },
       VividError::invalid_bundle("level 3 graphics set 4 is outside the $0763 table")},
      {"player mapping table", [](Bundle& x) { test::poke_word(x, 0x2D, 0x6000 + 2 * 241, 0x3FF0); },
       VividError::InvalidPointer{0x3FF0, 0x2D}},
      {"boss list pointer", [](Bundle& x) { test::poke_word(x, 0x19, 0x6092 + 2 * 117, 0x8000); },
       VividError::InvalidPointer{0x8000, 0x19}},
      {"route patch pointer", [](Bundle& x) { test::poke_word(x, 0x18, 0x63EA, 0x3E00); },
       VividError::invalid_bundle("overworld patches: route patches: patch 0: pointer $3E00 outside bank window")},
  };
  for (const Case& c : cases) {
    // Each case edits its own copy, so no edit carries over into the next case.
    Bundle bundle = b.bundle;
    c.edit(bundle);
    auto presentation = Presentation::build(bundle, b.image.sha256);
    ASSERT_FALSE(presentation.has_value()) << c.name;
    EXPECT_EQ(presentation.error(), c.error) << c.name << ": " << presentation.error().message();
    // Bundle::check on the edited bundle must fail with an equal error value, not just an equal
    // message.
    EXPECT_EQ(bundle.check(b.image.sha256).error(), c.error) << c.name << ": the check runs the same build";
  }
}

TEST(PresentationBankSlice, OptionalViews) {
  const auto presentation = present(built().bundle);
  ASSERT_NE(presentation, nullptr);
  const Bytes& bank = presentation->banks.at(0x26);
  struct Case {
    std::uint8_t bank;
    std::uint16_t address;
    std::size_t length;
    std::ptrdiff_t offset;  // -1: none
  };
  // The accepted cases are the bank start (offset 0), the last 64 bytes (0x7FC0 maps to 0x3FC0),
  // and an empty view at 0x8000 (offset 0x4000). The refused cases are below 0x4000, one byte past
  // the end (0x7FC1 + 64 = 0x8001), the uncarried bank 0x16, 0xFFFF even with length 0, and a
  // SIZE_MAX length that must not wrap around.
  for (const Case& c : {Case{0x26, 0x4000, 64, 0}, Case{0x26, 0x7FC0, 64, 0x3FC0}, Case{0x26, 0x8000, 0, 0x4000},
                        Case{0x26, 0x3FFF, 1, -1}, Case{0x26, 0x7FC1, 64, -1}, Case{0x16, 0x4000, 1, -1},
                        Case{0x26, 0xFFFF, 0, -1}, Case{0x26, 0xFFFF, 1, -1},
                        Case{0x26, 0x4001, std::size_t(-1), -1}}) {
    const auto view = presentation->bank_slice(c.bank, c.address, c.length);
    if (c.offset < 0) {
      EXPECT_FALSE(view.has_value()) << int{c.bank} << ":" << c.address << "+" << c.length;
      continue;
    }
    ASSERT_TRUE(view.has_value()) << int{c.bank} << ":" << c.address;
    // The view points into the presentation's own copy of the bank, at the expected offset.
    EXPECT_EQ(view->data(), bank.data() + c.offset);
    EXPECT_EQ(view->size(), c.length);
  }
}

}  // namespace
}  // namespace orv2::vivid
