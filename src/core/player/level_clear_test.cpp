/*
 * Tests PlayerSim's end-of-level bookkeeping. apply_level_clear reads a node table whose byte 130
 * + node names a stage's progress byte, rewrites that byte's bits, may move map_node, and returns
 * the 10-byte LevelExit the overworld reads. game_over_reset empties the six shard bytes and
 * counts the shards off the BCD stage counter. absorb_object_events drains the object world's
 * requests and mailbox into the player and ends the level on a boss flag. to_save_slot packs
 * progress and counters into a summed slot.
 */
#include <vector>

#include <gtest/gtest.h>

#include "core/objects/object_world.hpp"
#include "core/player/player_sim.hpp"
#include "tests/support/boss_room_bench.hpp"

namespace orv2::player {
namespace {

// A node table whose byte 130 + node gives each listed node's progress byte.
std::vector<std::uint8_t> node_table(std::initializer_list<std::pair<int, int>> stages) {
  // Unlisted entries stay 0xFF, so only the listed nodes map to a stage byte.
  std::vector<std::uint8_t> table(256, 0xFF);
  // Index 130 + node stays inside the 256 bytes for nodes up to 125; the range test uses node 200
  // to reach past it.
  for (const auto& [node, byte] : stages) table[130 + node] = static_cast<std::uint8_t>(byte);
  return table;
}

// Each case traces one node through apply_level_clear. Example: node 12, unhurt, finds table[142]
// = 3, writes stage byte 3, and returns kind 0, map value 6 and clear_state 2, with node and
// previous_node both 12. At node 5 a hurt exit gets clear_state 1 and keeps node 5, while a clean
// exit moves to node 63 in zone 4.
TEST(PlayerLevelClear, ExitRecordsByNode) {
  struct Case {
    const char* name;
    std::uint8_t node;
    std::uint8_t hurt;
    std::uint8_t secret;
    std::uint8_t checkpoint;
    std::vector<std::uint8_t> want;  // the 10 exit bytes
    std::uint8_t map_node;           // the player's node afterwards
    std::uint8_t hurt_after;
  };
  const auto Z = [](std::initializer_list<int> b) { return std::vector<std::uint8_t>(b.begin(), b.end()); };
  const Case cases[] = {
      {"plain node", 12, 0, 0, 0, Z({0, 0, 0, 1, 6, 0, 0, 2, 12, 12}), 12, 0},
      {"zone 2", 33, 0, 0, 0, Z({0, 1, 2, 1, 0x10, 0, 0, 2, 33, 33}), 33, 0},
      {"zone 2 secret", 33, 0, 0xFF, 0, Z({0, 1, 2, 1, 0x10, 0, 0, 2, 37, 37}), 37, 0},
      {"node 38 moves on dying", 38, 0, 0, 0, Z({0, 1, 2, 1, 0x10, 0, 0, 2, 39, 39}), 39, 0xFF},
      {"node 5 clean", 5, 0, 0, 0, Z({0, 1, 4, 1, 0x1C, 0, 0, 2, 63, 63}), 63, 0},
      {"node 5 hurt", 5, 0x80, 0, 0, Z({0, 0, 0, 1, 6, 0, 0, 1, 5, 5}), 5, 0x80},
      {"node 0 clean", 0, 0, 0, 0, Z({0, 0, 0, 1, 6, 0, 0, 2, 20, 20}), 20, 0},
      {"zone 7 node 91", 91, 0, 0, 0, Z({0, 1, 7, 1, 0x0E, 0, 0, 2, 92, 92}), 92, 0},
      {"node 102", 102, 0x80, 0, 0, Z({0, 0, 0, 1, 6, 0, 0, 1, 104, 104}), 104, 0x80},
      {"node 106 clean", 106, 0, 0, 0, Z({0, 1, 3, 1, 5, 0, 0, 2, 108, 108}), 108, 0xFF},
      {"zone 8", 111, 0, 0, 0, Z({0, 1, 8, 1, 0x0D, 0, 0, 2, 111, 111}), 111, 0},
      {"node 120", 120, 0, 0, 0, Z({0, 1, 1, 1, 0x1E, 0, 0, 2, 46, 46}), 46, 0},
      {"node 122", 122, 0, 0, 0, Z({0, 1, 1, 1, 0x1E, 0, 0, 2, 49, 49}), 49, 0},
      {"hurt with checkpoint writes", 12, 0x80, 0, 0xFF, Z({0, 0, 0, 1, 6, 0, 0, 2, 12, 12}), 12, 0x80},
      {"boss stage 9 routes", 43, 0, 0, 0, Z({0, 1, 0, 1, 6, 1, 8, 1, 28, 43}), 43, 0},
      {"boss stage 14 routes", 53, 0, 0, 0, Z({0, 1, 0, 1, 6, 1, 34, 1, 27, 53}), 53, 0},
      {"boss stage hurt no route", 43, 0x80, 0, 0, Z({0, 1, 1, 1, 0x1E, 0, 0, 1, 43, 43}), 43, 0x80},
  };
  // Node 43 maps to stage byte 9 and node 53 to 14. In these boss-stage cases a clean exit carries
  // a route (8 or 34) and enters node 28 or 27, while previous_node keeps the boss node and
  // map_node stays put.
  const auto table = node_table({{12, 3},
                                 {33, 4},
                                 {37, 40},
                                 {38, 6},
                                 {5, 10},
                                 {0, 11},
                                 {91, 12},
                                 {102, 13},
                                 {106, 15},
                                 {111, 16},
                                 {120, 18},
                                 {122, 19},
                                 {43, 9},
                                 {53, 14}});
  // A fresh PlayerSim per case, because apply_level_clear decides an exit only once per player.
  for (const Case& c : cases) {
    PlayerSim p;
    p.map_node = c.node;
    p.hurt = c.hurt;
    p.secret_exit = c.secret;
    p.checkpoint = c.checkpoint;
    const LevelExit exit = p.apply_level_clear(table);
    const auto bytes = exit.to_bytes();
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), c.want) << c.name;
    EXPECT_EQ(p.map_node, c.map_node) << c.name;
    EXPECT_EQ(p.hurt, c.hurt_after) << c.name;
    EXPECT_EQ(p.exit_decided, 1) << c.name;
  }
}

