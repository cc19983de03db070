/*
 * Checks the finale riser, quake dropper and ceiling hopper by running their keys on bench slots a
 * set number of times or until a condition holds. The expected positions come from the bench's
 * rise tables and from sums over its profile, computed by profile_sum. Each group also checks the
 * resets at phase ends, the run timing (even, fourth and eighth runs), and that a too-short
 * profile or an unknown phase reports the key without moving the slot.
 */
#include "core/objects/bosses/room_hazards.hpp"

#include <gtest/gtest.h>

#include <numeric>

#include "tests/support/boss_room_bench.hpp"

namespace orv2::objects::bosses {
namespace {

using test::BossRoomBench;

// Keys the bench dispatches to the behaviours; unported_keys records these same values.
constexpr std::uint32_t kSpinningRiser = 0x9642;
constexpr std::uint32_t kFlappingRiser = 0x9698;
constexpr std::uint32_t kQuakeDropper = 0xAAA5;
constexpr std::uint32_t kCeilingHopper = 0xB0C2;

// Sums entries first through last, both inclusive.
int profile_sum(const std::vector<std::uint8_t>& p, std::size_t first, std::size_t last) {
  return std::accumulate(p.begin() + first, p.begin() + last + 1, 0);
}

TEST(FinaleRiser, FirstRunPlacesTheCompanionOrWaits) {
  BossRoomBench b;
  b.world.boss.room_count = 1;
  ObjectSlot& riser = b.world.slots[0];
  riser.anim = 30, riser.screen_y = 0x70, riser.screen_x = 0x40, riser.flip_b = 0x20;
  // room_count starts at 1; the spinning riser's first run raises it to 2 and fills slot 2 as the
  // companion.
  b.run(kSpinningRiser, 0);
  EXPECT_EQ(riser.phase, 1);
  EXPECT_EQ(b.world.boss.room_count, 2);
  EXPECT_EQ(b.world.slots[2].anim, 5);
  EXPECT_EQ(b.world.slots[2].sprite, 0x0C);
  EXPECT_EQ(b.world.slots[2].flip_b, 0x20);
  EXPECT_EQ(b.world.slots[2].screen_y, 0x70);

  BossRoomBench f;
  ObjectSlot& flapper = f.world.slots[0];
  flapper.screen_y = 0x40;
  // Seven runs only count the timer; the eighth run drops the flapper into view.
  f.run(kFlappingRiser, 0, 7);
  EXPECT_EQ(flapper.phase, 0);
  EXPECT_EQ(flapper.byte(28), 7);
  f.run(kFlappingRiser, 0);
  EXPECT_EQ(flapper.phase, 1);
  EXPECT_EQ(flapper.byte(28), 0);
  EXPECT_EQ(flapper.screen_y, 0x40 + 24);
  EXPECT_EQ(f.world.boss.room_count, 0);  // no companion
}

// Rising 40 pixels, turning upside down, falling over P entries 0..20, turning back; the flapper
// shifts 16 pixels at each turn. Odd runs leave it alone.
TEST(FinaleRiser, RisesFallsAndTurnsAtEachEnd) {
  for (const std::uint32_t key : {kSpinningRiser, kFlappingRiser}) {
    BossRoomBench b;
    ObjectSlot& s = b.world.slots[0];
    s.screen_y = 0x80, s.sprite = 0x40, s.phase = 1;
    const int shift = key == kFlappingRiser ? 16 : 0;
    // Each run advances the frame count, so the second run is odd and the whole slot compares
    // equal.
    b.run(key, 0);  // frame count 0: moves
    const ObjectSlot after_one = s;
    b.run(key, 0);  // frame count 1: nothing
    EXPECT_EQ(s, after_one) << std::hex << key;

    b.run_until(key, 0, [](const ObjectSlot& o) { return o.phase != 1; });
    EXPECT_EQ(s.phase, 2);
    // The rise table gives 40 rows; the flapper adds its 16-row shift at the turn.
    EXPECT_EQ(s.screen_y, 0x80 - 40 - shift) << std::hex << key;
    EXPECT_EQ(s.flip_b & 0x40, 0x40);
    EXPECT_EQ(s.byte(16), 0);
    const int top = s.screen_y;
    b.run_until(key, 0, [](const ObjectSlot& o) { return o.phase != 2; });
    EXPECT_EQ(s.phase, 3);
    // Entries 0..20, because the fall parks on entry 21 without applying it.
    EXPECT_EQ(s.screen_y, top + profile_sum(b.tables.boss_picker_profile, 0, 20) + shift) << std::hex << key;
    EXPECT_EQ(s.flip_b & 0x40, 0);
    EXPECT_EQ(s.byte(16), 0);
    EXPECT_TRUE(b.world.unported_keys.empty());
  }
}

TEST(FinaleRiser, SpinsThroughFivePicturesTurningTwice) {
  BossRoomBench b;
  ObjectSlot& s = b.world.slots[0];
  s.screen_y = 0x80, s.sprite = 0x40, s.phase = 1;
  std::vector<int> sprites, facing;
  for (int i = 0; i < 5; ++i) {
    // Two runs per sample, so each sample contains exactly one even run that steps the spin.
    b.run(kSpinningRiser, 0, 2);
    sprites.push_back(s.sprite);
    facing.push_back(s.flip_b & 0x20);
  }
  EXPECT_EQ(sprites, (std::vector<int>{0x41, 0x42, 0x42, 0x41, 0x40}));
  EXPECT_EQ(facing, (std::vector<int>{0, 0, 0x20, 0x20, 0}));
}

// Leaving the top: the clear is requested on every run that ends below row 8.
TEST(FinaleRiser, RequestsTheClearOnEveryRunBelowRowEight) {
  struct Case {
    std::uint8_t screen_y;
    std::uint8_t after;
    bool requested;
  };
  // Moving 12 to 8 is not below 8; 0 wraps to 252; 11 to 7 is below 8.
  const Case cases[] = {{12, 8, false}, {8, 4, true}, {4, 0, true}, {0, 252, false}, {11, 7, true}};
  for (const Case& c : cases) {
    BossRoomBench b;
    ObjectSlot& s = b.world.slots[0];
    s.screen_y = c.screen_y, s.phase = 3;
    b.run(kSpinningRiser, 0);
    const std::string name = "screen_y " + std::to_string(c.screen_y);
    EXPECT_EQ(s.screen_y, c.after) << name;
    EXPECT_EQ(b.world.requests.clear_request, c.requested ? 1 : 0) << name;
    EXPECT_EQ(b.world.requests.boss_defeated, c.requested ? 1 : 0) << name;
    EXPECT_EQ(b.world.counts.slot_changed, c.requested ? 1 : 0) << name;
    EXPECT_TRUE(b.world.unported_keys.empty()) << name;
  }
}

TEST(FinaleRiser, ShortProfileAndUnknownPhasesReportTheKey) {
  struct Case {
    std::uint32_t key;
    std::uint8_t phase;
    std::size_t profile;
  };
  // Phase 2 with 21 entries is one short of the 22 needed; phases 4 and 9 are not handled.
  for (const Case c : {Case{kSpinningRiser, 2, 21}, Case{kFlappingRiser, 2, 21}, Case{kSpinningRiser, 4, 40},
                       Case{kFlappingRiser, 9, 40}}) {
    BossRoomBench b;
    b.tables.boss_picker_profile = test::bench_profile(c.profile);
    ObjectSlot& s = b.world.slots[0];
    s.screen_y = 0x50, s.phase = c.phase;
    b.run(c.key, 0);
    EXPECT_EQ(b.world.unported_keys, std::vector<std::uint32_t>{c.key}) << std::hex << c.key << " " << int(c.phase);
    EXPECT_EQ(s.screen_y, 0x50);
    EXPECT_EQ(b.world.requests.clear_request, 0);
  }
}

// Creeping three pixels every fourth run and turning at 176 or more, which a step left of 0
// reaches by wrapping.
TEST(QuakeDropper, CreepsAndTurnsAtBothEdges) {
  struct Case {
    std::uint8_t screen_x, right, frame_count;
    std::uint8_t after_x, after_right;
  };
  // Traced cases: 1 going left wraps to 0xFE and turns; 3 reaches 0 without turning; frame count 1
  // does not move; 173 going right reaches 176 and turns; 0xFE going right wraps to 1 and keeps
  // its direction.
  const Case cases[] = {
      {1, 0, 0, 0xFE, 1},  {3, 0, 0, 0, 0},       {100, 0, 0, 97, 0},  {100, 0, 1, 100, 0},
      {172, 1, 4, 175, 1}, {173, 1, 4, 176, 0},   {0xFE, 1, 8, 1, 1},
  };
  for (const Case& c : cases) {
    BossRoomBench b;
    b.world.clock.frame_count = c.frame_count;
    ObjectSlot& s = b.world.slots[1];
    s.screen_x = c.screen_x, s.phase = 1, s.byte(25) = c.right;
    b.run(kQuakeDropper, 1);
    const std::string name = "x " + std::to_string(c.screen_x) + " right " + std::to_string(c.right);
    EXPECT_EQ(s.screen_x, c.after_x) << name;
    EXPECT_EQ(s.byte(25), c.after_right) << name;
    EXPECT_EQ(s.phase, 1) << name;
  }
}

TEST(QuakeDropper, FallsOnTheShakeShattersAndGoesBackToACorner) {
  for (const std::uint8_t divider : {0, 1}) {
    BossRoomBench b;
    b.world.frame_inputs.divider = divider;
    b.world.clock.frame_count = 1;
    ObjectSlot& s = b.world.slots[1];
    s.screen_x = 0x50, s.screen_y = 0x38, s.sprite = 0x60, s.phase = 0;
    b.run(kQuakeDropper, 1);
    EXPECT_EQ(s.phase, 1);
    // Frame counts 2 to 4 include a fourth run, so the dropper creeps but cannot fall without the
    // shake.
    b.run(kQuakeDropper, 1, 3);
    EXPECT_EQ(s.phase, 1);  // no shake, no fall
    b.world.boss.quake_flag = 1;
    b.run(kQuakeDropper, 1);
    EXPECT_EQ(s.phase, 2);
    EXPECT_EQ(s.flags, 0x40);
    EXPECT_EQ(b.world.boss.quake_flag, 0);

    const int runs = b.run_until(kQuakeDropper, 1, [](const ObjectSlot& o) { return o.phase != 2; });
    // Profile entries 0..35 take one run each.
    EXPECT_EQ(runs, 36);  // entries 0..35
    EXPECT_EQ(s.screen_y, 0x38 + profile_sum(b.tables.boss_picker_profile, 0, 35));
    EXPECT_EQ(s.flip_c, 0);
    EXPECT_EQ(s.byte(16), 0);

    // Three picture steps on eighth runs, then the dropper goes back to a corner in phase 0.
    b.run_until(kQuakeDropper, 1, [](const ObjectSlot& o) { return o.phase != 3; });
    EXPECT_EQ(s.phase, 0);
    EXPECT_EQ(s.screen_y, 0x38);
    EXPECT_EQ(s.sprite, 0x60);
    EXPECT_EQ(s.flags, 0);
    EXPECT_EQ(s.screen_x, divider != 0 ? 0xA7 : 0) << int(divider);
    EXPECT_EQ(s.byte(25), divider != 0 ? 0 : 1) << int(divider);
    EXPECT_TRUE(b.world.unported_keys.empty());
  }
}

TEST(QuakeDropper, ShortProfileAndUnknownPhasesReportTheKey) {
  // Phase 2 with 36 entries is one short of the 37 needed; phase 4 is not handled.
  for (const auto& [phase, entries] : {std::pair{2, 36}, std::pair{4, 40}}) {
    BossRoomBench b;
    b.tables.boss_picker_profile = test::bench_profile(entries);
    ObjectSlot& s = b.world.slots[1];
    s.screen_y = 0x40, s.phase = static_cast<std::uint8_t>(phase);
    b.run(kQuakeDropper, 1);
    EXPECT_EQ(b.world.unported_keys, std::vector<std::uint32_t>{kQuakeDropper}) << phase;
    EXPECT_EQ(s.screen_y, 0x40) << phase;
  }
}

// The drop window: player_screen_x + 7 - the moved screen_x in 0..14, tested every fourth run.
TEST(CeilingHopper, DropsWhenThePlayerIsWithinSevenPixels) {
  struct Case {
    std::uint8_t player_x, frame_count;
    bool drops;
  };
  // The hopper moves from 102 to 100 before the check. Players 93 and 107 are the window's ends,
  // 92 and 108 fall just outside, and frame counts 1 and 2 skip the check even when the player is
  // in range.
  const Case cases[] = {{93, 0, true}, {107, 0, true}, {100, 4, true}, {108, 0, false},
                        {92, 0, false}, {100, 1, false}, {100, 2, false}};
  for (const Case& c : cases) {
    BossRoomBench b;
    b.world.room.player_screen_x = c.player_x;
    b.world.clock.frame_count = c.frame_count;
    ObjectSlot& s = b.world.slots[2];
    s.screen_x = 102, s.screen_y = 0x40, s.phase = 1;  // moves to 100 first
    b.run(kCeilingHopper, 2);
    const std::string name = "player " + std::to_string(c.player_x) + " count " + std::to_string(c.frame_count);
    EXPECT_EQ(s.screen_x, 100) << name;
    EXPECT_EQ(s.phase, c.drops ? 3 : 1) << name;
    EXPECT_EQ(b.world.requests.sfx_request, c.drops ? 6 : 0) << name;
  }
}

TEST(CeilingHopper, MovesEveryRunWithoutTurningAndBobs) {
  BossRoomBench b;
  b.world.room.player_screen_x = 0x10;
  ObjectSlot& s = b.world.slots[1];
  s.screen_x = 200, s.screen_y = 0x40, s.sprite = 0x68, s.flip_b = 0x20;
  // Facing bit 0x20 sends phase 0 to the right walk, phase 2.
  b.run(kCeilingHopper, 1);
  EXPECT_EQ(s.phase, 2);
  ObjectSlot& left = b.world.slots[2];
  left.screen_x = 200, left.screen_y = 0x40, left.phase = 1;
  b.run(kCeilingHopper, 2, 3);
  // Three runs of 2 pixels each, with no turn at the screen edge.
  EXPECT_EQ(left.screen_x, 194);  // off the screen, still 2 pixels a run
  // A whole bob: 15 rising steps over R16 (24 pixels), 15 falling over P entries 0..14.
  BossRoomBench c;
  c.world.room.player_screen_x = 0x78;  // out of reach of x 0x80..0xFF, 0..112
  ObjectSlot& h = c.world.slots[1];
  h.screen_x = 0x80, h.screen_y = 0x60, h.sprite = 0x68, h.phase = 2;
  std::vector<int> sprites;
  int top = 0x60;
  for (int run = 0; run < 30 * 4; ++run) {
    c.run(kCeilingHopper, 1);
    // Samples the sprite after each fourth run, when the picture steps.
    if (run % 4 == 0 && sprites.size() < 5) sprites.push_back(h.sprite);
    top = std::min<int>(top, h.screen_y);
  }
  EXPECT_EQ(sprites, (std::vector<int>{0x69, 0x6A, 0x6B, 0x68, 0x69}));
  // The rise table lifts the hopper 24 rows over 15 fourth runs.
  EXPECT_EQ(top, 0x60 - 24);
  // Thirty fourth runs complete one rise and one fall, leaving the falling byte and the index at
  // 0.
  EXPECT_EQ(h.screen_y, 0x60 - 24 + profile_sum(c.tables.boss_picker_profile, 0, 14));
  EXPECT_EQ(h.byte(24), 0);
  EXPECT_EQ(h.byte(16), 0);
  EXPECT_TRUE(c.world.unported_keys.empty());
}

// After the drop: a 16-pixel hop, a fall until below row 143, then it rests for good. The hop
// starts from the top of its table wherever the bob left the index.
TEST(CeilingHopper, DropHopsFallsAndRests) {
  // Indexes 0, 7 and 14 cover wherever the bob could leave kByteStep; 14 is past the hop table's
  // end, as the code's own comment notes.
  for (const std::uint8_t bob_index : {0, 7, 14}) {
    BossRoomBench b;
    b.world.room.player_screen_x = 100;
    ObjectSlot& s = b.world.slots[1];
    s.screen_x = 102, s.screen_y = 0x40, s.phase = 1, s.byte(16) = bob_index, s.byte(24) = 1;
    b.run(kCeilingHopper, 1);
    ASSERT_EQ(s.phase, 3);
    int top = s.screen_y;
    const int start = s.screen_y;
    b.run_until(kCeilingHopper, 1, [&](const ObjectSlot& o) {
      top = std::min<int>(top, o.screen_y);
      return o.phase != 3;
    });
    // The hop rises 16 rows for every starting index, because the drop resets the index.
    EXPECT_EQ(top, start - 16) << int(bob_index);
    EXPECT_EQ(s.phase, 4);
    EXPECT_GT(s.screen_y, 143);
    EXPECT_EQ(s.sprite, 0x6C);
    const ObjectSlot rested = s;
    // Phase 4 returns at once, so eight more runs change nothing.
    b.run(kCeilingHopper, 1, 8);
    EXPECT_EQ(s, rested);
    EXPECT_TRUE(b.world.unported_keys.empty()) << int(bob_index);
  }
}

TEST(CeilingHopper, ShortProfileAndUnknownPhasesReportTheKey) {
  struct Case {
    std::uint8_t phase, falling;
    std::size_t entries;
  };
  // A falling bob with 15 entries is below the 16 needed, and a falling drop with 21 is below 22.
  // Phase 5 is not handled.
  for (const Case c : {Case{1, 1, 15}, Case{3, 1, 21}, Case{5, 0, 40}}) {
    BossRoomBench b;
    b.world.room.player_screen_x = 0x10;
    b.tables.boss_picker_profile = test::bench_profile(c.entries);
    ObjectSlot& s = b.world.slots[1];
    s.screen_x = 0x80, s.screen_y = 0x40, s.phase = c.phase, s.byte(24) = c.falling;
    b.run(kCeilingHopper, 1);
    EXPECT_EQ(b.world.unported_keys, std::vector<std::uint32_t>{kCeilingHopper}) << int(c.phase);
    EXPECT_EQ(s.screen_y, 0x40) << int(c.phase);
  }
}

}  // namespace
}  // namespace orv2::objects::bosses
