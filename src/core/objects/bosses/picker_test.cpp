// The picker under the room pass: its full cycle, the grab distance across the byte wrap, the
// reset signal and a short profile.

#include "core/objects/bosses/picker.hpp"

#include <gtest/gtest.h>

#include "core/objects/bosses/boss_rules.hpp"
#include "core/objects/slot_bytes.hpp"
#include "tests/support/boss_room.hpp"

namespace orv2::objects::bosses {
namespace {

using test::BossRoom;

// Behaviour keys for the room's slot entries; run.key for the picker equals kPicker, which is what
// unported_keys records.
constexpr std::uint32_t kInert = 0x9322;
constexpr std::uint32_t kPicker = 0xA2BE;

// Room 0 with its further object (slot 1) replaced by a resting picker at (x, 16).
BossRoom picker_room(std::uint8_t x, std::uint8_t facing = 0) {
  BossRoom r(0, {kInert, kInert, kPicker});
  ObjectSlot& p = r.slot(1);
  // Clears whatever the room put in slot 1 before the picker's fields are set.
  p = ObjectSlot{};
  p.anim = 2;
  // The hidden sprite keeps the picker in phase 0 until the test changes it.
  p.sprite = kHiddenSprite;
  p.screen_x = x;
  p.screen_y = 16;
  p.flip_b = facing;
  return r;
}

TEST(Picker, DropsWalksToThePlayerGrabsLiftsAndLetsGoThenRests) {
  BossRoom r = picker_room(150);
  r.player_screen(60, 140);
  r.steps(3);
  EXPECT_EQ(r.slot(1).phase, 0) << "rests while its picture is the resting one";
  EXPECT_EQ(r.slot(1).screen_y, 16);
  r.slot(1).sprite = 58;  // another room behaviour wakes it

  r.step();
  EXPECT_EQ(r.slot(1).phase, 3);
  EXPECT_EQ(r.slot(1).flags, 0x40);
  // step_until returns the number of steps taken; the drop from 16 to 128 or more needs more than
  // 20 of them.
  const int drop = r.step_until([](const ObjectWorld& w) { return w.slots[1].phase != 3; });
  EXPECT_GE(r.slot(1).screen_y, 128);
  EXPECT_LT(r.slot(1).screen_y - 4, 128) << "stops on the first step past 127";
  EXPECT_GT(drop, 20);
  // Facing 0 gives the left walk, towards the player at 60.
  EXPECT_EQ(r.slot(1).phase, 1) << "faces left";

  r.step_until([](const ObjectWorld& w) { return w.slots[1].phase != 1; });
  EXPECT_EQ(r.slot(1).phase, 4);
  // Coming from the right, it stops at most 15 pixels right of the player, on a multiple of 3 from
  // 150.
  EXPECT_LE(r.slot(1).screen_x - 60, 15);
  EXPECT_EQ((150 - r.slot(1).screen_x) % 3, 0);

  const std::uint8_t lift_from = r.slot(1).screen_y;
  r.step_until([](const ObjectWorld& w) { return w.slots[1].phase != 4; });
  EXPECT_EQ(r.slot(1).phase, 5);
  // 62 because the grab increments the sprite after switching to lift at 61.
  EXPECT_EQ(r.slot(1).sprite, 62);
  r.step_until([](const ObjectWorld& w) { return w.slots[1].phase != 5; });
  EXPECT_EQ(r.slot(1).phase, 6);
  // Twenty-four lift steps of 2 pixels each.
  EXPECT_EQ(lift_from - r.slot(1).screen_y, 48);
  EXPECT_EQ(r.world.requests.sfx_request_2, 13);

  const int let_go = r.step_until([](const ObjectWorld& w) { return w.slots[1].phase != 6; });
  EXPECT_EQ(r.slot(1).phase, 0);
  EXPECT_EQ(r.slot(1).sprite, kHiddenSprite);
  EXPECT_EQ(r.slot(1).flags, 0);
  // The six timer counts each need a quarter frame, so the let-go takes at least 24 steps.
  EXPECT_GE(let_go, 4 * 6);
  EXPECT_TRUE(r.world.unported_keys.empty());
}

TEST(Picker, StopsWithinFifteenPixelsOfThePlayerAcrossTheByteWrap) {
  struct Case {
    std::uint8_t start, player, facing;
    std::uint8_t stop;
  };
  // Walking right from 230 by 3 towards a player at 4 (260 mod 256): 245 is within 15.
  for (const Case& c : {Case{230, 4, 0x20, 245}, Case{20, 250, 0, 8}, Case{100, 80, 0, 94}}) {
    BossRoom r = picker_room(c.start, c.facing);
    r.player_screen(c.player, 140);
    // Starts straight in a walk phase past the drop, with y already beyond 127.
    r.slot(1).phase = c.facing ? 2 : 1;
    r.slot(1).screen_y = 130;
    // The cap of 400 steps bounds a walk that could otherwise go round the byte.
    r.step_until([](const ObjectWorld& w) { return w.slots[1].phase == 4; }, 400);
    EXPECT_EQ(r.slot(1).screen_x, c.stop) << int(c.start);
  }
}

TEST(Picker, TheRoomsClearedSignalMakesItTheReward) {
  BossRoom r = picker_room(150);
  r.slot(1).phase = 5;
  // The cleared signal is set during the lift to show that it overrides any phase.
  r.world.counts.defeat_mode = kRoomCleared;
  r.step();
  const ObjectSlot& p = r.slot(1);
  EXPECT_EQ(p.anim, 4);
  EXPECT_EQ(p.sprite, 9);
  EXPECT_EQ(p.screen_x, 88);
  EXPECT_EQ(p.screen_y, 128);
  EXPECT_EQ(p.phase, 0);
}

TEST(Picker, AShortProfileOrUnknownPhaseIsReported) {
  BossRoom r = picker_room(150);
  // 21 entries are one short of the 22 the fall needs, so the picker neither moves nor changes
  // phase and is reported.
  r.tables.boss_picker_profile.resize(21);
  r.slot(1).phase = 3;
  r.steps(2);
  EXPECT_EQ(r.slot(1).phase, 3);
  EXPECT_EQ(r.slot(1).screen_y, 16);
  EXPECT_EQ(r.world.unported_keys, std::vector<std::uint32_t>{kPicker});

  BossRoom odd = picker_room(150);
  // Phase 7 is outside the enum and reaches the default case.
  odd.slot(1).phase = 7;
  odd.step();
  EXPECT_EQ(odd.world.unported_keys, std::vector<std::uint32_t>{kPicker});
}

}  // namespace
}  // namespace orv2::objects::bosses