// Stage byte 3 starts at 0x0A, which is bits 0x08 and 0x02. A clean clear sets 0x80 and drops
// 0x08: 0x0A | 0x80 without 0x08 gives 0x82. A secret exit drops 0x08 but does not set 0x80. A
// hurt exit leaves 0x0A whether or not a checkpoint was reached, since 0x08 is already set.
TEST(PlayerLevelClear, ProgressBitsOfTheStage) {
  struct Case {
    const char* name;
    std::uint8_t hurt, secret, checkpoint;
    std::uint8_t want;  // progress byte 3, which starts as 0x0A
  };
  const Case cases[] = {
      {"clean sets cleared, clears midway", 0, 0, 0, 0x82},
      {"secret only clears midway", 0, 0xFF, 0, 0x02},
      {"hurt with checkpoint sets midway", 0x80, 0, 0xFF, 0x0A},
      {"hurt without checkpoint", 0x80, 0, 0, 0x0A},
  };
  for (const Case& c : cases) {
    PlayerSim p;
    p.map_node = 12;
    p.progress[3] = 0x0A;
    p.hurt = c.hurt;
    p.secret_exit = c.secret;
    p.checkpoint = c.checkpoint;
    p.apply_level_clear(node_table({{12, 3}}));
    EXPECT_EQ(p.progress[3], c.want) << c.name;
  }
}

// Node 41 with the secret flag becomes node 44 first, so node 44's stage byte 7 is written and
// byte 3 keeps 0x08. Byte 7 goes from 0x08 to 0x01: bit 0x08 is cleared and bit 0x01 is set.
TEST(PlayerLevelClear, SecretExitRemapsTheNodeBeforeTheStageByte) {
  PlayerSim p;
  p.map_node = 41;
  p.secret_exit = 0xFF;
  p.progress[3] = 0x08;  // node 41's own stage byte
  p.progress[7] = 0x08;  // node 44's
  const LevelExit exit = p.apply_level_clear(node_table({{41, 3}, {44, 7}}));
  EXPECT_EQ(p.progress[3], 0x08);
  EXPECT_EQ(p.progress[7], 0x01);  // midway cleared, secret route of node 44 opened
  EXPECT_EQ(exit.node, 44);
  EXPECT_EQ(exit.zone, 1);
  EXPECT_EQ(exit.clear_state, 2);
  EXPECT_EQ(p.map_node, 44);
}

