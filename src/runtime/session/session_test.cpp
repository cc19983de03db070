/*
 * Unit tests of Session built from the test asset kit. They cover the state it has when created,
 * the decimal reading of the coin and life counters, which save record each mode reports, when the
 * vivid frame is allowed, and that two sessions keep separate clocks. Most tests call
 * reset_to_title first, because creation leaves the session on the overworld hub.
 */
#include "runtime/session/session.hpp"

#include <gtest/gtest.h>

#include "tests/support/session_fixture.hpp"

namespace orv2::session {
namespace {

// A slot whose kind is the given node, with only progress byte 3 set to 0x80 and coin low byte
// 0x45; the tests read these values back through save_slot_record.
save::SaveSlot slot_with(std::uint8_t node, std::uint8_t lives, std::uint8_t stages) {
  save::ProgressBlock progress{};
  progress[3] = 0x80;
  return save::SaveSlot::build(node, progress, 0x45, 0x02, stages, lives, 0);
}

TEST(Session, CreatedOnTheHub) {
  const Session s = Session::create(test::load_session_kit());
  ASSERT_EQ(s.mode(), SessionMode::Overworld);
  const map_sim::MapSim& map = *s.overworld();
  EXPECT_EQ(map.screen, 0);
  EXPECT_EQ(map.node, 0);
  EXPECT_EQ(map.lives, 0x05);
  EXPECT_EQ(map.carry_applied, 1);
  EXPECT_NE(map.scripts, nullptr);
  EXPECT_EQ(s.lives(), 5);
  EXPECT_EQ(s.coins(), 0);
  EXPECT_EQ(s.progress, save::ProgressBlock{});
  EXPECT_EQ(s.view.width, 160u);
  EXPECT_EQ(s.view.height, 144u);
  EXPECT_EQ(s.tick_count, 0u);
  EXPECT_EQ(s.castle_return.kind, 2);
  EXPECT_EQ(s.save_image, save::SaveImage{});
  EXPECT_EQ(s.fixed_screen_sprites.size(), 242u);
}

TEST(Session, CountersReadDigitsAboveNineAsNine) {
  Session s = Session::create(test::load_session_kit());
  s.reset_to_title();
  struct Case {
    std::uint8_t low, high, lives;
    std::uint16_t coins;
    std::uint8_t lives_value;
  };
  // Each counter byte holds two decimal digits, one per nibble, and a nibble above 9 reads as 9.
  // So 0xAF gives 99 coins, 0xF3 as the high byte gives 93 hundreds (9300), and lives 0xB2 give
  // 92.
  const Case cases[] = {
      {0xAF, 0x00, 0x05, 99, 5},
      {0x45, 0x12, 0x99, 1245, 99},
      {0x00, 0xF3, 0xB2, 9300, 92},
  };
  for (const Case& c : cases) {
    s.counters.coins_low = c.low;
    s.counters.coins_high = c.high;
    s.counters.lives = c.lives;
    EXPECT_EQ(s.coins(), c.coins) << int{c.low};
    EXPECT_EQ(s.lives(), c.lives_value) << int{c.lives};
  }
}

TEST(Session, SaveSlotRecordByMode) {
  Session s = Session::create(test::load_session_kit());
  s.reset_to_title();
  EXPECT_EQ(s.save_slot_record(), save::SaveSlot::make_default());
  s.save_image.slots[1] = slot_with(7, 3, 2);
  // On the title the record comes from the save image: slot 1 when chosen_slot's flag is set and
  // its value is 1, and the default record when its value is 3.
  s.chosen_slot = {1, 1};
  EXPECT_EQ(s.save_slot_record(), s.save_image.slots[1]);
  s.chosen_slot = {1, 3};
  EXPECT_EQ(s.save_slot_record(), save::SaveSlot::make_default());

  // On the overworld: the map's node, progress and coins with the session's lives and stages.
  ASSERT_TRUE(s.resume_from_save_slot(slot_with(7, 3, 2).to_bytes()));
  s.level_carry.fifth_save_byte = 1;
  const save::SaveSlot record = s.save_slot_record();
  EXPECT_EQ(record.kind, 7);
  EXPECT_EQ(record.coins_low, 0x45);
  EXPECT_EQ(record.lives, 3);
  EXPECT_EQ(record.stage_counter, 2);
  EXPECT_EQ(record.fifth, 1);
  EXPECT_EQ(record.data[3], 0x80);
  // A record asked for at another node changes only the record's kind; the map stays on node 7.
  EXPECT_EQ(s.save_record_at_node(40).kind, 40);
  EXPECT_EQ(s.overworld()->node, 7);
}

TEST(Session, VividFrameSupportedBelowScreen15) {
  Session s = Session::create(test::load_session_kit());
  auto& map = *std::get<std::unique_ptr<map_sim::MapSim>>(s.state);
  map.screen = 13;
  EXPECT_TRUE(s.vivid_frame_supported());
  map.screen = 15;
  EXPECT_FALSE(s.vivid_frame_supported());
  // A walk into a zone shows the snapshot until its counter reaches the limit.
  s.transition = MapTransition{.snapshot = map_sim::MapSim::make(), .counter = 10, .limit = 48, .entering = 1};
  EXPECT_TRUE(s.vivid_frame_supported());
  s.transition->counter = 48;
  EXPECT_FALSE(s.vivid_frame_supported());
  s.transition.reset();
  s.reset_to_title();
  EXPECT_TRUE(s.vivid_frame_supported());
}

TEST(Session, TwoSessionsRunApart) {
  test::SessionDriver first;
  test::SessionDriver second;
  first.session.reset_to_title();
  second.session.reset_to_title();
  first.hold(test::kNoButtons, 64);
  first.tick(test::kStart);
  second.hold(test::kNoButtons, 10);
  EXPECT_EQ(first.session.mode(), SessionMode::LoadingFileSelect);
  EXPECT_EQ(second.session.mode(), SessionMode::Title);
  // Each session counts only its own ticks: 64 idle frames plus the Start frame make 65.
  EXPECT_EQ(first.session.tick_count, 65u);
  EXPECT_EQ(second.session.tick_count, 10u);
}

}  // namespace
}  // namespace orv2::session
