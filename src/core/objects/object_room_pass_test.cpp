// The boss-room pass on rooms placed by load_room: which slots run, what is drawn, in which
// order, and what a missing table entry does.

#include <gtest/gtest.h>

#include "core/objects/object_world.hpp"
#include "tests/support/boss_room.hpp"

namespace orv2::objects {
namespace {

using test::BossRoom;

constexpr std::uint32_t kInert = 0x9322;
constexpr std::uint32_t kSwitchOnce = 0x5A8D2;  // marks its slot changed on every run

// Every room anim 0..8 stands still.
BossRoom still_room(std::uint8_t room) {
  return BossRoom(room, std::vector<std::uint32_t>(9, kInert));
}

std::uint32_t word(std::uint8_t sprite, std::uint8_t x, std::uint8_t y, std::uint8_t flips = 0) {
  return sprite | x << 8 | y << 16 | static_cast<std::uint32_t>(flips) << 24;
}

TEST(RoomPass, DrawsTheLoadedRoomInSlotOrderAndFillsTheDrawBoxes) {
  // Room 1: the head object and three further ones (anims 6, 7, 8, 7).
  BossRoom r = still_room(1);
  r.slot(2).flip_b = 0x20;
  r.slot(2).flip_c = 0x10;
  for (std::size_t i = 0; i < 4; ++i) r.slot(i).hit = 0x03;
  r.step();
  EXPECT_EQ(r.world.room_draw_words,
            (std::vector<std::uint32_t>{word(14, 0x98, 0x70), word(19, 0x38, 0x84), word(19, 0x58, 0x74, 0x30),
                                        word(19, 0x78, 0x84)}));
  // Each record is one cell at the object's position; slot 2 is mirrored (x - 8) and takes the
  // second palette from its flips.
  EXPECT_EQ(r.world.room_sprite_cells, (std::vector<RoomSpriteCell>{{0x70, 0x98, 14, 0x00},
                                                                     {0x84, 0x38, 19, 0x00},
                                                                     {0x74, 0x50, 19, 0x30},
                                                                     {0x84, 0x78, 19, 0x00}}));
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(r.slot(i).hit, 0) << i;
    const auto& box = r.slot(i).sprite % 2 ? test::kRoomBoxOdd : test::kRoomBoxEven;
    EXPECT_EQ(static_cast<std::int8_t>(r.slot(i).extents[0]), box[0]) << i;
    EXPECT_EQ(static_cast<std::int8_t>(r.slot(i).extents[3]), box[3]) << i;
  }
  // The lists are the frame's own: a second frame does not append to them.
  r.step();
  EXPECT_EQ(r.world.room_draw_words.size(), 4u);
  EXPECT_EQ(r.world.clock.frame_count, 2) << "the frame count advances every frame in a room";
  EXPECT_TRUE(r.world.unported_keys.empty());
}

TEST(RoomPass, VisitsRoomCountPlusOneObjectsAndLeavesEmptySlotsAlone) {
  BossRoom r = still_room(1);
  r.world.boss.room_count = 0;
  r.step();
  EXPECT_EQ(r.world.room_draw_words.size(), 1u);
  EXPECT_EQ(r.slot(1).extents, (std::array<std::uint8_t, 4>{})) << "slot 1 not visited";

  // An empty slot between objects is not counted: with two further objects in slots 2 and 3
  // and slot 1 empty, all three are drawn; the empty slot keeps even its hit byte.
  BossRoom gap = still_room(1);
  gap.slot(1) = ObjectSlot{};
  gap.slot(1).hit = 0x03;
  gap.world.boss.room_count = 2;
  gap.step();
  EXPECT_EQ(gap.world.room_draw_words.size(), 3u);
  EXPECT_EQ(gap.slot(1).hit, 0x03);

  // room_count 15: all sixteen slots.
  BossRoom full = still_room(1);
  for (std::size_t i = 0; i < 16; ++i) full.slot(i) = full.slot(1);
  full.world.boss.room_count = 15;
  full.step();
  EXPECT_EQ(full.world.room_draw_words.size(), 16u);
}

TEST(RoomPass, AChangedSlotIsNotDrawnButItsHitIsCleared) {
  BossRoom r(0, {kInert, kInert, kSwitchOnce});  // room 0: the head anim 1, slot 1 anim 2
  r.slot(1).hit = 0x02;
  r.step();
  EXPECT_EQ(r.world.room_draw_words, (std::vector<std::uint32_t>{word(2, 0x58, 0x7C)}));
  EXPECT_EQ(r.slot(1).hit, 0);
  EXPECT_EQ(r.slot(1).phase, 1) << "the behaviour ran";
}

TEST(RoomPass, ADyingPlayerStopsTheBehavioursButNotTheDrawing) {
  BossRoom r(0, {kInert, kInert, kSwitchOnce});
  r.world.frame_inputs.hurt = 0xFF;
  r.step();
  EXPECT_EQ(r.slot(1).phase, 0) << "no behaviour ran";
  EXPECT_EQ(r.world.room_draw_words.size(), 2u);
  EXPECT_EQ(static_cast<std::int8_t>(r.slot(1).extents[0]), test::kRoomBoxEven[0]);
}

TEST(RoomPass, MissingTableEntriesAreReportedAndNeverStopThePass) {
  BossRoom r(1, {kInert});  // anims 6..8 have no room handler
  r.slot(3).sprite = 200;   // no sprite record, no draw box
  r.slot(3).extents = {1, 2, 3, 4};
  r.step();
  EXPECT_EQ(r.world.unported_keys, (std::vector<std::uint32_t>{0x92DF, 0x66092}));
  EXPECT_EQ(r.world.room_draw_words.size(), 3u) << "the other objects are still drawn";
  EXPECT_EQ(r.slot(3).extents, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));

  BossRoom short_records = still_room(1);
  short_records.tables.draw_records.resize(1);  // odd sprites' box entry is missing
  short_records.slot(1).sprite = 21;
  short_records.step();
  EXPECT_EQ(short_records.slot(1).extents, (std::array<std::uint8_t, 4>{})) << "left unchanged";
}

TEST(RoomPass, PlayerScreenPositionIsAPlainByte) {
  struct Case {
    int dx, dy;
    std::uint8_t x, y;
  };
  for (const Case& c : {Case{0, 0, 96, 98}, Case{159, -98, 255, 0}, Case{160, 10, 0, 108}, Case{-97, 200, 255, 42}}) {
    BossRoom r = still_room(0);
    r.player.player_x = static_cast<std::uint16_t>(0x100 + c.dx);
    r.player.player_y = static_cast<std::uint16_t>(0x100 + c.dy);
    r.step();
    EXPECT_EQ(r.world.room.player_screen_x, c.x) << c.dx;
    EXPECT_EQ(r.world.room.player_screen_y, c.y) << c.dy;
  }
}

}  // namespace
}  // namespace orv2::objects