// With auto_walk set, the exit is kind 1 with only node 33 filled and clear_state 0; auto_walk is
// cleared and stage byte 4 is untouched. A second call, with auto_walk now 0, still writes nothing
// and returns kind 0 with clear_state 0.
TEST(PlayerLevelClear, DecidedOnceAndAutoWalk) {
  PlayerSim p;
  p.map_node = 33;
  p.auto_walk = 1;
  const auto table = node_table({{33, 4}});
  const LevelExit walked = p.apply_level_clear(table);
  EXPECT_EQ(walked, (LevelExit{1, 0, 0, 0, 0, 0, 0, 0, 33, 0}));
  EXPECT_EQ(p.auto_walk, 0);
  EXPECT_EQ(p.progress[4], 0);
  const LevelExit again = p.apply_level_clear(table);
  EXPECT_EQ(again, (LevelExit{0, 0, 0, 0, 0, 0, 0, 0, 33, 0}));
}

// Node 200 reads byte 330, past the 256-byte table, and byte 42 at node 20 is no progress byte.
// Both calls return clear_state 1, entered with nothing written.
TEST(PlayerLevelClear, NodeTableOutsideItsRangeWritesNothing) {
  PlayerSim p;
  p.map_node = 200;  // byte 330 is past the table
  const LevelExit exit = p.apply_level_clear(node_table({}));
  EXPECT_EQ(exit.clear_state, 1);
  std::vector<std::uint8_t> table(256, 0);
  table[130 + 20] = 42;  // not a progress byte
  PlayerSim q;
  q.map_node = 20;
  EXPECT_EQ(q.apply_level_clear(table).clear_state, 1);
}

// The stage counter is BCD and drops by one per shard found: 0x12 with three shards gives 0x09,
// and 0x01 with two wraps to 0x99. shard_mask gets one bit per shard byte, not in byte order;
// bytes 9 and 23 give 0x14. The returned value equals the new counter.
TEST(PlayerGameOver, ClearsWholeShardBytesAndCountsThemOff) {
  struct Case {
    const char* name;
    std::uint8_t stages;
    std::vector<int> shard_bytes;  // progress bytes holding a shard
    std::uint8_t want_stages;
    std::uint8_t want_mask;
  };
  const Case cases[] = {
      {"no shards", 0x12, {}, 0x12, 0x00},
      {"three shards", 0x12, {5, 29, 14}, 0x09, 0x29},
      {"borrow into the tens", 0x01, {9, 23}, 0x99, 0x14},
      {"all six", 0x30, {5, 9, 14, 17, 23, 29}, 0x24, 0x3F},
  };
  for (const Case& c : cases) {
    PlayerSim p;
    p.stage_counter = c.stages;
    p.lives = 0x00;
    p.coins_low = 0x45;
    p.coins_high = 3;
    // Every byte starts at 0x0B and each shard byte at 0x8B, so the check below can tell emptied
    // bytes from kept ones.
    for (std::size_t i = 0; i < p.progress.size(); ++i) p.progress[i] = 0x0B;
    for (const int b : c.shard_bytes) p.progress[static_cast<std::size_t>(b)] = 0x8B;
    EXPECT_EQ(p.game_over_reset(), c.want_stages) << c.name;
    EXPECT_EQ(p.stage_counter, c.want_stages) << c.name;
    EXPECT_EQ(p.shard_mask, c.want_mask) << c.name;
    for (std::size_t i = 0; i < p.progress.size(); ++i) {
      // All six shard bytes end at 0x00 even when they held no shard; every other byte keeps 0x0B.
      const bool shard_byte = i == 5 || i == 9 || i == 14 || i == 17 || i == 23 || i == 29;
      EXPECT_EQ(p.progress[i], shard_byte ? 0x00 : 0x0B) << c.name << " byte " << i;
    }
    // The reset also sets lives to 0x05, empties both coin bytes, sets timer to 255 and asks for
    // song 7.
    EXPECT_EQ(p.lives, 0x05) << c.name;
    EXPECT_EQ(p.coins_low, 0) << c.name;
    EXPECT_EQ(p.coins_high, 0) << c.name;
    EXPECT_EQ(p.timer, 255) << c.name;
    EXPECT_EQ(p.music_request, 7) << c.name;
  }
}

