/*
 * gtest cases for MapSim's record handling and the carry block. Progress blocks and carry blocks
 * are filled with counting values, so each byte's place shows where it was copied from. The cases
 * check make's start-up values, the player round trip, set_node's bounds, loading and storing save
 * slots, the shard markers, copy_without_scripts, and the carry block's image offsets and its
 * screen-dependent apply rules. MapFixture supplies the node record tables.
 */
#include "core/map_sim/map_sim.hpp"

#include <algorithm>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/map_fixture.hpp"

namespace orv2::map_sim {
namespace {

save::ProgressBlock numbered_progress() {
  save::ProgressBlock p{};
  // Byte i holds i + 1, so a shifted or partial copy shows up as a wrong value rather than a
  // matching zero.
  std::iota(p.begin(), p.end(), std::uint8_t{1});
  return p;
}

TEST(MapSim, FreshRecord) {
  const MapSim map = MapSim::make();
  EXPECT_EQ(map.screen, kHub);
  EXPECT_EQ(map.node, 0);
  EXPECT_EQ(map.coins_low, 0);
  EXPECT_EQ(map.coins_high, 0);
  EXPECT_EQ(map.lives, 0);
  EXPECT_FALSE(map.room);
  EXPECT_FALSE(map.scripts);
  EXPECT_EQ(map.queue.remaining(), 0u);
  for (const ZoneFigure& f : map.figures) EXPECT_EQ(f, (ZoneFigure{0, 0, 255}));
  for (const std::uint8_t id : map.slots.ids) EXPECT_EQ(id, kEmptySlot);
  // Two spot checks against kHubObjectDefaults: the first object and object 14.
  EXPECT_EQ(map.hub_objects[0], (HubObject{0, 76, 79, 1}));
  EXPECT_EQ(map.hub_objects[14], (HubObject{17, 136, 112, 5}));
  EXPECT_EQ(map.clocks.long_countdown, 40);
  // The whole zone array is compared, so any byte make sets beyond these four would fail; 15 and
  // 16 are the plain screen 7 palette pair.
  std::array<std::uint8_t, 30> zone{};
  zone[11] = 1;
  zone[13] = 23;
  zone[15] = 225;
  zone[16] = 57;
  EXPECT_EQ(map.zone, zone);
}

TEST(MapSim, PlayerRoundTrip) {
  player::PlayerSim player;
  player.map_node = 44;
  // arrival_handled is checked only on the way in, because copy_to_player does not return it.
  player.arrival_handled = 21;
  player.coins_low = 0x42;
  player.coins_high = 0x03;
  player.lives = 0x07;
  player.power = 2;
  player.progress = numbered_progress();

  const MapSim map = MapSim::from_player(player);
  EXPECT_EQ(map.node, 44);
  EXPECT_EQ(map.arrival_handled, 21);
  EXPECT_EQ(map.coins_low, 0x42);
  EXPECT_EQ(map.coins_high, 0x03);
  EXPECT_EQ(map.lives, 0x07);
  EXPECT_EQ(map.room_index, 2);
  EXPECT_EQ(map.progress, numbered_progress());
  EXPECT_EQ(map.screen, kHub);
  EXPECT_EQ(map.scroll_x, 0);
  EXPECT_EQ(map.cursor_x, 0);

  player::PlayerSim back;
  map.copy_to_player(back);
  EXPECT_EQ(back.map_node, 44);
  EXPECT_EQ(back.coins_low, 0x42);
  EXPECT_EQ(back.coins_high, 0x03);
  EXPECT_EQ(back.lives, 0x07);
  EXPECT_EQ(back.power, 2);
  EXPECT_EQ(back.progress, numbered_progress());
}

TEST(MapSim, SetNodeReadsWholeRecordsOnly) {
  test::MapFixture fixture;
  fixture.record(5, 0x0123, 0x0170, 75, 76).record(127, 352, 368, 10, 20);
  struct Case {
    const char* name;
    std::uint8_t node;
    std::size_t records;  // bytes of the node record table
    bool moves;
  };
  // With 8-byte records, 1024 bytes hold nodes 0..127, so nodes 128 and 200 are rejected; node 5
  // needs 48 bytes, so 47 cuts it short. An empty span stands for a missing table.
  const Case cases[] = {
      {"node 5", 5, 1024, true},      {"node 127", 127, 1024, true},      {"node 128", 128, 1024, false},
      {"node 200", 200, 1024, false}, {"record cut short", 5, 47, false}, {"record just held", 5, 48, true},
      {"no table", 5, 0, false},
  };
  for (const Case& c : cases) {
    MapSim map = MapSim::make();
    // Nonzero starting values, so any write by set_node shows.
    map.scroll_x = 1, map.scroll_y = 2, map.cursor_x = 3, map.cursor_y = 4;
    map.set_node(c.node, std::span(fixture.records).first(c.records));
    if (!c.moves) {
      EXPECT_EQ(map.scroll_x, 1) << c.name;
      EXPECT_EQ(map.scroll_y, 2) << c.name;
      EXPECT_EQ(map.cursor_x, 3) << c.name;
      EXPECT_EQ(map.cursor_y, 4) << c.name;
    } else if (c.node == 5) {
      EXPECT_EQ(map.scroll_x, 0x0123) << c.name;
      EXPECT_EQ(map.scroll_y, 0x0170) << c.name;
      EXPECT_EQ(map.cursor_x, 75) << c.name;
      EXPECT_EQ(map.cursor_y, 76) << c.name;
    } else {
      EXPECT_EQ(map.scroll_x, 352) << c.name;
      EXPECT_EQ(map.cursor_y, 20) << c.name;
    }
    // Even when the record is read, set_node leaves the node number alone.
    EXPECT_EQ(map.node, 0) << c.name << ": the node number is not written";
  }
}

TEST(MapSim, LoadProgressFromAValidSlot) {
  test::MapFixture fixture;
  fixture.record(37, 0, 0, 90, 100);
  // Arguments are node, progress, coins low, coins high, stages, lives and last, in the order
  // to_save_slot passes them to build.
  const auto slot = save::SaveSlot::build(37, numbered_progress(), 0x56, 0x12, 0x09, 0x33, 1).to_bytes();

  MapSim map = MapSim::make();
  map.lives = 0x04;
  ASSERT_TRUE(map.load_progress(slot, fixture.records));
  EXPECT_EQ(map.node, 37);
  EXPECT_EQ(map.progress, numbered_progress());
  EXPECT_EQ(map.coins_low, 0x56);
  EXPECT_EQ(map.coins_high, 0x12);
  EXPECT_EQ(map.lives, 0x04) << "lives are not read from the slot";
  EXPECT_EQ(map.cursor_x, 90);
  EXPECT_EQ(map.cursor_y, 100);

  auto broken = slot;
  // One changed coin byte is enough for is_valid to reject the slot, and the map must then stay
  // exactly as make left it.
  ++broken[64];
  MapSim untouched = MapSim::make();
  EXPECT_FALSE(untouched.load_progress(broken, fixture.records));
  EXPECT_EQ(untouched.node, 0);
  EXPECT_EQ(untouched.coins_low, 0);
  EXPECT_EQ(untouched.progress, save::ProgressBlock{});
}

TEST(MapSim, SaveSlotCarriesNodeProgressCoinsAndTheSessionsBytes) {
  MapSim map = MapSim::make();
  map.node = 91;
  map.progress = numbered_progress();
  map.coins_low = 0x99;
  map.coins_high = 0x45;
  const auto bytes = map.to_save_slot(0x12, 0x34, 0x56).to_bytes();
  EXPECT_TRUE(save::SaveSlot::is_valid(bytes));
  EXPECT_EQ(bytes[0], 91);
  // The progress block is expected from offset 8; this loop checks its first 42 bytes against the
  // counting values.
  for (std::size_t i = 0; i < 42; ++i) EXPECT_EQ(bytes[8 + i], i + 1) << i;
  // From offset 64 the slot holds coins low, coins high, stages, lives and last. This is a
  // different order from to_save_slot's parameters (lives, stages, last).
  const std::array<std::uint8_t, 5> state{0x99, 0x45, 0x34, 0x12, 0x56};  // coins, stages, lives, last
  for (std::size_t i = 0; i < state.size(); ++i) EXPECT_EQ(bytes[64 + i], state[i]) << 64 + i;
}

TEST(MapSim, ShardMarkersFollowTheShardBytes) {
  MapSim map = MapSim::make();
  // Objects 4..9 mark bytes 9, 5, 14, 17, 23, 29.
  map.progress[9] = 0x80;
  map.progress[17] = 0xFF;
  map.progress[5] = 0x7F;
  // Object 6 follows byte 14, which is 0, so its preset figure 3 must turn hidden.
  map.hub_objects[6].figure = 3;
  map.refresh_shard_markers();
  const std::array<std::uint8_t, 6> expected{2, 255, 255, 2, 255, 255};
  for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(map.hub_objects[4 + k].figure, expected[k]) << 4 + k;
}

TEST(MapSim, CopyWithoutScriptsDropsOnlyTheScripts) {
  MapSim map = MapSim::make();
  map.set_castle_scripts(std::make_shared<const castle::CastleScripts>());
  map.node = 12;
  const MapSim copy = map.copy_without_scripts();
  EXPECT_FALSE(copy.scripts);
  EXPECT_TRUE(map.scripts);
  EXPECT_EQ(copy.node, 12);
}

// Byte offset o of the image lies in record o / 4 at o % 4.
std::vector<std::array<std::uint8_t, 4>> image_records(std::size_t count) {
  std::vector<std::array<std::uint8_t, 4>> records(count);
  // Each byte holds o * 3 + 1 cut to 8 bits; for example, offset 150 gives 451, which is stored as
  // 195.
  for (std::size_t o = 0; o < count * 4; ++o) records[o / 4][o % 4] = static_cast<std::uint8_t>(o * 3 + 1);
  return records;
}

TEST(CarryBlock, ReadsTheImageOffsetsInOrder) {
  const std::array<std::size_t, 19> offsets{150, 151, 154, 153, 137, 162, 384, 425, 388, 406,
                                            407, 408, 409, 394, 396, 178, 439, 421, 429};
  // 110 records are 440 bytes, enough for the last offset, 439.
  const auto all = image_records(110);
  const CarryBlock block = carry_block_from_records(all);
  for (std::size_t k = 0; k < offsets.size(); ++k) {
    EXPECT_EQ(block[k], static_cast<std::uint8_t>(offsets[k] * 3 + 1)) << k;
  }

  // 102 records hold bytes 0..407: offsets from 408 on read 0.
  const CarryBlock cut = carry_block_from_records(std::span(all).first(102));
  for (std::size_t k = 0; k < offsets.size(); ++k) {
    // Six offsets lie at 408 or beyond (408, 409, 421, 425, 429, 439) and must read 0.
    const std::uint8_t want = offsets[k] < 408 ? static_cast<std::uint8_t>(offsets[k] * 3 + 1) : 0;
    EXPECT_EQ(cut[k], want) << "offset " << offsets[k];
  }
}

TEST(CarryBlock, ImageWrittenFromABlockReadsBackTheSameBlock) {
  CarryBlock block{};
  std::iota(block.begin(), block.end(), std::uint8_t{1});
  const auto records = carry_block_records(block);
  // Offset 439 is the last byte the block reads: 110 records, zero outside the block.
  ASSERT_EQ(records.size(), 110u);
  EXPECT_EQ(carry_block_from_records(records), block);
  int nonzero = 0;
  for (const auto& record : records) {
    nonzero += static_cast<int>(std::ranges::count_if(record, [](std::uint8_t b) { return b != 0; }));
  }
  // The block counts up from 1, so no block byte is 0, and the 19 offsets are distinct; the image
  // therefore holds exactly 19 nonzero bytes.
  EXPECT_EQ(nonzero, 19);
}

TEST(CarryBlock, RoundTripsAndKeepsTheScreenDependentBytes) {
  CarryBlock block{};
  // Position k holds 100 + k: counter 7 sits at position 2 and reads 102, zone byte 7 at position
  // 12 reads 112, and the room carry bytes at 17 and 18 read 117 and 118.
  std::iota(block.begin(), block.end(), std::uint8_t{100});

  MapSim hub = MapSim::make();
  hub.apply_carry_block(block);
  // On the hub with no room nothing is skipped, so reading the block back gives it unchanged.
  EXPECT_EQ(hub.carry_block(), block);
  EXPECT_EQ(hub.carry_applied, 1);
  EXPECT_EQ(hub.clocks.random_2, 100);
  EXPECT_EQ(hub.clocks.long_countdown, 101);
  EXPECT_EQ(hub.clocks.counters[7], 102);
  EXPECT_EQ(hub.zone[7], 112);
  EXPECT_EQ(hub.room_carry, (std::array<std::uint8_t, 2>{117, 118}));

  // Off the hub the frame counter stays.
  MapSim zone = MapSim::make();
  zone.screen = 3;
  zone.clocks.counters[7] = 9;
  // Screen 3 is off the hub: counter 7 keeps its 9, while counter 0 still takes position 3's 103.
  zone.apply_carry_block(block);
  EXPECT_EQ(zone.clocks.counters[7], 9);
  EXPECT_EQ(zone.clocks.counters[0], 103);
}

TEST(CarryBlock, ARoomZeroesTheRoomDependentBytes) {
  CarryBlock block{};
  block.fill(0x5A);
  MapSim map = MapSim::make();
  map.screen = 13;
  // Only the presence of a room is tested by apply_carry_block, not the screen number.
  map.room = bonus_room::CastleRoom::from_scripts(castle::CastleScripts{});
  map.apply_carry_block(block);
  for (const std::size_t byte : {6, 8, 9, 7}) EXPECT_EQ(map.zone[byte], 0) << byte;
  // The neighbouring zone bytes 12 and 2 are still written from the block.
  EXPECT_EQ(map.zone[12], 0x5A);
  EXPECT_EQ(map.zone[2], 0x5A);
}

}  // namespace
}  // namespace orv2::map_sim
