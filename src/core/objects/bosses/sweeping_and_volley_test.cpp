// The sweeping boss (room 0) and the volley boss with its two shots (room 4) under the room
// pass: their charges and swoops by table steps, the enraged return, volleys only into idle
// shot slots, hurt and stomp timing, and short tables.

#include "core/objects/bosses/sweeping_and_volley.hpp"

#include <gtest/gtest.h>

#include "core/objects/bosses/boss_rules.hpp"
#include "core/objects/slot_bytes.hpp"
#include "tests/support/boss_room.hpp"

namespace orv2::objects::bosses {
namespace {

using test::BossRoom;
using test::phase_is;

// These are handler keys. A short table, or a phase the handler does not know, is reported as its
// key in unported_keys.
constexpr std::uint32_t kInert = 0x9322;
constexpr std::uint32_t kSweeping = 0x93A7;
constexpr std::uint32_t kVolley = 0xA0B9;
constexpr std::uint32_t kShot = 0xA27E;

// Room 0: the boss (anim 1) and an object that stands still (anim 2).
BossRoom sweeping_room() {
  return BossRoom(0, {kInert, kSweeping, kInert, 0x9323});
}

// Room 4: the boss (anim 16) and its shots in slots 1 and 2 (anims 17, 18).
BossRoom volley_room() {
  // Every anim not named below runs the inert handler. That includes anim 4, which the shot test
  // uses to park the boss.
  std::vector<std::uint32_t> handlers(19, kInert);
  handlers[16] = kVolley;
  handlers[17] = handlers[18] = kShot;
  return BossRoom(4, handlers);
}

// Walks a full cycle with the fixture's tables: 12 drop steps, 104 steps out, the 80-run pause
// whose last run also steps, and 103 more steps back. It then does the same to the left and ends
// where the first charge began.
TEST(SweepingBoss, DropsInThenChargesOutAndBackRightAndLeftInTurn) {
  BossRoom r = sweeping_room();
  r.world.frame_inputs.level_time = 1;
  r.steps(5);
  EXPECT_EQ(r.slot(0).phase, 0);
  r.world.frame_inputs.level_time = 0;
  r.step();
  ASSERT_EQ(r.slot(0).phase, 3);
  const std::uint8_t x0 = r.slot(0).screen_x, y0 = r.slot(0).screen_y;
  // Phase 3 was set on the run where level_time reached 0, and the drop itself takes the next 12
  // runs.
  EXPECT_EQ(r.step_until(phase_is(0, 4)), 12);
  EXPECT_EQ(r.slot(0).screen_y, y0 + 36) << "the fixture profile's first 12 steps";
  EXPECT_EQ(r.world.requests.sfx_request_3, 2);
  const std::uint8_t y1 = r.slot(0).screen_y;

  // Indices 1 to 104 move x by 104, and the 93 steps from index 12 on climb 93 pixels.
  EXPECT_EQ(r.step_until(phase_is(0, 5)), 104);
  EXPECT_EQ(r.slot(0).screen_x, x0 + 104);
  EXPECT_EQ(r.slot(0).screen_y, y1 - 93);
  // The pause: 80 runs, the last of which also takes the first step back.
  r.steps(79);
  EXPECT_EQ(r.slot(0).screen_x, x0 + 104);
  r.step();
  EXPECT_EQ(r.slot(0).screen_x, x0 + 103);
  EXPECT_EQ(r.world.requests.sfx_request_2, 8);
  // The boss returns to x0 and y1 exactly, shows the charge picture and now faces right.
  EXPECT_EQ(r.step_until(phase_is(0, 6)), 103);
  EXPECT_EQ(r.slot(0).screen_x, x0);
  EXPECT_EQ(r.slot(0).screen_y, y1);
  EXPECT_EQ(r.slot(0).sprite, 2);
  EXPECT_EQ(r.slot(0).flip_b, 0x20);

  r.step_until(phase_is(0, 7));
  EXPECT_EQ(r.slot(0).screen_x, lo8(x0 - 104)) << "the byte wraps past the left edge";
  r.step_until(phase_is(0, 4));
  EXPECT_EQ(r.slot(0).screen_x, x0);
  EXPECT_EQ(r.slot(0).screen_y, y1);
  // The facing bit has flipped twice, so it is back at 0.
  EXPECT_EQ(r.slot(0).flip_b, 0);
  EXPECT_TRUE(r.world.unported_keys.empty());
}

// Health 2 parks the index at 92. The return covers 92 steps and sinks on each one, so it ends 12
// pixels right of its start (20 + 104 - 92) and 1 pixel higher (150 - 93 + 92).
TEST(SweepingBoss, LowHealthEnragesItAtTheEndOfItsChargeAndItSinksOnEveryReturnStep) {
  BossRoom r = sweeping_room();
  ObjectSlot& boss = r.slot(0);
  boss.phase = 4;
  boss.byte(kByteStep) = 1;
  boss.screen_x = 20;
  boss.screen_y = 150;
  r.world.boss.room_health = 2;
  r.step_until(phase_is(0, 5));
  EXPECT_EQ(r.world.boss.room_enraged, 1);
  EXPECT_EQ(r.slot(0).byte(kByteStep), 92);
  r.step_until(phase_is(0, 6));
  EXPECT_EQ(r.slot(0).screen_x, 20 + 104 - 92);
  EXPECT_EQ(r.slot(0).screen_y, 150 - 93 + 92);

  // Health 3 is above the limit, so the index stays at 104 and room_enraged stays 0.
  BossRoom healthy = sweeping_room();
  healthy.slot(0).phase = 4;
  healthy.slot(0).byte(kByteStep) = 1;
  healthy.world.boss.room_health = 3;
  healthy.step_until(phase_is(0, 5));
  EXPECT_EQ(healthy.world.boss.room_enraged, 0);
  EXPECT_EQ(healthy.slot(0).byte(kByteStep), 104);
}

// Hit 0x01 shows picture 0 and takes 80 blink runs plus 16 runs on picture 4. Hit 0x02 keeps
// picture 3 and takes only the 16 runs. In both cases recovery restores the picture, the flags,
// flip_c and the step index.
TEST(SweepingBoss, HurtBlinksOutItsTimerThenShowsPictureFourForSixteenRuns) {
  struct Case {
    std::uint8_t hit;
    int runs;  // hurt runs until the boss is back in its phase
  };
  for (const Case& c : {Case{0x02, 16}, Case{0x01, 80 + 16}}) {
    BossRoom r = sweeping_room();
    r.slot(0).phase = 6;
    r.slot(0).sprite = 3;
    r.slot(0).flags = 0x45;
    r.slot(0).byte(kByteStep) = 40;
    r.slot(0).hit = c.hit;
    r.step();
    EXPECT_EQ(r.slot(0).phase, 1);
    EXPECT_EQ(r.slot(0).sprite, c.hit == 1 ? 0 : 3);
    EXPECT_EQ(r.step_until(phase_is(0, 6)), c.runs) << int(c.hit);
    EXPECT_EQ(r.slot(0).sprite, 3);
    EXPECT_EQ(r.slot(0).flags, 0x45);
    EXPECT_EQ(r.slot(0).flip_c, 0);
    EXPECT_EQ(r.slot(0).byte(kByteStep), 40) << "the charge goes on where it was";
  }
}

// room_pattern drops once per volley. The timer of 1 fires the first volley on run 1, then every
// 96 runs. After the fourth volley the boss starts its swoop from index 92.
TEST(VolleyBoss, ItsFirstHoverFiresFourVolleysNinetySixRunsApartThenItSwoops) {
  BossRoom r = volley_room();
  r.world.frame_inputs.level_time = 0;
  r.step();
  ASSERT_EQ(r.slot(0).phase, 3);
  std::vector<int> volleys;
  for (int run = 1; run < 400 && r.slot(0).phase == 3; ++run) {
    const std::uint8_t before = r.world.boss.room_pattern;
    r.step();
    if (r.world.boss.room_pattern != before) volleys.push_back(run);
  }
  EXPECT_EQ(volleys, (std::vector<int>{1, 97, 193, 289}));
  EXPECT_EQ(r.slot(0).phase, 4);
  EXPECT_EQ(r.slot(0).byte(kByteStep), 92);
  EXPECT_TRUE(r.world.unported_keys.empty());
}

// The boss hovers right at x 140, so a fresh upper shot starts at 132 and a lower one at 140. The
// >= 129 and >= 137 checks allow for one 3-pixel step in the same pass. A busy shot at x 60 fails
// them.
TEST(VolleyBoss, AVolleyLaunchesOnlyTheIdleShotSlots) {
  struct Case {
    std::uint8_t busy;  // the shot slot still flying, 0 none
    bool upper, lower;  // launched
  };
  for (const Case& c : {Case{0, true, true}, Case{1, false, true}, Case{2, true, false}}) {
    BossRoom r = volley_room();
    ObjectSlot& boss = r.slot(0);
    boss.phase = 3;
    boss.flags = 0x45;
    boss.byte(kByteTimer) = 1;
    boss.screen_x = 140;
    boss.screen_y = 48;
    r.world.boss.room_pattern = 2;
    if (c.busy != 0) {
      r.slot(c.busy).phase = 1;
      r.slot(c.busy).sprite = 0x3B;
      r.slot(c.busy).screen_x = 60;
    }
    r.step();
    const ObjectSlot& upper = r.slot(1);
    const ObjectSlot& lower = r.slot(2);
    EXPECT_EQ(upper.sprite == 0x3B && upper.screen_x >= 129, c.upper) << int(c.busy);
    EXPECT_EQ(lower.sprite == 0x3C && lower.screen_x >= 137, c.lower) << int(c.busy);
    if (c.upper) {
      // The shot slots run after the boss in the same pass, so a launched shot has already left
      // its idle phase.
      EXPECT_EQ(upper.phase, 1) << "the shot starts in the same frame";
      EXPECT_EQ(upper.screen_y, boss.screen_y);
    }
    if (c.lower) {
      EXPECT_EQ(lower.screen_y, boss.screen_y + 16);
    }
  }
}

// Facing right from x 150, the shot needs 12 steps of 3 to reach 184 or more (150 + 36 = 186).
// Whether the frames start odd or even decides between 23 and 24 runs.
TEST(VolleyShot, FliesThreePixelsEverySecondFrameAndIdlesOutOfThePicture) {
  BossRoom r = volley_room();
  // Anim 4 runs the inert handler, so no volley touches the shot slots.
  r.slot(0).anim = 4;  // the boss stands aside
  ObjectSlot& shot = r.slot(1);
  shot.sprite = 0x3B;
  shot.flip_b = 0x20;
  shot.screen_x = 150;
  r.step();
  EXPECT_EQ(r.slot(1).phase, 2);
  EXPECT_EQ(r.world.requests.sfx_request_3, 9);
  const int runs = r.step_until(phase_is(1, 0));
  EXPECT_GE(runs, 23) << "12 steps of 3 on every second frame";
  EXPECT_LE(runs, 24);
  EXPECT_EQ(r.slot(1).screen_x, 186);
  EXPECT_EQ(r.slot(1).sprite, kHiddenSprite);
  // A hidden shot stays idle, because the idle phase waits for a picture other than the hidden
  // one.
  r.steps(4);
  EXPECT_EQ(r.slot(1).phase, 0) << "idle until the boss gives it a picture";
}

// With room_pattern 0, the first hover run starts the swoop. 92 steps down and 92 steps up bring
// the boss to the left hover spot. A divider whose low two bits are 0 gives no volleys, so the
// next run swoops on to phase 7.
TEST(VolleyBoss, SwoopsToTheOtherSideAndADividerOfZeroSwoopsOnAtOnce) {
  BossRoom r = volley_room();
  ObjectSlot& boss = r.slot(0);
  boss.phase = 3;
  boss.screen_x = 144;
  boss.screen_y = 48;
  r.world.boss.room_pattern = 0;
  r.world.frame_inputs.divider = 0x24;  // & 3 = 0: no volleys on the other side
  r.step();
  ASSERT_EQ(r.slot(0).phase, 4);
  EXPECT_EQ(r.step_until(phase_is(0, 5)), 92);
  EXPECT_EQ(r.slot(0).screen_x, 144 - 92);
  // Each down step sinks 1 pixel and, with the fixture's entries, moves 1 pixel left.
  EXPECT_EQ(r.slot(0).screen_y, 48 + 92);
  EXPECT_EQ(r.slot(0).flip_b, 0x20);
  EXPECT_EQ(r.step_until(phase_is(0, 6)), 92);
  EXPECT_EQ(r.slot(0).screen_x, 32);
  EXPECT_EQ(r.slot(0).screen_y, 48);
  // The hover timer is reloaded with the 80 runs that lead to the first volley on this side.
  EXPECT_EQ(r.slot(0).byte(kByteTimer), 80);
  r.step();
  EXPECT_EQ(r.slot(0).phase, 7);
}

// The stomp picture holds for one run in phase 9. The next run enters hurt and asks for sound 5.
// The fixture's room timer then gives 80 runs before the boss hovers again with picture 52 and its
// flags back.
TEST(VolleyBoss, AStompShowsItsPictureForOneRunThenFlashesForTheRoomTimer) {
  BossRoom r = volley_room();
  ObjectSlot& boss = r.slot(0);
  boss.phase = 3;
  boss.sprite = 52;
  boss.flags = 0x45;
  boss.hit = 0x01;
  r.step();
  EXPECT_EQ(r.slot(0).phase, 9);
  EXPECT_EQ(r.slot(0).sprite, 0x35);
  r.step();
  EXPECT_EQ(r.slot(0).phase, 1);
  EXPECT_EQ(r.world.requests.sfx_request_2, 5);
  EXPECT_EQ(r.step_until(phase_is(0, 3)), 80);
  EXPECT_EQ(r.slot(0).sprite, 52);
  EXPECT_EQ(r.slot(0).flags, 0x45);
}

// On every fourth frame the picture cycles from 54 to 57 and back. After that, flicker_out moves
// the slot to anim 3 within 16 more runs and sets the music request the test checks.
TEST(VolleyBoss, BeatenItCyclesFourPicturesWhileFlickeringOut) {
  BossRoom r = volley_room();
  ObjectSlot& boss = r.slot(0);
  boss.phase = 2;
  boss.sprite = 54;
  boss.byte(kByteTimer) = 0x20;
  std::vector<std::uint8_t> pictures;
  for (int i = 0; i < 16; ++i) {
    r.step();
    if (pictures.empty() || pictures.back() != r.slot(0).sprite) pictures.push_back(r.slot(0).sprite);
  }
  EXPECT_EQ(pictures, (std::vector<std::uint8_t>{54, 55, 56, 57, 54}));
  EXPECT_EQ(r.step_until([](const ObjectWorld& w) { return w.slots[0].anim == 3; }), 16);
  EXPECT_EQ(r.world.requests.music_request.value, 0xFF);
}

// Each case breaks one thing: an unknown phase (8 for the sweeping boss, 10 for the volley boss, 3
// for a shot), a 12-entry picker under the drop's 13, a 104-entry sweep under a charge's 105, a
// return from index 104 in that same sweep, a hover index of 13, or a 92-entry sweep under the
// swoop's 93.
TEST(SweepingAndVolley, UnknownPhasesAndShortTablesReportTheirKeys) {
  struct Case {
    bool volley;
    std::size_t slot;
    std::uint8_t phase, step;
    std::size_t picker, sweep;  // table lengths
    std::uint32_t key;
  };
  const Case cases[] = {
      {false, 0, 8, 0, 32, 105, kSweeping},  {false, 0, 3, 0, 12, 105, kSweeping},
      {false, 0, 4, 1, 32, 104, kSweeping},  {false, 0, 5, 104, 32, 104, kSweeping},
      {true, 0, 10, 0, 32, 105, kVolley},    {true, 0, 3, 13, 32, 105, kVolley},
      {true, 0, 4, 92, 32, 92, kVolley},     {true, 1, 3, 0, 32, 105, kShot},
  };
  for (const Case& c : cases) {
    BossRoom r = c.volley ? volley_room() : sweeping_room();
    r.tables.boss_picker_profile.resize(c.picker);
    r.tables.boss_sweep_profile.resize(c.sweep);
    // room_pattern 2 keeps the hover case bobbing instead of swooping, so it reaches the index
    // check.
    r.world.boss.room_pattern = 2;
    ObjectSlot& s = r.slot(c.slot);
    s.phase = c.phase;
    s.byte(kByteStep) = c.step;
    s.screen_x = 100;
    s.screen_y = 100;
    r.step();
    EXPECT_EQ(r.world.unported_keys, std::vector<std::uint32_t>{c.key}) << std::hex << c.key << " phase " << int(c.phase);
    // Each case reports its key exactly once and leaves x at 100.
    EXPECT_EQ(r.slot(c.slot).screen_x, 100) << std::hex << c.key << " phase " << int(c.phase);
  }
}

}  // namespace
}  // namespace orv2::objects::bosses
