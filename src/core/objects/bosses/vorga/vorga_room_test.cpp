// The battle with Vorga run by the boss-room pass in rooms loaded with load_room: Vorga and the
// room's quake dropper meet through the room bytes, and each exit leaves the room for good.

#include <gtest/gtest.h>

#include "tests/support/boss_room.hpp"
#include "tests/support/boss_room_bench.hpp"

namespace orv2::objects::bosses::vorga {
namespace {

constexpr std::uint32_t kInert = 0x9322;
constexpr std::uint32_t kPhase1 = 0xA8AB;
constexpr std::uint32_t kPhase2 = 0xAB8B;
constexpr std::uint32_t kFinal = 0xAD93;
constexpr std::uint32_t kQuakeDropper = 0xAAA5;

// Room handlers: Vorga's phases at anims 20, 23 and 26, quake droppers at 21 and 24, and the
// children Vorga places stand still.
std::vector<std::uint32_t> battle_handlers() {
  std::vector<std::uint32_t> h(32, kInert);
  h[20] = kPhase1;
  h[21] = kQuakeDropper;
  h[23] = kPhase2;
  h[24] = kQuakeDropper;
  h[26] = kFinal;
  return h;
}

test::BossRoom battle_room(std::uint8_t room) {
  test::BossRoom r(room, battle_handlers());
  r.tables.boss_picker_profile = test::bench_profile(40);
  return r;
}

TEST(VorgaRoom, LandingShakesTheQuakeDropperLoose) {
  test::BossRoom r = battle_room(6);
  ASSERT_EQ(r.slot(0).anim, 20);
  ASSERT_EQ(r.slot(1).anim, 21);
  r.world.frame_inputs.level_time = 0;  // the fight starts at once
  const int frames = r.step_until([](const ObjectWorld& w) { return w.slots[0].phase == 9; });
  ASSERT_LT(frames, 2000);
  // The dropper runs after Vorga in the same frame: it takes the shake and falls.
  EXPECT_EQ(r.slot(1).phase, 2);
  EXPECT_EQ(r.slot(1).flags, 0x40);
  EXPECT_EQ(r.world.boss.quake_flag, 0);
  EXPECT_EQ(r.world.requests.shake_request.value, 0x34);
  EXPECT_TRUE(r.world.unported_keys.empty());
}

// Each exit clears Vorga's slot in the frame it leaves: only the other room objects are drawn,
// the camera is asked to leave the room, and the first two leave the next object's record.
TEST(VorgaRoom, ExitsLeaveTheRoomAndAreNotDrawn) {
  struct Case {
    std::uint8_t room;
    std::uint8_t phase, screen_x;
    std::uint8_t room_value;
    std::size_t records;
  };
  for (const Case c : {Case{6, 8, 190, 1, 1}, Case{7, 8, 190, 2, 1}, Case{8, 10, 189, 3, 0}}) {
    test::BossRoom r = battle_room(c.room);
    r.world.frame_inputs.level_time = 0x0200;
    ObjectSlot& v = r.slot(0);
    v.phase = c.phase, v.screen_x = c.screen_x;
    r.step_until([](const ObjectWorld& w) { return w.requests.room_request.present != 0; }, 4);
    const std::string name = "room " + std::to_string(c.room);
    EXPECT_EQ(r.world.requests.room_request.value, c.room_value) << name;
    // Cleared; the pass still refreshes the hit box of every slot it visits.
    ObjectSlot cleared{};
    cleared.extents = v.extents;
    EXPECT_EQ(v, cleared) << name;
    EXPECT_EQ(r.world.room_draw_words.size(), r.world.boss.room_count) << name;
    for (const std::uint32_t word : r.world.room_draw_words) EXPECT_NE(word & 0xFF, 0u) << name;
    EXPECT_EQ(r.world.records.size(), c.records) << name;
    EXPECT_EQ(r.world.frame_inputs.level_time, 0x0205) << name;
  }
}

}  // namespace
}  // namespace orv2::objects::bosses::vorga
