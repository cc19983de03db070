// The floating boss and its homing shots (room 3) under the room pass: the swing, alternate
// fire only into idle slots and only when the divider allows, the shots' drop and homing, the
// reward, and the stomp time.

#include "core/objects/bosses/floating.hpp"

#include <gtest/gtest.h>

#include "core/objects/bosses/boss_rules.hpp"
#include "core/objects/slot_bytes.hpp"
#include "tests/support/boss_room.hpp"

namespace orv2::objects::bosses {
namespace {

using test::BossRoom;
using test::phase_is;

// Handler keys by anim index. The boss and shot keys are also what unported_keys reports.
constexpr std::uint32_t kInert = 0x9322;
constexpr std::uint32_t kFloating = 0x9EF4;
constexpr std::uint32_t kHoming = 0xA029;

// Room 3: the boss (anim 14) and its shots in slots 1 and 2 (anim 15).
BossRoom floating_room() {
  // Sixteen entries cover the boss at 14 and the shots at 15.
  std::vector<std::uint32_t> handlers(16, kInert);
  handlers[14] = kFloating;
  handlers[15] = kHoming;
  return BossRoom(3, handlers);
}

// A divider of 1 has non-zero low bits, so the top of the rise fires. The first rise of 32 pixels
// takes 16 runs. The full rise climbs another 32 pixels on even frames only and fires slot 1 from
// the boss's column. The sink back to phase 4 moves 16 pixels across and returns y to y0 - 32.
TEST(FloatingBoss, SwingsUpFiresAtTheTopAndSinksSixteenPixelsAcross) {
  BossRoom r = floating_room();
  r.world.frame_inputs.divider = 1;
  r.step();
  ASSERT_EQ(r.slot(0).phase, 3);
  const std::uint8_t x0 = r.slot(0).screen_x, y0 = r.slot(0).screen_y;
  EXPECT_EQ(r.step_until(phase_is(0, 4)), 16);
  EXPECT_EQ(r.slot(0).screen_y, y0 - 32);
  EXPECT_EQ(r.slot(0).flip_a, 0) << "in front of the scenery from now on";
  EXPECT_EQ(r.world.requests.sfx_request_2, 7);
  const int rise = r.step_until(phase_is(0, 5));
  EXPECT_GE(rise, 63);
  EXPECT_LE(rise, 64);
  EXPECT_EQ(r.slot(0).screen_y, y0 - 64);
  EXPECT_EQ(r.slot(0).sprite, 0x2F);
  EXPECT_EQ(r.world.boss.room_alternate, 1);
  EXPECT_EQ(r.slot(1).sprite, 0x31) << "slot 1 fired first";
  EXPECT_EQ(r.slot(1).screen_x, x0);
  EXPECT_EQ(r.slot(2).sprite, kHiddenSprite);

  const std::uint8_t top_x = r.slot(0).screen_x;
  r.step_until(phase_is(0, 4));
  EXPECT_EQ(r.slot(0).screen_x, top_x + 16);
  EXPECT_EQ(r.slot(0).screen_y, y0 - 32);
  EXPECT_TRUE(r.world.unported_keys.empty());
}

TEST(FloatingBoss, FiresOnlyWhenTheDividerAllowsAndTheChosenSlotIsIdle) {
  struct Case {
    const char* name;
    std::uint8_t divider, alternate;
    std::uint8_t busy_slot;  // 0 none
    int fired_slot;          // 0 none
  };
  // A divider of 4 has its low two bits clear, so nothing fires; 1 and 3 allow firing into the
  // slot room_alternate picks. A busy slot (phase 1) blocks firing, and the phase still becomes 5
  // in every case.
  for (const Case& c : {Case{"divider 0", 4, 0, 0, 0}, Case{"slot 1", 1, 0, 0, 1}, Case{"slot 2", 3, 1, 0, 2},
                        Case{"slot 1 busy", 1, 0, 1, 0}, Case{"slot 2 busy", 1, 1, 2, 0}}) {
    BossRoom r = floating_room();
    ObjectSlot& boss = r.slot(0);
    boss.phase = 4;
    // Byte 24 at 1 means a single rise step finishes the rise.
    boss.byte(24) = 1;
    boss.byte(25) = 32;
    r.world.frame_inputs.divider = c.divider;
    r.world.boss.room_alternate = c.alternate;
    if (c.busy_slot) r.slot(c.busy_slot).phase = 1;
    r.world.clock.frame_count = 1;  // the next frame is even: the rise step runs
    r.step();
    EXPECT_EQ(r.slot(0).phase, 5) << c.name;
    EXPECT_EQ(r.slot(0).sprite, c.fired_slot ? 0x2F : 0x2C) << c.name;
    for (std::size_t s = 1; s <= 2; ++s) {
      EXPECT_EQ(r.slot(s).sprite == 0x31, static_cast<int>(s) == c.fired_slot) << c.name << " slot " << s;
    }
    EXPECT_EQ(r.world.boss.room_alternate, c.fired_slot ? c.alternate ^ 1 : c.alternate) << c.name;
  }
}

TEST(FloatingBoss, TurnsAtTheEdgesWithoutMovingAndAStompLasts104Runs) {
  BossRoom r = floating_room();
  ObjectSlot& boss = r.slot(0);
  boss.phase = 5;
  boss.screen_x = 160;
  boss.screen_y = 80;
  boss.byte(24) = 20;
  // A frame_count of 3 makes the stepped frame a multiple of four, so the edge check runs; at x =
  // 160 sinking right, the boss turns to phase 7 without moving.
  r.world.clock.frame_count = 3;
  r.step();
  EXPECT_EQ(r.slot(0).phase, 7);
  EXPECT_EQ(r.slot(0).flip_b, 0x20);
  EXPECT_EQ(r.slot(0).screen_x, 160);
  EXPECT_EQ(r.slot(0).screen_y, 80);

  BossRoom hurt = floating_room();
  // A stomp during a rise shows 0x30 for 104 runs, then the rise resumes.
  hurt.slot(0).phase = 4;
  hurt.slot(0).hit = 0x01;
  hurt.step();
  EXPECT_EQ(hurt.slot(0).sprite, 0x30);
  EXPECT_EQ(hurt.step_until(phase_is(0, 4)), 104);
}

TEST(HomingShot, DropsThenHomesOnThePlayersHeightAndIdlesOutOfThePicture) {
  struct Case {
    std::uint8_t player_x, player_y;
    std::uint8_t phase, facing;
    int dy;  // per run while homing
  };
  // Cases: the player left and above; right and below; and right at exactly the drop-end height of
  // 104.
  for (const Case& c : {Case{20, 40, 1, 0x00, -1}, Case{150, 140, 2, 0x20, +1}, Case{150, 104, 2, 0x20, +1}}) {
    BossRoom r = floating_room();
    // Moving the boss to anim 4 keeps it from firing or moving during the test.
    r.slot(0).anim = 4;  // the boss stands aside
    r.player_screen(c.player_x, c.player_y);
    ObjectSlot& shot = r.slot(1);
    // A visible shot sprite makes the next step start the drop, which takes 15 runs and falls 24
    // pixels.
    shot.sprite = 0x31;
    shot.screen_x = 80;
    shot.screen_y = 80;
    r.step();
    ASSERT_EQ(r.slot(1).phase, 3);
    EXPECT_EQ(r.step_until([](const ObjectWorld& w) { return w.slots[1].phase != 3; }), 15);
    EXPECT_EQ(r.slot(1).screen_y, 80 + 24) << "the first 15 drop steps";
    EXPECT_EQ(r.slot(1).phase, c.phase);
    EXPECT_EQ(r.slot(1).flip_b, c.facing);
    EXPECT_EQ(r.slot(1).sprite & 0xFE, 0x32);
    r.step();
    EXPECT_EQ(r.slot(1).screen_x, c.phase == 1 ? 79 : 81);
    EXPECT_EQ(r.slot(1).screen_y, 104 + c.dy) << "at equal height it moves down";
    // The cap of 300 runs bounds the flight; the left shot wraps to 255, while the right one stops
    // at 184.
    r.step_until(phase_is(1, 0), 300);
    EXPECT_EQ(r.slot(1).sprite, kHiddenSprite);
    EXPECT_EQ(r.slot(1).screen_x, c.phase == 1 ? 255 : 184);
  }
}

TEST(HomingShot, AHitStopsItsRunAndTheClearedRoomTurnsSlotTwoIntoTheReward) {
  // A strike on shot 1: it is not the head slot, so the health stays 6, and the hit ends its run,
  // so it does not move.
  BossRoom r = floating_room();
  r.slot(0).anim = 4;
  r.slot(1).phase = 1;
  r.slot(1).screen_x = 60;
  r.slot(1).hit = 0x02;
  r.step();
  EXPECT_EQ(r.slot(1).screen_x, 60);
  EXPECT_EQ(r.world.boss.room_health, 6);
  EXPECT_EQ(r.world.room_draw_words.size(), 2u) << "not drawn on its hit frame";

  // Once the room is cleared, slot 1 stays unchanged and slot 2, at low byte 0x40, becomes the
  // reward at row 112.
  r.world.counts.defeat_mode = kRoomCleared;
  r.slot(1).hit = 0x01;
  r.step();
  EXPECT_EQ(r.slot(1).anim, 15) << "slot 1 stays as it is";
  EXPECT_EQ(r.slot(1).screen_x, 60);
  EXPECT_EQ(r.slot(2).anim, 4);
  EXPECT_EQ(r.slot(2).screen_x, 88);
  EXPECT_EQ(r.slot(2).screen_y, 112);
  EXPECT_EQ(r.slot(2).sprite, 9);
}

TEST(FloatingRoom, UnknownPhasesReportTheirKeys) {
  // Boss phase 8 and shot phases 4 and 9 are outside each handler's switch, so each reports its
  // own key once.
  for (const auto& [slot, phase, key] : {std::tuple<std::size_t, std::uint8_t, std::uint32_t>{0, 8, kFloating},
                                         {1, 4, kHoming}, {2, 9, kHoming}}) {
    BossRoom r = floating_room();
    r.slot(slot).phase = phase;
    r.step();
    EXPECT_EQ(r.world.unported_keys, std::vector<std::uint32_t>{key}) << slot;
  }
  BossRoom past = floating_room();
  // Drop index 16 is past the last drop step of 15.
  past.slot(1).phase = 3;
  past.slot(1).byte(kByteStep) = 16;
  past.step();
  EXPECT_EQ(past.world.unported_keys, std::vector<std::uint32_t>{kHoming});
}

}  // namespace
}  // namespace orv2::objects::bosses
