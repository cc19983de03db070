// The rules every boss shares: health arithmetic of the hit intake, hurt and recovery, the
// countdown that flickers a beaten boss out, and the rise and fall steps.

#include "core/objects/bosses/boss_rules.hpp"

#include <gtest/gtest.h>

#include "core/objects/slot_bytes.hpp"

namespace orv2::objects::bosses {
namespace {

// Builds an empty world, loads the room and sets the shared boss health. Slots sit 32 bytes apart
// from kSlotBase, so slot 2 gives kSlotBase + 64; the hit intake compares this address to decide
// which object's hits change the health.
ObjectWorld room_world(std::uint8_t room, std::uint8_t health, std::size_t slot = 0) {
  ObjectWorld w = ObjectWorld::build({}, 0);
  w.load_room(room);
  w.boss.room_health = health;
  w.run.current_slot = static_cast<std::uint16_t>(kSlotBase + 32 * slot);
  return w;
}

// A stomp is hit bit 0 and costs 2, while a strike is bit 1 and costs 1. With both bits set only
// the stomp counts, so 4 with 0x03 goes to 2. Health is 8-bit: a stomp from 1 wraps to 0xFF and
// still beats the boss, while a strike from 0 wraps to 0xFF and does not. A beaten boss sets
// defeat_mode, boss_defeated and a timer request of 0x0280. A stomp sets boss_stomped and sfx
// 0x13, and a strike sets sfx_2 to 9.
TEST(BossHitIntake, CountsStompsTwoAndStrikesOneAgainstTheRoomHealth) {
  struct Case {
    const char* name;
    std::uint8_t health, hit;
    std::uint8_t health_after;
    bool beaten;
    std::uint8_t sfx, sfx_2;
  };
  const Case cases[] = {
      {"stomp from 6", 6, 0x01, 4, false, 0x13, 0},
      {"stomp from 3", 3, 0x01, 1, false, 0x13, 0},
      {"stomp from 2", 2, 0x01, 0, true, 0x13, 0},
      {"stomp from 1 wraps", 1, 0x01, 0xFF, true, 0x13, 0},
      {"stomp with strike counts 2", 4, 0x03, 2, false, 0x13, 0},
      {"strike from 2", 2, 0x02, 1, false, 0, 9},
      {"strike from 1", 1, 0x02, 0, true, 0, 9},
      {"strike from 0 wraps, not beaten", 0, 0x02, 0xFF, false, 0, 9},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh world, so requests from one case cannot leak into the next.
    ObjectWorld w = room_world(2, c.health);
    ObjectSlot s;
    s.hit = c.hit;
    EXPECT_TRUE(take_room_hit(w, s)) << c.name;
    EXPECT_EQ(w.boss.room_health, c.health_after) << c.name;
    EXPECT_EQ(w.counts.defeat_mode, c.beaten ? 1 : 0) << c.name;
    EXPECT_EQ(w.requests.boss_defeated, c.beaten ? 1 : 0) << c.name;
    EXPECT_EQ(w.requests.timer_request.present, c.beaten ? 1 : 0) << c.name;
    if (c.beaten) {
      EXPECT_EQ(w.requests.timer_request.value, 0x0280) << c.name;
    }
    EXPECT_EQ(w.boss.boss_stomped, c.hit & 1) << c.name;
    EXPECT_EQ(w.requests.sfx_request, c.sfx) << c.name;
    EXPECT_EQ(w.requests.sfx_request_2, c.sfx_2) << c.name;
  }
}

// Health carries between calls on one world: the strike takes 3 to 2 and the stomp takes 2 to 0,
// which is the beating hit.
TEST(BossHitIntake, AStrikeThenAStompBeatsABossWithThreeHealth) {
  ObjectWorld w = room_world(0, 3);
  ObjectSlot s;
  s.hit = 0x02;
  take_room_hit(w, s);
  EXPECT_EQ(w.boss.room_health, 2);
  EXPECT_EQ(w.counts.defeat_mode, 0);
  s.hit = 0x01;
  take_room_hit(w, s);
  EXPECT_EQ(w.boss.room_health, 0);
  EXPECT_EQ(w.counts.defeat_mode, 1);
}

TEST(BossHitIntake, OtherSlotsAndLaterRoomsCountNothingOrSendNoRequests) {
  // Slot 1 is not the head object: its stomp still returns true and sets boss_stomped, but leaves
  // the health and the sound request alone.
  ObjectWorld other = room_world(0, 6, 1);
  ObjectSlot s;
  s.hit = 0x01;
  EXPECT_TRUE(take_room_hit(other, s));
  EXPECT_EQ(other.boss.boss_stomped, 1);
  EXPECT_EQ(other.boss.room_health, 6);
  EXPECT_EQ(other.requests.sfx_request, 0);

  // Slot 8 shares slot 0's low address byte and counts as the head object.
  ObjectWorld eighth = room_world(0, 6, 8);
  // Slot 8 lies 256 bytes past slot 0, so its stomp takes the health from 6 to 4.
  take_room_hit(eighth, s);
  EXPECT_EQ(eighth.boss.room_health, 4);

  // Rooms 6 to 8 still enter defeat_mode on a beating stomp, but send neither the defeated nor the
  // timer request.
  for (std::uint8_t room : {6, 7, 8}) {
    ObjectWorld w = room_world(room, 2);
    take_room_hit(w, s);
    EXPECT_EQ(w.counts.defeat_mode, 1) << int(room);
    EXPECT_EQ(w.requests.boss_defeated, 0) << int(room);
    EXPECT_EQ(w.requests.timer_request.present, 0) << int(room);
  }

  ObjectWorld calm = room_world(0, 6);
  ObjectSlot untouched;
  untouched.hit = 0x08;  // standing on it is no hit
  EXPECT_FALSE(take_room_hit(calm, untouched));
  EXPECT_EQ(calm.counts.slot_changed, 0);
}

// For each kind of hit, enter_hurt sets kPhaseHurt, clears the flags, and shows the given picture
// 0x11 only for a stomp. The loop counts hurt_step runs until the phase changes, capped at 200 so
// that a stuck phase fails instead of hanging: a strike takes 1 run and a stomp takes the default
// 80. Afterwards the sprite, phase and flags are back to their values from before the hit.
TEST(BossHurt, AStrikeRecoversOnTheNextRunAndAStompAfterTheRoomTimer) {
  for (const bool stomp : {false, true}) {
    ObjectWorld w = room_world(0, 6);
    ObjectSlot s;
    s.sprite = 0x21;
    s.phase = 5;
    s.flags = 0x45;
    s.hit = stomp ? 0x01 : 0x02;
    ASSERT_TRUE(take_room_hit(w, s));
    enter_hurt(w, s, 0x11);
    EXPECT_EQ(s.phase, kPhaseHurt);
    EXPECT_EQ(s.flags, 0);
    EXPECT_EQ(s.sprite, stomp ? 0x11 : 0x21);
    int runs = 0;
    while (s.phase == kPhaseHurt && runs < 200) {
      hurt_step(w, s);
      ++runs;
      // frame_count advances each run and wraps at 8 bits.
      w.clock.frame_count = lo8(w.clock.frame_count + 1);
    }
    EXPECT_EQ(runs, stomp ? 80 : 1) << stomp;
    EXPECT_EQ(s.sprite, 0x21) << stomp;
    EXPECT_EQ(s.phase, 5) << stomp;
    EXPECT_EQ(s.flags, 0x45) << stomp;
    EXPECT_EQ(s.flip_c, 0) << stomp;
  }
}

// A beating stomp with a hurt time of 3 ends in kPhaseBeaten showing room_sprite, with a timer of
// 0x20.
TEST(BossHurt, ABeatenBossShowsTheRoomPictureThenFlickersOut) {
  ObjectWorld w = room_world(1, 2);
  ObjectSlot s;
  s.hit = 0x01;
  take_room_hit(w, s);
  enter_hurt(w, s, 0x11, 3);
  for (int i = 0; i < 3; ++i) hurt_step(w, s);
  EXPECT_EQ(s.phase, kPhaseBeaten);
  EXPECT_EQ(s.sprite, w.room.room_sprite);
  EXPECT_EQ(s.byte(kByteTimer), 0x20);

  // The flicker-out: 31 runs flashing every fourth frame, then the beaten fall and music stop.
  int flashes = 0;
  // frame_count runs from 0 to 30, and flip_c changes on 0, 4, ..., 28, which is 8 times.
  // flicker_out keeps returning non-zero and the music stays untouched until the 32nd call.
  for (int i = 0; i < 31; ++i) {
    w.clock.frame_count = static_cast<std::uint8_t>(i);
    const std::uint8_t before = s.flip_c;
    EXPECT_NE(flicker_out(w, s), 0);
    flashes += s.flip_c != before;
  }
  EXPECT_EQ(flashes, 8);
  EXPECT_FALSE(w.requests.music_request.present);
  EXPECT_EQ(flicker_out(w, s), 0);
  EXPECT_EQ(s.anim, 3);
  EXPECT_EQ(s.phase, 0);
  EXPECT_EQ(s.flip_c, 0);
  EXPECT_EQ(w.requests.music_request.take(), std::optional<std::uint8_t>(0xFF));
}

// The object sits in slot 2, so it is not the head. With vivid set, the first countdown step from
// 2 sets bit 3 of flip_c, and the second ends the countdown with anim 3 but no music request.
TEST(RoomCountdown, OnlySlotZeroStopsTheMusicAndTheColourEditionFlashesBitThree) {
  ObjectWorld w = room_world(0, 6, 2);
  w.setup.vivid = 1;
  ObjectSlot s;
  s.byte(kByteTimer) = 2;
  EXPECT_EQ(room_countdown(w, s), 1 | 0x40);
  EXPECT_EQ(s.flip_c, 0x08);
  EXPECT_EQ(room_countdown(w, s), 0x40) << "the slot's low byte keeps the result non-zero";
  EXPECT_EQ(s.anim, 3);
  EXPECT_FALSE(w.requests.music_request.present);
}

// n counts every rise_step call, including the final one that returns true. screen_y starts at 200
// and drops by the sum of the applied entries; for example, selector 0 rises 80 pixels in 36
// calls.
TEST(BossSteps, RiseTablesEndOnTheirSecondToLastIndexAndFallStepsRepeatTheirLast) {
  struct Case {
    std::uint8_t selector;
    std::size_t steps;
    int pixels;
  };
  // Each rise applies entries 0 .. last - 1; the tails of R37 start at 9, 15, 21, 24.
  for (const Case& c : {Case{0, 36, 80}, Case{1, 27, 56}, Case{2, 21, 40}, Case{3, 15, 24}, Case{4, 12, 16}}) {
    ObjectSlot s;
    s.screen_y = 200;
    const auto table = rise_table(c.selector);
    std::size_t n = 1;
    while (!rise_step(s, table)) ++n;
    EXPECT_EQ(n, c.steps) << int(c.selector);
    EXPECT_EQ(200 - s.screen_y, c.pixels) << int(c.selector);
    EXPECT_TRUE(rise_step(s, table)) << "a rise started at its last index ends at once";
  }

  // A profile of 1, 2, 3, 4: the first three calls apply 1, 2 and 3, and the remaining three
  // repeat the last entry, so y = 18 and the step byte stays 3. A three-entry profile at index 3
  // then fails, records key 0x1234 and leaves y unchanged.
  ObjectWorld w = room_world(0, 6);
  const std::vector<std::uint8_t> profile = {1, 2, 3, 4};
  ObjectSlot s;
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(fall_step(w, s, profile, 4, 3, 0x1234));
  EXPECT_EQ(s.screen_y, 1 + 2 + 3 + 4 * 3);
  EXPECT_EQ(s.byte(kByteStep), 3);
  EXPECT_FALSE(fall_step(w, s, std::span(profile).first(3), 4, 3, 0x1234));
  EXPECT_EQ(w.unported_keys, std::vector<std::uint32_t>{0x1234});
  EXPECT_EQ(s.screen_y, 1 + 2 + 3 + 4 * 3) << "a short profile moves nothing";
}

}  // namespace
}  // namespace orv2::objects::bosses
