/*
 * Drives Vorga's three phase behaviours, chosen by handler key, one run at a time on a
 * BossRoomBench, and checks the slot bytes, boss state and world requests each run leaves. Each
 * test builds a fresh bench, puts a Vorga slot from vorga() in slot 0 and sets the frame inputs
 * the behaviour reads: level time, time digits, frame count, player x and power. It then calls run
 * for a given number of runs, or run_until, whose returned count is checked against the waits kept
 * in byte 28. The exit tests also call hand_on_record directly with hand-built b tables. The last
 * test checks which phases and which short picker profiles end in unported_keys with the slot left
 * unchanged.
 */
#include "core/objects/bosses/vorga/vorga.hpp"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "core/objects/bosses/vorga/exits.hpp"
#include "tests/support/boss_room_bench.hpp"

namespace orv2::objects::bosses::vorga {
namespace {

using test::BossRoomBench;

// Handler keys passed to run and run_until pick the phase behaviour that runs; the same key is
// what lands in unported_keys when that behaviour cannot handle the slot.
constexpr std::uint32_t kPhase1 = 0xA8AB;
constexpr std::uint32_t kPhase2 = 0xAB8B;
constexpr std::uint32_t kFinal = 0xAD93;

// Vorga at screen (0x90, 0x88) with sprite 0x4C, the resting picture later checks compare against;
// every other field keeps its default.
ObjectSlot vorga(std::uint8_t anim, std::uint8_t phase) {
  ObjectSlot s;
  s.anim = anim, s.phase = phase;
  s.screen_y = 0x88, s.screen_x = 0x90, s.sprite = 0x4C;
  return s;
}

// Sums the first count profile entries to predict the end of a hop. count must not exceed
// p.size(), because begin() + count is used as the end iterator.
int profile_sum(const std::vector<std::uint8_t>& p, std::size_t count) {
  return std::accumulate(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(count), 0);
}

// Level time 0x0161 is the mark: at 0x0162 eight runs change nothing, at 0x0161 the blink starts
// with sfx 0x0F and sprite 0x4D, and at 0x0160 it keeps toggling. Level time 0 ends the intro in
// phase 3 with flags 0x41.
TEST(VorgaPhase1, IntroBlinksAtTheMarkAndJumpsInWhenTheTimeRunsOut) {
  BossRoomBench b;
  b.world.slots[0] = vorga(20, 0);
  ObjectSlot& s = b.world.slots[0];
  b.world.frame_inputs.level_time = 0x0162;
  b.run(kPhase1, 0, 8);
  EXPECT_EQ(s.sprite, 0x4C);  // no blink before the mark
  EXPECT_EQ(b.world.boss.intro_blink, 0);
  b.world.frame_inputs.level_time = 0x0161;
  b.run(kPhase1, 0);  // frame count 8
  EXPECT_EQ(b.world.requests.sfx_request_2, 0x0F);
  EXPECT_EQ(b.world.boss.intro_blink, 1);
  EXPECT_EQ(s.sprite, 0x4D);
  b.world.frame_inputs.level_time = 0x0160;
  b.run(kPhase1, 0, 8);
  EXPECT_EQ(s.sprite, 0x4C);  // the blink goes on past the mark
  b.world.frame_inputs.level_time = 0;
  b.run(kPhase1, 0);
  EXPECT_EQ(s.phase, 3);
  EXPECT_EQ(s.flags, 0x41);
  EXPECT_EQ(s.sprite, 0x4F);
  EXPECT_EQ(b.world.boss.intro_blink, 0);
}

// The entry jump: 16 pixels up, down past row 137; the landing shakes the room, pauses 0x30
// runs and hops before Vorga walks.
TEST(VorgaPhase1, EntryJumpLandsWithAShakeAndAHop) {
  BossRoomBench b;
  b.world.slots[0] = vorga(20, 3);
  ObjectSlot& s = b.world.slots[0];
  s.screen_y = 0x70;
  // run_until returns how many runs it took before the predicate held on slot 0; here it stops on
  // the first run that leaves phase 3.
  b.run_until(kPhase1, 0, [](const ObjectSlot& o) { return o.phase != 3; });
  EXPECT_EQ(s.phase, 9);
  EXPECT_GT(s.screen_y, 137);
  // Byte 28 holds the landing pause: 0x30 runs in which y must not change.
  EXPECT_EQ(s.byte(28), 0x30);
  EXPECT_EQ(b.world.requests.shake_request.value, 0x34);
  EXPECT_EQ(b.world.boss.quake_flag, 1);
  EXPECT_EQ(b.world.requests.sfx_request, 0x18);
  const int floor = s.screen_y;
  b.run(kPhase1, 0, 0x30);
  EXPECT_EQ(s.screen_y, floor);
  const int hop = b.run_until(kPhase1, 0, [](const ObjectSlot& o) { return o.phase != 9; });
  EXPECT_EQ(hop, 24);  // 12 steps up, 12 down
  EXPECT_EQ(s.phase, 4);
  EXPECT_EQ(s.sprite, 0x4C);
  // Worked hop: the 12 rising steps take 16 pixels off the floor and the 12 falling steps add the
  // first 12 profile entries, so the hop ends at floor - 16 + profile_sum(profile, 12).
  EXPECT_EQ(s.screen_y, floor - 16 + profile_sum(b.tables.boss_picker_profile, 12));
  EXPECT_TRUE(b.world.unported_keys.empty());
}

// With digits 0x08 the walking run jumps (phase 5) without moving. With digits 1 Vorga walks 2
// pixels toward byte 25 (1 = right). Leftward, 0x50 becomes 0x4E, while 0x11 becomes 0x0F, at most
// 15, so Vorga turns. Rightward, 0x96 becomes 0x98 and turns, but 0x95 becomes 0x97 and does not.
// A turn flips byte 25 and sets an 8-run pause in byte 28.
TEST(VorgaPhase1, WalksTurnsAndJumpsByTheTimeDigits) {
  struct Case {
    std::uint8_t time_digits, screen_x, right;
    std::uint8_t phase, after_x, timer;
  };
  const Case cases[] = {
      {0x08, 0x50, 0, 5, 0x50, 0},  // jumps instead of walking
      {0x01, 0x50, 0, 4, 0x4E, 0},  {0x01, 0x11, 0, 4, 0x0F, 8},  // turns at 15 or less
      {0x01, 0x96, 1, 4, 0x98, 8},  {0x01, 0x95, 1, 4, 0x97, 0},
  };
  for (const Case& c : cases) {
    BossRoomBench b;
    b.world.frame_inputs.time_digits = c.time_digits;
    b.world.slots[0] = vorga(20, 4);
    ObjectSlot& s = b.world.slots[0];
    s.screen_x = c.screen_x, s.byte(25) = c.right;
    b.run(kPhase1, 0);
    const std::string name = "digits " + std::to_string(c.time_digits) + " x " + std::to_string(c.screen_x);
    EXPECT_EQ(s.phase, c.phase) << name;
    EXPECT_EQ(s.screen_x, c.after_x) << name;
    EXPECT_EQ(s.byte(28), c.timer) << name;
    EXPECT_EQ(s.byte(25), c.timer != 0 ? c.right ^ 1 : c.right) << name;
  }
}

// A 0x02 hit during the 8-run turn pause holds Vorga in phase 1 for exactly 8 runs and keeps the
// walking picture, then returns it to phase 4.
TEST(VorgaPhase1, AStrikeAfterATurnHurtsForTheTurnPause) {
  BossRoomBench b;
  b.world.frame_inputs.time_digits = 1;
  b.world.slots[0] = vorga(20, 4);
  ObjectSlot& s = b.world.slots[0];
  s.screen_x = 0x11, s.sprite = 0x4F;
  b.run(kPhase1, 0);
  ASSERT_EQ(s.byte(28), 8);
  const std::uint8_t walking = s.sprite;
  s.hit = 0x02;
  b.run(kPhase1, 0);
  EXPECT_EQ(s.phase, 1);
  EXPECT_EQ(b.world.boss.room_health, 5);
  EXPECT_EQ(s.sprite, walking);  // no stomp picture
  const int runs = b.run_until(kPhase1, 0, [](const ObjectSlot& o) { return o.phase != 1; });
  EXPECT_EQ(runs, 8);
  EXPECT_EQ(s.phase, 4);

  // On a fresh walker a 0x01 hit instead shows the stomp picture 0x52 and sets an 80-run timer;
  // room health ends at 4 here and at 5 after the 0x02 hit.
  BossRoomBench stomp;
  stomp.world.slots[0] = vorga(20, 4);
  stomp.world.slots[0].hit = 0x01;
  stomp.run(kPhase1, 0);
  EXPECT_EQ(stomp.world.slots[0].sprite, 0x52);
  EXPECT_EQ(stomp.world.slots[0].byte(28), 80);
  EXPECT_EQ(stomp.world.boss.room_health, 4);
}

// Beaten: hurt runs out into the beaten fall, Vorga lies flashing for 0x80 runs, then runs off
// the room to the right.
TEST(VorgaPhase1, BeatenFallsLiesDownAndRunsOff) {
  // Room health 1 makes the 0x02 hit fatal: the first run sets defeat_mode, and the second enters
  // the beaten fall, phase 2 with sprite 99.
  BossRoomBench b;
  b.world.boss.room_health = 1;
  b.world.slots[0] = vorga(20, 4);
  ObjectSlot& s = b.world.slots[0];
  s.screen_y = 0x60;
  s.hit = 0x02;
  b.run(kPhase1, 0);
  EXPECT_EQ(b.world.counts.defeat_mode, 1);
  b.run(kPhase1, 0);
  EXPECT_EQ(s.phase, 2);
  EXPECT_EQ(s.sprite, 99);
  b.run_until(kPhase1, 0, [](const ObjectSlot& o) { return o.phase != 2; });
  EXPECT_EQ(s.phase, 6);
  EXPECT_GT(s.screen_y, 137);
  EXPECT_EQ(b.run_until(kPhase1, 0, [](const ObjectSlot& o) { return o.phase != 6; }), 0x80);
  EXPECT_EQ(s.phase, 8);
  EXPECT_EQ(s.sprite, 0x4C);
  EXPECT_EQ(s.flip_b, 0x20);
  EXPECT_EQ(s.flip_c, 0);
  const int x = s.screen_x;
  // Level time is set away from 0x0205 only to show that the walk-off run overwrites it with
  // 0x0205 and requests the same timer value.
  b.world.frame_inputs.level_time = 0x0234;
  b.run(kPhase1, 0);
  EXPECT_EQ(s.screen_x, x + 2);
  EXPECT_EQ(b.world.frame_inputs.level_time, 0x0205);
  EXPECT_EQ(b.world.requests.timer_request.value, 0x0205);
  EXPECT_TRUE(b.world.unported_keys.empty());
}

// The exit reaching column 192 clears the slot, switches the camera out of the room and leaves
// the one record of the next object.
TEST(VorgaExit, HandsTheBattleOnThroughOneSpawnRecord) {
  // From x 188 the first run only walks to 190. The second clears the slot, sets slot_changed,
  // asks for room 1 (phase 1) or 2 (phase 2) and replaces the records with one record at x 0x07C8
  // or 0x08C8. Phase 2 hands on anim 27 in normal mode and 29 in easy mode; phase 1 always hands
  // on 29.
  struct Case {
    std::uint32_t key;
    std::uint8_t easy;
    std::uint8_t room_value, anim;
    std::uint16_t x;
  };
  const Case cases[] = {{kPhase1, 0, 1, 29, 0x07C8}, {kPhase1, 1, 1, 29, 0x07C8},
                        {kPhase2, 0, 2, 27, 0x08C8}, {kPhase2, 1, 2, 29, 0x08C8}};
  for (const Case& c : cases) {
    BossRoomBench b;
    b.world.setup.easy_mode = c.easy;
    // Anim 27 maps to sprite 0x31 and hit-box record 1, anim 29 to sprite 0x33 and record 2, so
    // each case's record shows which anim was looked up.
    b.tables.anim_to_sprite_b.assign(32, 0);
    b.tables.anim_to_sprite_b[27] = 0x31;
    b.tables.anim_to_sprite_b[29] = 0x33;
    b.tables.hitbox_index_b.assign(0x40, 0);
    b.tables.hitbox_index_b[0x31] = 1;
    b.tables.hitbox_index_b[0x33] = 2;
    b.tables.hitbox_records_b = {{0, 0, 0, 0}, {-16, 0, -8, 8}, {-24, 0, -12, 12}};
    // A start state the exit must reset: five records all marked spawned, a nonzero stream offset
    // and cursor, a valid band and table set 0.
    b.world.records.assign(5, level_docs::SpawnRecord{});
    b.world.spawned.assign(5, 1);
    b.world.scan.stream_off = 1;
    b.world.scan.cursor = 18;
    b.world.band.band_valid = 1;
    b.world.setup.table_set = 0;
    b.world.slots[0] = vorga(20, 8);
    ObjectSlot& s = b.world.slots[0];
    s.screen_x = 188;
    b.run(c.key, 0);
    const std::string name = std::to_string(c.key) + " easy " + std::to_string(c.easy);
    EXPECT_EQ(s.screen_x, 190) << name;
    EXPECT_FALSE(b.world.requests.room_request.present) << name;
    b.run(c.key, 0);
    EXPECT_EQ(s, ObjectSlot{}) << name;
    EXPECT_EQ(b.world.counts.slot_changed, 1) << name;
    EXPECT_EQ(b.world.requests.room_request.take(), std::optional<std::uint8_t>{c.room_value}) << name;
    ASSERT_EQ(b.world.records.size(), 1u) << name;
    const level_docs::SpawnRecord& r = b.world.records[0];
    EXPECT_EQ(r.x, c.x) << name;
    EXPECT_EQ(r.y, 0x00B0) << name;
    EXPECT_EQ(r.anim_index, c.anim) << name;
    EXPECT_EQ(r.mode_flag, 0) << name;
    EXPECT_EQ(r.sprite_id, c.anim == 27 ? 0x31 : 0x33) << name;
    EXPECT_EQ(r.hitbox, (c.anim == 27 ? std::array<std::int8_t, 4>{-16, 0, -8, 8}
                                      : std::array<std::int8_t, 4>{-24, 0, -12, 12}))
        << name;
    EXPECT_EQ(r.raw, (std::array<std::uint8_t, 6>{static_cast<std::uint8_t>(c.x >> 8), 0xC8, 0, 0, 0xB0, c.anim}))
        << name;
    EXPECT_EQ(b.world.spawned, std::vector<std::uint8_t>{0}) << name;
    EXPECT_EQ(b.world.scan.stream_off, 0) << name;
    EXPECT_EQ(b.world.scan.cursor, 0u) << name;
    EXPECT_EQ(b.world.band.band_valid, 0) << name;
    EXPECT_EQ(b.world.setup.table_set, 1) << name;
  }
}

// Every lookup here falls outside its table and must give zeros rather than fail. Anim 29 with
// only 29 sprite entries (indices 0 to 28) gives sprite 0 and a zero box.
TEST(VorgaExit, MissingTableEntriesGiveAZeroSpriteAndHitBox) {
  level_docs::ObjectTables t;
  t.anim_to_sprite_b.assign(29, 5);  // no entry for anim 29
  t.hitbox_index_b.assign(8, 1);
  t.hitbox_records_b = {{1, 2, 3, 4}, {-8, 7, -8, 7}};
  const level_docs::SpawnRecord r = hand_on_record(t, 29, 0x07C8);
  EXPECT_EQ(r.sprite_id, 0);
  EXPECT_EQ(r.hitbox, (std::array<std::int8_t, 4>{}));
  EXPECT_EQ(r.anim_index, 29);

  // With 30 entries anim 29 finds sprite 9, but hitbox_index_b has only 8 entries, so the box
  // stays zero.
  t.anim_to_sprite_b.assign(30, 9);  // sprite 9 has no hit-box index
  EXPECT_EQ(hand_on_record(t, 29, 0x07C8).sprite_id, 9);
  EXPECT_EQ(hand_on_record(t, 29, 0x07C8).hitbox, (std::array<std::int8_t, 4>{}));
  // With index 7 for every sprite, the index points past the two hit-box records and the box is
  // still zero.
  t.hitbox_index_b.assign(10, 7);  // an index past the records
  EXPECT_EQ(hand_on_record(t, 29, 0x07C8).hitbox, (std::array<std::int8_t, 4>{}));
}

// The second phase: a companion drop, the wait for its signal, the intro, then the rise.
TEST(VorgaPhase2, WaitsForTheRoomThenBlinksIntoItsIntro) {
  // The first run drops a companion into slot 2 with anim 0x16 and sprite 0x0E, takes the pending
  // facing 0x20 for it, and waits in phase 7 with byte 28 = 0x20.
  BossRoomBench b;
  b.world.boss.room_count = 1;
  b.world.pending.spawn_facing = 0x20;
  b.world.slots[0] = vorga(23, 0);
  ObjectSlot& s = b.world.slots[0];
  b.run(kPhase2, 0);
  EXPECT_EQ(s.phase, 7);
  EXPECT_EQ(s.byte(28), 0x20);
  EXPECT_EQ(b.world.slots[2].anim, 0x16);
  EXPECT_EQ(b.world.slots[2].sprite, 0x0E);
  EXPECT_EQ(b.world.slots[2].flip_b, 0x20);
  // The byte 28 wait does not count down until room_signal is set. After that it takes exactly
  // 0x20 runs to reach phase 11, and room_signal is cleared.
  b.run(kPhase2, 0, 50);
  EXPECT_EQ(s.byte(28), 0x20);  // no signal yet
  b.world.boss.room_signal = 1;
  b.run(kPhase2, 0, 0x1F);
  EXPECT_EQ(s.phase, 7);
  b.run(kPhase2, 0);
  EXPECT_EQ(s.phase, 11);
  EXPECT_EQ(s.sprite, 0x72);
  EXPECT_EQ(b.world.boss.room_signal, 0);
  b.world.frame_inputs.level_time = 0x0161;
  b.run(kPhase2, 0);
  EXPECT_EQ(b.world.requests.sfx_request_2, 1);
  b.world.frame_inputs.level_time = 0;
  b.run(kPhase2, 0);
  EXPECT_EQ(s.phase, 3);
  EXPECT_EQ(s.sprite, 0x56);
  EXPECT_EQ(s.flags, 0x41);
}

// Exactly 36 runs raise Vorga 80 pixels from 0x8A. A player at or right of Vorga's x 0x90 gives
// phase 5 with flip_b 0x20; a player further left gives phase 4 with no flip.
TEST(VorgaPhase2, RisesEightyPixelsAndFacesThePlayer) {
  for (const std::uint8_t player_x : {0x20, 0x90, 0xC0}) {
    BossRoomBench b;
    b.world.room.player_screen_x = player_x;
    b.world.slots[0] = vorga(23, 3);
    ObjectSlot& s = b.world.slots[0];
    s.screen_y = 0x8A;
    EXPECT_EQ(b.run_until(kPhase2, 0, [](const ObjectSlot& o) { return o.phase != 3; }), 36);
    const bool right = 0x90 <= player_x;
    EXPECT_EQ(s.screen_y, 0x8A - 80);
    EXPECT_EQ(s.phase, right ? 5 : 4) << int(player_x);
    EXPECT_EQ(s.flip_b, right ? 0x20 : 0) << int(player_x);
    EXPECT_EQ(b.world.requests.sfx_request_3, 2);
  }
}

// Phase 4 flies left and phase 5 right, one pixel a run. Frame count 8 makes a sinking run (y + 1)
// unless Vorga dives instead. A dive (phase 10) needs time digits 0 and a player close to the x
// already moved to. The distance is player x minus that x: 17 and 31 dive, -32 does not. The turn
// cases move first and then switch phase.
TEST(VorgaPhase2, FliesTurnsSinksAndDives) {
  struct Case {
    std::uint8_t phase, screen_x, player_x, time_digits, frame_count;
    std::uint8_t after_phase, after_x, after_y;
  };
  const Case cases[] = {
      {4, 0x20, 0x80, 1, 1, 5, 0x1F, 0x40},   // turns at 31 or less
      {5, 0x8F, 0x20, 1, 1, 4, 0x90, 0x40},   // turns at 144 or more
      {4, 0x60, 0xC0, 1, 1, 4, 0x5F, 0x40},   // flies on
      {4, 0x60, 0xC0, 1, 8, 4, 0x5F, 0x41},   // sinks every eighth run
      {4, 0x60, 0x70, 0, 8, 10, 0x5F, 0x40},  // dives at a close player
      {4, 0x60, 0x70, 1, 8, 4, 0x5F, 0x41},   // unless the digits say no
      {4, 0x60, 0x3F, 0, 8, 4, 0x5F, 0x41},   // 0x3F - 0x5F = -32: too far
      {5, 0x60, 0x80, 0, 8, 10, 0x61, 0x40},  // 0x80 - 0x61 = 31: close enough
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    BossRoomBench b;
    b.world.room.player_screen_x = c.player_x;
    b.world.frame_inputs.time_digits = c.time_digits;
    b.world.clock.frame_count = c.frame_count;
    b.world.slots[0] = vorga(23, c.phase);
    ObjectSlot& s = b.world.slots[0];
    s.screen_x = c.screen_x, s.screen_y = 0x40;
    b.run(kPhase2, 0);
    const std::string name = "case " + std::to_string(i);
    EXPECT_EQ(s.phase, c.after_phase) << name;
    EXPECT_EQ(s.screen_x, c.after_x) << name;
    EXPECT_EQ(s.screen_y, c.after_y) << name;
  }
}

// Byte 28 is a wait of 0x20 runs before the dive falls. The landing asks for a shake of 0x38, not
// the 0x34 of the phase 1 landing, and sets a 0x30-run pause before phase 3 rises again.
TEST(VorgaPhase2, DiveLandsWithAShakeThenRisesAgain) {
  BossRoomBench b;
  b.world.slots[0] = vorga(23, 10);
  ObjectSlot& s = b.world.slots[0];
  s.screen_y = 0x40, s.byte(28) = 0x20;
  b.run(kPhase2, 0, 0x20);
  EXPECT_EQ(s.screen_y, 0x40);  // the wait comes first
  b.run_until(kPhase2, 0, [](const ObjectSlot& o) { return o.phase != 10; });
  EXPECT_EQ(s.phase, 9);
  EXPECT_GT(s.screen_y, 137);
  EXPECT_EQ(b.world.requests.shake_request.value, 0x38);
  EXPECT_EQ(b.world.boss.quake_flag, 1);
  EXPECT_EQ(s.byte(28), 0x30);
  b.run_until(kPhase2, 0, [](const ObjectSlot& o) { return o.phase != 9; });
  EXPECT_EQ(s.phase, 3);
  EXPECT_EQ(s.sprite, 0x56);
  EXPECT_TRUE(b.world.unported_keys.empty());
}

// The final phase leaps at a close player: a small player (power 2) draws the long leap, 56
// pixels over R28, which needs 28 profile entries.
TEST(VorgaFinal, LeapLengthFollowsThePlayersSize) {
  // Power 2 picks jump_select 0 and the long leap, 27 rising runs and 56 pixels. Power 3 picks
  // jump_select 1, and power 0 picks 0xFE; both give the short leap of 15 runs and 24 pixels.
  struct Case {
    std::uint8_t power;
    std::uint8_t jump_select;
    int rise_steps, rise;
  };
  for (const Case c : {Case{2, 0, 27, 56}, Case{3, 1, 15, 24}, Case{0, 0xFE, 15, 24}}) {
    BossRoomBench b;
    b.world.snapshot.power = c.power;
    b.world.room.player_screen_x = 0x70;
    b.world.slots[0] = vorga(26, 4);
    ObjectSlot& s = b.world.slots[0];
    s.screen_x = 0x90, s.screen_y = 0x88;
    b.run(kFinal, 0);
    EXPECT_EQ(s.phase, 6) << int(c.power);
    EXPECT_EQ(s.sprite, 0x5B);
    EXPECT_EQ(b.world.boss.jump_select, c.jump_select) << int(c.power);
    // Counts runs while byte 24 stays 0 and keeps the smallest y seen as the top; the 100-run cap
    // ends the loop if byte 24 never changes.
    int top = s.screen_y, steps = 0;
    while (s.byte(24) == 0 && steps < 100) {
      b.run(kFinal, 0);
      top = std::min<int>(top, s.screen_y);
      ++steps;
    }
    EXPECT_EQ(steps, c.rise_steps) << int(c.power);
    EXPECT_EQ(top, 0x88 - c.rise) << int(c.power);
    b.run_until(kFinal, 0, [](const ObjectSlot& o) { return o.phase == 4 || o.phase == 5 || o.phase == 3; });
    EXPECT_EQ(s.sprite, 0x58);
    EXPECT_TRUE(b.world.unported_keys.empty()) << int(c.power);
  }
  // In phase 6 with byte 24 already set, a 27-entry profile makes the run report kFinal instead of
  // moving the slot.
  BossRoomBench b;
  b.tables.boss_picker_profile = test::bench_profile(27);
  b.world.slots[0] = vorga(26, 6);
  b.world.slots[0].byte(24) = 1;
  b.run(kFinal, 0);
  EXPECT_EQ(b.world.unported_keys, std::vector<std::uint32_t>{kFinal});
}

// With no room count and the player far right at 0xF0, phase 3 throws: phase 5 facing right,
// sprite 0x5C, a 0x50-run wait, and a thrown object in slot 1 with anim 0x1B and Vorga's facing.
TEST(VorgaFinal, ThrowsAtThePlayerAndWalks) {
  BossRoomBench b;
  b.world.boss.room_count = 0;
  b.world.room.player_screen_x = 0xF0;
  b.world.slots[0] = vorga(26, 3);
  ObjectSlot& s = b.world.slots[0];
  b.run(kFinal, 0);
  EXPECT_EQ(s.phase, 5);
  EXPECT_EQ(s.flip_b, 0x20);
  EXPECT_EQ(s.sprite, 0x5C);
  EXPECT_EQ(s.byte(28), 0x50);
  EXPECT_EQ(b.world.slots[1].anim, 0x1B);
  EXPECT_EQ(b.world.slots[1].flip_b, 0x20);
  EXPECT_EQ(b.world.requests.sfx_request_3, 8);
  // During the 0x50 runs x stays at 0x90 and the picture returns to 0x58; the run after them walks
  // 2 pixels.
  b.run(kFinal, 0, 0x50);
  EXPECT_EQ(s.sprite, 0x58);
  EXPECT_EQ(s.screen_x, 0x90);
  b.run(kFinal, 0);
  EXPECT_EQ(s.screen_x, 0x92);
  // Thrown object still out (sprite 0x0E): no new throw even when the digits allow it.
  b.world.frame_inputs.time_digits = 4;
  b.run(kFinal, 0);
  EXPECT_EQ(s.phase, 5);
  // Changing slot 1's sprite from 0x0E to 13 lets the digits-4 run start a new throw, back in
  // phase 3.
  b.world.slots[1].sprite = 13;
  b.run(kFinal, 0);
  EXPECT_EQ(s.phase, 3);
}

// Beaten: the fall reports the defeat on every run, the music changes on the floor, then two
// waits (128 and 256 runs), the reward, and Vorga walks off: the room asks for the final walk.
TEST(VorgaFinal, BeatenFallRewardAndTheFinalWalk) {
  // In phase 2 each run reports boss_defeated. On the floor Vorga enters phase 13 and asks for
  // music 0x18, then waits 128 + 256 runs before phase 8.
  BossRoomBench b;
  b.world.boss.room_count = 0;
  b.world.slots[0] = vorga(26, 2);
  ObjectSlot& s = b.world.slots[0];
  s.screen_y = 0x70;
  b.run(kFinal, 0);
  EXPECT_EQ(b.world.requests.boss_defeated, 1);
  b.run_until(kFinal, 0, [](const ObjectSlot& o) { return o.phase != 2; });
  EXPECT_EQ(s.phase, 13);
  EXPECT_EQ(b.world.requests.music_request.value, 0x18);
  EXPECT_EQ(b.run_until(kFinal, 0, [](const ObjectSlot& o) { return o.phase != 13; }), 128 + 256);
  EXPECT_EQ(s.phase, 8);
  EXPECT_EQ(s.sprite, 0x64);
  // Phase 8 lasts 0xFF runs and asks for timer value 0x0305 from level time 0x0300. Phase 9 then
  // spawns the reward into slot 1 with anim 0x1C and sprite 0x6C, and lasts 0x30 runs.
  b.world.frame_inputs.level_time = 0x0300;
  EXPECT_EQ(b.run_until(kFinal, 0, [](const ObjectSlot& o) { return o.phase != 8; }), 0xFF);
  EXPECT_EQ(b.world.requests.timer_request.value, 0x0305);
  EXPECT_EQ(s.phase, 9);
  EXPECT_EQ(s.sprite, 0x63);
  EXPECT_EQ(b.world.slots[1].anim, 0x1C);
  EXPECT_EQ(b.world.slots[1].sprite, 0x6C);
  EXPECT_EQ(b.run_until(kFinal, 0, [](const ObjectSlot& o) { return o.phase != 9; }), 0x30);
  EXPECT_EQ(s.sprite, 0x66);
  EXPECT_FALSE(b.world.requests.room_request.present);
  // The final walk ends with the slot cleared, a request for room 3 and slot_changed set, and
  // room_count reads 1.
  b.run_until(kFinal, 0, [](const ObjectSlot& o) { return o.anim == 0; });
  EXPECT_EQ(s, ObjectSlot{});
  EXPECT_EQ(b.world.requests.room_request.take(), std::optional<std::uint8_t>{3});
  EXPECT_EQ(b.world.counts.slot_changed, 1);
  EXPECT_EQ(b.world.boss.room_count, 1);  // the slot is cleared, not counted out
  EXPECT_TRUE(b.world.unported_keys.empty());
}

// Phases outside each behaviour's handled set (10 and 11 for phase 1, 12 for phase 2, 14 for the
// final) must report the running key and change nothing. So must profiles of 21 or 24 entries,
// shorter than the 40 the room tests use, for the falling phases. All slots use anim 20, so only
// the key picks the behaviour.
TEST(Vorga, UnhandledPhasesAndShortProfilesReportThePhasesKey) {
  struct Case {
    std::uint32_t key;
    std::uint8_t phase;
    std::size_t profile;
  };
  const Case cases[] = {{kPhase1, 10, 40}, {kPhase1, 11, 40}, {kPhase1, 2, 21}, {kPhase1, 3, 24},
                        {kPhase2, 12, 40}, {kPhase2, 10, 21}, {kFinal, 14, 40}, {kFinal, 2, 21}};
  for (const Case& c : cases) {
    BossRoomBench b;
    b.tables.boss_picker_profile = test::bench_profile(c.profile);
    b.world.slots[0] = vorga(20, c.phase);
    ObjectSlot& s = b.world.slots[0];
    // Byte 24 is set to 1 as in the leap test, so falling phases reach their profile lookup on the
    // first run.
    s.byte(24) = 1;
    s.screen_y = 0x40;
    b.run(c.key, 0);
    EXPECT_EQ(b.world.unported_keys, std::vector<std::uint32_t>{c.key}) << std::hex << c.key << " " << int(c.phase);
    EXPECT_EQ(s.screen_y, 0x40);
    EXPECT_EQ(b.world.requests.boss_defeated, 0);
  }
}

}  // namespace
}  // namespace orv2::objects::bosses::vorga