// The level number, or node 61 on level 0, picks the shard byte, which gets 0x80. The stage
// counter rises from 0x04 only when cleared_stage lacks 0x80, so the "cleared before" case stays
// at 0x04. The flag is consumed, song 15 is asked and the tile animation value is zeroed.
TEST(PlayerObjectEvents, BossBeatenGivesItsShardAndClearsTheLevel) {
  struct Case {
    const char* name;
    std::uint8_t level;
    std::uint8_t node;
    std::uint8_t cleared_stage;
    std::size_t shard_byte;
    std::uint8_t stages_after;  // from 0x04
  };
  const Case cases[] = {
      {"level 13", 13, 0, 0, 29, 0x05},
      {"level 0 by node 61", 0, 61, 0, 17, 0x05},
      {"cleared before", 23, 0, 0x80, 14, 0x04},
  };
  for (const Case& c : cases) {
    PlayerSim p;
    objects::ObjectWorld w;
    p.stage_counter = 0x04;
    p.map_node = c.node;
    p.cleared_stage = c.cleared_stage;
    p.stage_progress = c.cleared_stage;
    p.tile_anim_value = 3;
    w.setup.level = c.level;
    w.requests.boss_defeated = 1;
    p.absorb_object_events(w, false);
    EXPECT_EQ(p.progress[c.shard_byte], 0x80) << c.name;
    EXPECT_EQ(p.stage_counter, c.stages_after) << c.name;
    EXPECT_EQ(p.level_clear, 1) << c.name;
    EXPECT_EQ(p.finished, 1) << c.name;
    EXPECT_EQ(p.music_request, 15) << c.name;
    EXPECT_EQ(p.tile_anim_value, 0) << c.name;
    EXPECT_EQ(w.requests.boss_defeated, 0) << c.name;
    // The shard goes to the castle gate with the stage's progress byte from the level start,
    // so that the gate still counts it as not placed (and opens when it is the sixth).
    EXPECT_EQ(p.castle_flag, 1) << c.name;
    EXPECT_EQ(p.stage_progress, c.cleared_stage) << c.name;
  }
  // The sixth shard plays its own song.
  PlayerSim p;
  objects::ObjectWorld w;
  // Five shard bytes already hold 0x80, and level 13's byte 29 makes the sixth: mask 0x3F, and
  // song 0x1A in place of 15.
  for (const std::size_t b : {5u, 9u, 14u, 17u, 23u}) p.progress[b] = 0x80;
  w.setup.level = 13;
  w.requests.boss_defeated = 1;
  p.absorb_object_events(w, false);
  EXPECT_EQ(p.shard_mask, 0x3F);
  EXPECT_EQ(p.music_request, 0x1A);
}

// The final boss sends the beaten flag on every run of his fall and the level goes on to his
// walk out of the room; any other flag ends the level, in the castle's rooms too: the finale
// riser's as it flies off the top, and a zone boss's.
TEST(PlayerObjectEvents, OnlyTheFinalBossesFallLeavesTheLevelRunning) {
  constexpr std::uint32_t kVorgaFinal = 0xAD93;
  constexpr std::uint32_t kSpinningRiser = 0x9642;
  constexpr std::uint32_t kFlappingRiser = 0x9698;
  // A zero sender means the case sets boss_defeated directly on each frame instead of running the
  // bench.
  constexpr std::uint32_t kZoneBoss = 0;  // the flag as a zone boss's emptying hit sends it
  struct Case {
    const char* name;
    std::uint8_t room;
    std::uint32_t sender;
    std::uint8_t phase;     // the sender's phase: Vorga beaten and falling, a riser leaving
    std::uint8_t screen_y;  // the riser leaves below row 8
    std::uint8_t clear;     // level_clear and finished after three frames
  };
  const Case cases[] = {
      {"the final boss falling in the castle's first room", 6, kVorgaFinal, 2, 0x70, 0},
      {"the final boss falling in the castle's second room", 7, kVorgaFinal, 2, 0x70, 0},
      {"the final boss falling in the castle's last room", 8, kVorgaFinal, 2, 0x70, 0},
      {"the spinning riser leaving the castle's first room", 6, kSpinningRiser, 3, 8, 1},
      {"the flapping riser leaving the castle's last room", 8, kFlappingRiser, 3, 8, 1},
      {"the first zone boss beaten", 0, kZoneBoss, 0, 0, 1},
      {"the last zone boss beaten", 5, kZoneBoss, 0, 0, 1},
  };
  for (const Case& c : cases) {
    PlayerSim p;
    test::BossRoomBench b;
    p.stage_counter = 0x04;
    b.world.setup.level = 24;
    b.world.room.number = c.room;
    b.world.slots[0].phase = c.phase;
    b.world.slots[0].screen_y = c.screen_y;
    // Each case runs three frames. A case that ends the level raises stage_counter only once, from
    // 0x04 to 0x05, even though the zone-boss cases set the flag on every frame.
    for (int frame = 0; frame < 3; ++frame) {
      if (c.sender == kZoneBoss) {
        b.world.requests.boss_defeated = 1;
      } else {
        b.run(c.sender, 0);
      }
      p.absorb_object_events(b.world, false);
    }
    EXPECT_TRUE(b.world.unported_keys.empty()) << c.name;
    EXPECT_EQ(p.level_clear, c.clear) << c.name;
    EXPECT_EQ(p.finished, c.clear) << c.name;
    EXPECT_EQ(p.stage_counter, c.clear ? 0x05 : 0x04) << c.name;
  }
}

