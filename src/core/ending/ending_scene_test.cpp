/*
 * Drives EndingScene through the Ending fixture. The fixture pairs a scene with a display started
 * from the test asset file, a credits buffer and 240 numbered sprite lists. The tests check on
 * which call each step begins, the transfers, the tile patch, the credits rows and the sprite
 * groups. record pads text with spaces to one 20-byte credits record, and concat joins records and
 * single-byte marks into one buffer. Most tests set current_step, timer, text or cycle directly to
 * start in the middle of the sequence, then call step() or a single method.
 */
#include "core/ending/ending_scene.hpp"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/ending_fixture.hpp"

namespace orv2::ending {
namespace {

// A credits record: 20 characters, spaces where the text is shorter.
std::vector<std::uint8_t> record(std::string text) {
  // Shorter text is padded with spaces, which read_text_row turns into blank tiles.
  text.resize(20, ' ');
  return {text.begin(), text.end()};
}

std::vector<std::uint8_t> concat(std::initializer_list<std::vector<std::uint8_t>> parts) {
  std::vector<std::uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

struct Ending {
  EndingScene scene;
  EndingDisplay display;
  std::vector<std::uint8_t> credits;
  // 240 lists cover indices 0..239, which includes the group lists 229..239.
  std::vector<level_docs::SpriteMapping> lists = test::numbered_sprite_lists(240);

  // Ending(false) leaves the display without assets, for the tests where the scene must wait or
  // only count bursts.
  explicit Ending(bool with_assets = true) {
    if (with_assets) display.start(test::ending_asset_file());
  }
  EndingSounds step() { return scene.step(display, credits, lists); }
};

TEST(EndingScene, RunsItsStepsWithTheTransfersAndCreditsInTime) {
  Ending e;
  // Three records: "AB", a blank, then "C D", followed by the end mark.
  e.credits = concat({record("AB"), {0xFF}, record("C D"), {0xFE}});
  const AssetFile pristine = test::ending_asset_file();

  std::map<int, int> started;  // step -> the call on which it began
  std::vector<int> pulse_changes;
  std::uint8_t pulse = 0;
  int wave_calls = 0;
  // The 2200-call cap stops the loop if the final step is never reached.
  for (int call = 1; call <= 2200 && e.scene.current_step != kFinalStep; ++call) {
    const std::uint8_t before = e.scene.current_step;
    const EndingSounds sounds = e.step();
    // Records the call on which each step was entered, since the table changes current_step at the
    // end of a frame.
    if (e.scene.current_step != before) started[e.scene.current_step] = call;
    if (sounds.pulse != pulse) {
      pulse = sounds.pulse;
      pulse_changes.push_back(call);
    }
    if (sounds.wave == 24) ++wave_calls;
    // On call 1165 step 12 has just begun. The patch is only set pending, so the map still equals
    // the transferred one.
    if (call == 1165) {
      // The background and the tile map have arrived; the patch comes on the next frame.
      EXPECT_TRUE(std::equal(pristine.transfer_background.begin(), pristine.transfer_background.end(),
                             e.display.assets->tiles.begin() + 0x800));
      EXPECT_EQ(e.display.assets->tilemap, pristine.transfer_tilemap);
    }
  }
  // Each start is the previous one plus its wait. 261 = 5 + 256 and 389 = 261 + 128. 641 adds 252
  // frames of odd-frame wave rise, 657 adds 16 map bursts and 721 adds 64 background bursts. 973
  // adds 252 of fall, 1165 adds 192 and 1549 adds 384. 1613 adds 64, and 1614 starts the font
  // right away. 1646 adds 32 font bursts, 1710 adds 64, and 2079 adds 369. 2082 comes after three
  // credits rows.
  const std::map<int, int> expected{{1, 1},     {2, 2},     {3, 3},     {4, 4},     {5, 5},
                                    {6, 261},   {7, 389},   {8, 641},   {9, 657},   {10, 721},
                                    {11, 973},  {12, 1165}, {13, 1549}, {14, 1613}, {15, 1614},
                                    {16, 1646}, {17, 1710}, {18, 2079}, {19, 2082}};
  EXPECT_EQ(started, expected);
  // Pulse 7 is requested entering step 13 and pulse 6 entering step 16. Both persist on later
  // frames.
  EXPECT_EQ(pulse_changes, (std::vector<int>{1549, 1646}));
  EXPECT_EQ(pulse, 6);
  EXPECT_GT(wave_calls, 0) << "the waving group asks for its sound";

  const AssetFile& shown = *e.display.assets;
  EXPECT_TRUE(std::equal(pristine.transfer_tiles.begin(), pristine.transfer_tiles.end(), shown.tiles.begin()))
      << "the font tiles arrived at 0x8000";
  EXPECT_EQ(shown.tilemap[0x148], 0x89);
  EXPECT_EQ(shown.tilemap[0x16A], 0x9B);
  // Credits rows 17, 18 and 19; the text ended after the third record.
  const auto row = [&](std::size_t r) {
    return std::vector<std::uint8_t>(shown.tilemap.begin() + static_cast<std::ptrdiff_t>(r * 32),
                                     shown.tilemap.begin() + static_cast<std::ptrdiff_t>(r * 32 + 20));
  };
  // 'A' - 0x30 = 0x11 and 'B' = 0x12. In "C D", 'C' gives 0x13 at column 0, the space gives 0xFF,
  // and 'D' gives 0x14 at column 2.
  std::vector<std::uint8_t> first(20, 0xFF), third(20, 0xFF);
  first[0] = 0x11;
  first[1] = 0x12;
  third[0] = 0x13;
  third[2] = 0x14;
  EXPECT_EQ(row(17), first);
  EXPECT_EQ(row(18), std::vector<std::uint8_t>(20, 0xFF));
  EXPECT_EQ(row(19), third);
  EXPECT_EQ(e.scene.text.state, kTextEnded);
  // Three of the group's four rows were read before the end mark stopped the text.
  EXPECT_EQ(e.scene.text.rows_left, 1);

  // The last step runs on with the figure and its ground.
  e.step();
  EXPECT_EQ(e.scene.current_step, kFinalStep);
  EXPECT_EQ(e.scene.batch.kind, 2);
}

TEST(EndingScene, WithoutAssetsItWaitsInStepFourWithNoSprites) {
  Ending e(false);
  // Steps 0..3 advance one per frame, then step 4 holds with no sprites and no sounds.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(e.step(), EndingSounds{});
  EXPECT_EQ(e.scene.current_step, 4);
  EXPECT_EQ(e.display.sprite_count, 0u);
  e.display.start(test::ending_asset_file());
  e.step();
  EXPECT_EQ(e.scene.current_step, 5);
}

TEST(EndingScene, StepsPastTheLastGoBackToIt) {
  // Any value beyond 19, up to the largest uint8_t, takes the default branch.
  for (const int step : {20, 100, 255}) {
    Ending e;
    e.scene.current_step = static_cast<std::uint8_t>(step);
    e.step();
    EXPECT_EQ(e.scene.current_step, kFinalStep) << step;
  }
}

TEST(EndingScene, CreditsRoundsWaveForAQuarterOfTheirFrames) {
  struct Case {
    std::uint16_t timer;  // before the frame's count
    std::uint8_t wave_limit;
  };
  // Timer is read after step()'s decrement. 225 becomes 224, and (224 + 32) % 256 = 0 waves. 33
  // becomes 32, and 64 does not wave.
  for (const Case c :
       {Case{225, 139}, Case{224, 13}, Case{200, 13}, Case{33, 13}, Case{32, 139}, Case{0, 139}}) {
    Ending e;
    e.scene.current_step = 18;
    // No rows left, so no text row is read and only the wave limit changes.
    e.scene.text = {0, 0, kTextReading};
    e.scene.timer = c.timer;
    e.step();
    EXPECT_EQ(e.scene.wave_limit, c.wave_limit) << c.timer;
  }
}

TEST(EndingScene, WithoutCreditsTheRowsCountDownAndTheRoundsRepeat) {
  Ending e;
  e.scene.current_step = 18;
  e.scene.text = {0, 4, kTextReading};
  // Four frames use up the rows and bring the timer to 6. Six more bring it to 0, which starts a
  // new round of four rows with 255 frames.
  e.scene.timer = 10;
  const std::vector<std::uint8_t> map_before = e.display.assets->tilemap;
  for (int i = 0; i < 4; ++i) e.step();
  EXPECT_EQ(e.scene.text.rows_left, 0);
  EXPECT_EQ(e.display.assets->tilemap, map_before);
  for (int i = 0; i < 6; ++i) e.step();  // the timer runs out: a new round of four rows
  EXPECT_EQ(e.scene.timer, 255);
  EXPECT_EQ(e.scene.text.rows_left, 4);
  EXPECT_EQ(e.scene.current_step, 18);
}

TEST(EndingScene, TextRows) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> credits;
    std::uint8_t rows_left;
    // Tile map size in bytes, filled with 0x5A so untouched bytes show.
    std::size_t tilemap;
    std::vector<std::uint8_t> row;  // the 20 bytes of the row written; empty: nothing read
    std::uint64_t position;
    std::uint8_t state;
  };
  std::vector<std::uint8_t> ab(20, 0xFF);
  ab[0] = 0x11;
  ab[1] = 0x12;
  const Case cases[] = {
      {"text then the end mark", concat({record("AB"), {0xFE}}), 4, 1024, ab, 20, kTextEnded},
      {"blank record then the end mark",
       {0xFF, 0xFE},
       4,
       1024,
       std::vector<std::uint8_t>(20, 0xFF),
       1,
       kTextEnded},
      {"text then more", concat({record("AB"), record("X")}), 4, 1024, ab, 20, kTextReading},
      {"last record at the end", record("AB"), 4, 1024, ab, 20, kTextReading},
      {"record cut short", std::vector<std::uint8_t>(19, 0x41), 4, 1024, {}, 0, kTextReading},
      {"no bytes left", {}, 4, 1024, {}, 0, kTextReading},
      {"tile map too short", record("AB"), 4, 17 * 32 + 19, {}, 0, kTextReading},
      {"fourth row", concat({record("AB"), {0xFE}}), 1, 1024, ab, 20, kTextEnded},
  };
  for (const Case& c : cases) {
    EndingScene scene;
    scene.text = {0, c.rows_left, kTextReading};
    std::vector<std::uint8_t> tilemap(c.tilemap, 0x5A);
    const std::vector<std::uint8_t> before = tilemap;
    scene.read_text_row(c.credits, tilemap);
    // The same row formula as read_text_row: 17 + (4 - rows left).
    const std::size_t at = (17 + 4 - std::size_t{c.rows_left}) * 32;
    if (c.row.empty()) {
      EXPECT_EQ(tilemap, before) << c.name;
      EXPECT_EQ(scene.text.rows_left, c.rows_left) << c.name;
    } else {
      EXPECT_EQ(std::vector<std::uint8_t>(tilemap.begin() + static_cast<std::ptrdiff_t>(at),
                                          tilemap.begin() + static_cast<std::ptrdiff_t>(at + 20)),
                c.row)
          << c.name;
      EXPECT_EQ(tilemap[at + 20], 0x5A) << c.name << ": columns 20..31 stay";
      EXPECT_EQ(scene.text.rows_left, c.rows_left - 1) << c.name;
    }
    EXPECT_EQ(scene.text.position, c.position) << c.name;
    EXPECT_EQ(scene.text.state, c.state) << c.name;
  }
}

TEST(EndingScene, TilePatchNeedsAWholeEnoughMap) {
  // 0x16A is offset 362, so 363 bytes are the least that take the patch. 362 leaves the map
  // untouched.
  for (const std::size_t size : {363u, 362u}) {
    Ending e;
    e.display.assets->tilemap.assign(size, 0);
    e.scene.current_step = 11;
    // Timer 100 keeps step 11 from ending on this frame, so only the pending patch acts.
    e.scene.timer = 100;
    e.scene.tile_patch_pending = 1;
    e.step();
    EXPECT_EQ(e.scene.tile_patch_pending, 0) << size;
    std::vector<std::uint8_t> expected(size, 0);
    if (size == 363) {
      expected[0x148] = 0x89, expected[0x149] = 0x8A, expected[0x14A] = 0x8B;
      expected[0x168] = 0x99, expected[0x169] = 0x9A, expected[0x16A] = 0x9B;
    }
    EXPECT_EQ(e.display.assets->tilemap, expected) << size;
  }
}

TEST(EndingScene, TransferBurstsCopyOrCountOnly) {
  const AssetFile pristine = test::ending_asset_file();
  {
    Ending e;
    e.scene.transfer = video::VramTransfer::begin(0x10, 0x6000, 0x8800, 4096);
    int bursts = 0;
    while (e.scene.transfer.running()) {
      ASSERT_TRUE(e.scene.transfer_burst(e.display));
      ++bursts;
    }
    // 4096 bytes in 64-byte bursts, written from tile offset 0x800, which leaves the first 0x800
    // bytes as they were.
    EXPECT_EQ(bursts, 64);
    EXPECT_TRUE(std::equal(pristine.transfer_background.begin(), pristine.transfer_background.end(),
                           e.display.assets->tiles.begin() + 0x800));
    EXPECT_TRUE(
        std::equal(pristine.tiles.begin(), pristine.tiles.begin() + 0x800, e.display.assets->tiles.begin()));
  }
  {
    // A source the assets do not hold is counted without copying; so is any source without assets.
    Ending e;
    // The 100-byte transfer's first burst moves 36 bytes, leaving 64. It advances the destination
    // without writing the tiles.
    e.scene.transfer = video::VramTransfer::begin(0x10, 0x7000, 0x8800, 100);
    ASSERT_TRUE(e.scene.transfer_burst(e.display));
    EXPECT_EQ(e.scene.transfer.left, 64);
    EXPECT_EQ(e.scene.transfer.destination, 0x8800 + 36);
    EXPECT_EQ(e.display.assets->tiles, pristine.tiles);
    Ending bare(false);
    bare.scene.transfer = video::VramTransfer::begin(0x10, 0x6000, 0x8800, 64);
    ASSERT_TRUE(bare.scene.transfer_burst(bare.display));
    EXPECT_EQ(bare.scene.transfer.state, video::kTransferFinished);
  }
  for (const std::uint16_t destination :
       {std::uint16_t{0x97F0}, std::uint16_t{0x7FC0}, std::uint16_t{0x9BF0}}) {
    Ending e;
    e.scene.transfer = video::VramTransfer::begin(0x1A, 0x4656, destination, 64);
    const auto result = e.scene.transfer_burst(e.display);
    ASSERT_FALSE(result) << destination;
    EXPECT_EQ(result.error(), (scene::SceneTransferError{scene::DestinationOutOfBounds{destination, 64}}));
    EXPECT_EQ(e.scene.transfer.left, 64) << "nothing moves";
    EXPECT_EQ(*e.display.assets, pristine);
  }
}

// One sprite list of `cells` cells, each with tile `tile`.
level_docs::SpriteMapping cells(std::size_t count, std::uint8_t tile) {
  return level_docs::SpriteMapping(count, level_docs::MappingEntry{-8, 4, tile, 0x20});
}

TEST(SpriteBatch, KindsDrawTheirListsWhereTheyStand) {
  struct Case {
    const char* name;
    std::uint8_t kind;
    std::uint8_t cycle;
    std::uint8_t frame;
    std::vector<video::OamEntry> entries;  // (y, x, tile, attr)
    std::uint8_t next_cycle;
    std::uint8_t wave;
  };
  const Case cases[] = {
      {"1 at cycle 15", 1, 15, 0, {{50, 84, 230, 0x90}}, 16, 0},
      {"1 wraps at 48", 1, 47, 0, {{50, 84, 229, 0x90}}, 0, 0},
      {"2 at cycle 31", 2, 31, 0, {{50, 84, 234, 0}, {102, 79, 235, 0}}, 32, 0},
      {"3", 3, 31, 0, {{102, 79, 235, 0}}, 31, 0},
      {"4 on frame 9", 4, 5, 9, {{96, 79, 237, 0}}, 5, 24},
      {"4 on frame 16", 4, 5, 16, {{96, 79, 239, 0}}, 5, 0},
      {"4 on frame 28", 4, 5, 28, {{96, 79, 238, 0}}, 5, 0},
  };
  for (const Case& c : cases) {
    Ending e;
    e.display.batch_y = 50;
    e.scene.cycle = c.cycle;
    e.scene.frame = c.frame;
    e.scene.sprite_batch(c.kind, e.lists, e.display);
    EXPECT_EQ(e.display.sprite_count, c.entries.size()) << c.name;
    EXPECT_TRUE(std::equal(c.entries.begin(), c.entries.end(), e.display.sprites.begin())) << c.name;
    EXPECT_EQ(e.scene.cycle, c.next_cycle) << c.name;
    EXPECT_EQ(e.scene.sounds.wave, c.wave) << c.name;
    EXPECT_EQ(e.scene.batch, (SpriteBatchRecord{c.kind, c.frame, c.cycle, 50})) << c.name;
    // render_sprites must give the same entries from the record alone.
    EXPECT_EQ(e.scene.render_sprites(e.lists), c.entries) << c.name << ": rebuilt from the record";
  }
}

TEST(SpriteBatch, ReplacesTheEntriesUnlessTheGroupIsTooLarge) {
  Ending e;
  e.lists[235] = cells(30, 1);
  e.scene.sprite_batch(3, e.lists, e.display);
  ASSERT_EQ(e.display.sprite_count, 30u);
  EXPECT_EQ(e.display.sprites[29], (video::OamEntry{88, 83, 1, 0x20})) << "offsets added to (44 + 52, 79)";

  // 11 cells and 30 more: 41 entries leave the display as it was.
  e.lists[233] = cells(11, 2);
  const EndingDisplay before = e.display;
  e.scene.cycle = 16;
  e.scene.sprite_batch(2, e.lists, e.display);
  EXPECT_EQ(e.display, before);
  EXPECT_EQ(e.scene.cycle, 17) << "the cycle advances all the same";

  // A smaller group zeroes the rest of the old entries.
  e.lists[235] = cells(5, 3);
  e.scene.sprite_batch(3, e.lists, e.display);
  EXPECT_EQ(e.display.sprite_count, 5u);
  EXPECT_EQ(e.display.sprites[4].tile, 3);
  EXPECT_TRUE(std::all_of(e.display.sprites.begin() + 5, e.display.sprites.end(),
                          [](const video::OamEntry& s) { return s == video::OamEntry{}; }));

  // The second list of kind 2 needs 236 lists; with fewer only the figure shows.
  e.lists.resize(235);
  e.scene.cycle = 0;
  e.scene.sprite_batch(2, e.lists, e.display);
  EXPECT_EQ(e.display.sprite_count, 1u);
  EXPECT_EQ(e.display.sprites[0].tile, 232);
}

TEST(SpriteBatch, WithoutListsTheEntriesAreClearedAndTheGroupStillCounts) {
  Ending e;
  e.scene.sprite_batch(3, e.lists, e.display);
  ASSERT_EQ(e.display.sprite_count, 1u);
  e.scene.frame = 3;
  // An empty span clears the entries, yet kind 4 still asks for its sound and kind 1 still
  // advances the cycle.
  e.scene.sprite_batch(4, {}, e.display);
  EXPECT_EQ(e.display.sprite_count, 0u);
  EXPECT_EQ(e.display.sprites[0], video::OamEntry{});
  EXPECT_EQ(e.scene.sounds.wave, 24);
  e.scene.sprite_batch(1, {}, e.display);
  EXPECT_EQ(e.scene.cycle, 1);
  EXPECT_TRUE(e.scene.render_sprites({}).empty());
}

}  // namespace
}  // namespace orv2::ending