// One call takes each request into the player and clears it: sounds 3 and 9 go to sound_1 and
// sound_3, song 0x11 and time 0x0280 are asked, and the carry position becomes x and y. The shield
// hit turns flags 0x05 into 0x01, guard 0x80 becomes blink_timer, and stomp_bounce starts a jump
// at index 0x4B.
TEST(PlayerObjectEvents, MailboxRequestsAreTakenInOrder) {
  PlayerSim p;
  objects::ObjectWorld w;
  p.flags = 0x05;
  p.blink_timer = 0;
  w.requests.sfx_request = 3;
  w.requests.sfx_request_3 = 9;
  w.requests.music_request.set(0x11);
  w.requests.timer_request.set(0x0280);
  w.requests.timer_stop = 1;
  w.snapshot.flags = 0x05;
  w.mailbox.shield_bits = 0x01;  // a shield hit took the shield
  w.mailbox.guard = 0x80;
  w.mailbox.carry_x.set(0x1234);
  w.mailbox.carry_y.set(0x0456);
  w.mailbox.platform = 1;
  w.mailbox.stomp_bounce = 1;
  p.absorb_object_events(w, true);
  EXPECT_EQ(p.sound_1, 3);
  EXPECT_EQ(p.sound_2, 0);
  EXPECT_EQ(p.sound_3, 9);
  EXPECT_EQ(p.music_request, 0x11);
  EXPECT_EQ(p.timer, 0x0280);
  EXPECT_EQ(p.timer_stop, 1);
  EXPECT_EQ(p.flags, 0x01);
  EXPECT_EQ(p.blink_timer, 0x80);
  EXPECT_EQ(p.x, 0x1234);
  EXPECT_EQ(p.y, 0x0456);
  EXPECT_EQ(p.on_platform, 1);
  EXPECT_EQ(p.jumping, 1);
  EXPECT_EQ(p.vertical_index, 0x4B);
  EXPECT_EQ(w.requests.sfx_request + w.requests.sfx_request_3, 0);
  EXPECT_FALSE(w.requests.music_request.present);
  EXPECT_FALSE(w.requests.timer_request.present);
  EXPECT_FALSE(w.mailbox.carry_x.present || w.mailbox.carry_y.present);
  EXPECT_EQ(w.requests.timer_stop, 1);  // a standing state, read as it is

  // Copies equal to what the snapshot handed over change nothing.
  PlayerSim q;
  objects::ObjectWorld same;
  q.flags = 0x09;
  q.blink_timer = 0x30;
  q.absorb_object_events(same, false);
  EXPECT_EQ(q.flags, 0x09);
  EXPECT_EQ(q.blink_timer, 0x30);
}

// Progress byte i lands at slot byte 8 + i, so byte 0 goes to 8 and byte 41 to 49. The map node
// goes to byte 0, the coins to 64 and 65, the stage counter to 66, lives to 67 and the slot
// argument to 68. Byte 69 is the byte sum of the fields set here: 44+128+9+55+2+21+7+1 = 267,
// stored as 0x0B.
TEST(PlayerSaveSlot, BuiltFromTheProgressAndCounters) {
  PlayerSim p;
  p.map_node = 44;
  p.progress[0] = 0x80;
  p.progress[41] = 0x09;
  p.coins_low = 0x37;
  p.coins_high = 2;
  p.stage_counter = 0x15;
  p.lives = 0x07;
  const save::SaveSlot slot = p.to_save_slot(1);
  const auto bytes = slot.to_bytes();
  EXPECT_EQ(bytes[0], 44);
  EXPECT_EQ(bytes[8], 0x80);
  EXPECT_EQ(bytes[49], 0x09);
  EXPECT_EQ(bytes[50], 0x00);
  EXPECT_EQ(bytes[64], 0x37);
  EXPECT_EQ(bytes[65], 2);
  EXPECT_EQ(bytes[66], 0x15);
  EXPECT_EQ(bytes[67], 0x07);
  EXPECT_EQ(bytes[68], 1);
  EXPECT_EQ(bytes[69], static_cast<std::uint8_t>(44 + 0x80 + 0x09 + 0x37 + 2 + 0x15 + 7 + 1));
  EXPECT_TRUE(save::SaveSlot::is_valid(bytes));
}

}  // namespace
}  // namespace orv2::player
