/*
 * Checks CastleRoom against fixed expectations: the object-list loader on hand-built byte strings,
 * the coin and bell room factories on fixture scripts, sprite output, tile patching, the reel
 * carry and door-node helpers, the left-button give-up, and the DividerQueue ring. Most tests
 * build a room, set a few game fields by hand, call one method and compare whole values, and the
 * streamed label names the failing case. Tests that remove one blob from the fixture show what the
 * factories do when that data is absent.
 */
#include "core/bonus_room/castle_room.hpp"

#include <gtest/gtest.h>

#include "core/joypad/joypad_byte.hpp"
#include "tests/support/bonus_room_fixture.hpp"
#include "tests/support/world_docs.hpp"

namespace orv2::bonus_room {
namespace {

// Every slot that a list does not fill must read back as this after loading; the sprite test also
// fills slots with it so that they stay out of the output.
constexpr RoomObject kHiddenObject{0xFF, 0xFF, 0xFF};

// Each list is read in three-byte records and ends at a record whose first byte is 255. The
// terminator takes a whole record, so in the first case 0xFF, 9, 9 is skipped and list 2 starts at
// 7, 8, 9.
TEST(CastleRoom, LoadObjectListsReadsTwoListsEachEndedBy255) {
  struct Case {
    const char* name;
    assets::Bytes bytes;
    std::vector<RoomObject> first;   // the leading entries of list 1; the rest hidden
    std::vector<RoomObject> second;  // likewise of list 2
  };
  assets::Bytes sixteen;
  // Seventeen records with no terminator: the first sixteen fill list 1, which ends by being full,
  // and the seventeenth becomes the first entry of list 2.
  for (std::uint8_t i = 0; i < 17; ++i) sixteen.insert(sixteen.end(), {i, 1, 2});
  const Case cases[] = {
      {"two lists", {1, 2, 3, 4, 5, 6, 0xFF, 9, 9, 7, 8, 9, 0xFF, 0, 0}, {{1, 2, 3}, {4, 5, 6}}, {{7, 8, 9}}},
      {"empty first list", {0xFF, 0, 0, 7, 8, 9}, {}, {{7, 8, 9}}},
      {"a record cut short ends the reading", {1, 2, 3, 4, 5}, {{1, 2, 3}}, {}},
      {"cut short in the second list", {1, 2, 3, 0xFF, 0, 0, 7, 8}, {{1, 2, 3}}, {}},
      {"no bytes", {}, {}, {}},
      {"sixteen records end the first list",
       sixteen,
       {{0, 1, 2},
        {1, 1, 2},
        {2, 1, 2},
        {3, 1, 2},
        {4, 1, 2},
        {5, 1, 2},
        {6, 1, 2},
        {7, 1, 2},
        {8, 1, 2},
        {9, 1, 2},
        {10, 1, 2},
        {11, 1, 2},
        {12, 1, 2},
        {13, 1, 2},
        {14, 1, 2},
        {15, 1, 2}},
       {{16, 1, 2}}},
  };
  for (const Case& c : cases) {
    CastleRoom room;
    // A non-hidden filler shows that the loader overwrites every slot of the list, not only the
    // ones it reads.
    room.objects.fill({1, 1, 1});
    room.load_object_lists(c.bytes);
    ObjectList first;
    first.fill(kHiddenObject);
    // The expected list is hidden everywhere except its leading entries.
    std::ranges::copy(c.first, first.begin());
    ObjectList second;
    second.fill(kHiddenObject);
    std::ranges::copy(c.second, second.begin());
    EXPECT_EQ(room.objects, first) << c.name;
    EXPECT_EQ(room.extras, second) << c.name;
  }
}

TEST(CastleRoom, CoinRoomStartsWithThePlayerWalkingIn) {
  const castle::CastleScripts scripts = test::bonus_room_scripts();
  CastleRoom room = CastleRoom::coin_room(scripts, 10);
  EXPECT_EQ(room.kind(), RoomKind::Coin);
  EXPECT_EQ(room.game.state, 4);
  EXPECT_EQ(room.sound.effect, 5);
  // Player fields are y, x, sprite. y 156 is where the 32-step walk-in of the coin room test
  // begins, and the sprite is list 20 plus the walk-in offset 16.
  EXPECT_EQ(room.player, (RoomPlayer{156, 40, 20 + 16}));
  EXPECT_EQ(room.objects[1], (RoomObject{120, 64, 2}));
  EXPECT_EQ(room.objects[6], kHiddenObject);
  EXPECT_EQ(room.extras[0], kHiddenObject);
  EXPECT_EQ(room.blobs.script, room.blobs.shared_script);
  EXPECT_EQ(room.blobs.panels.size(), 936u);
  EXPECT_EQ(room.slot_pointer, 0x4A1A);

  // Completing with power-up 2 and a carry of reel 0x7C and clock 0x33 stores both bytes as given,
  // and moves the sprite base from 20 to 40 while the walk-in offset stays.
  room.complete_coin_room(2, {0x7C, 0x33});
  EXPECT_EQ(room.game.power_up, 2);
  EXPECT_EQ(room.game.reel_position, 0x7C);
  EXPECT_EQ(room.game.animation_clock, 0x33);
  EXPECT_EQ(room.player.sprite, 40 + 16);

  // With the room's sprite blob removed, the object lists keep their hidden fill.
  const CastleRoom bare = CastleRoom::coin_room(
      test::castle_scripts_of(test::without_blob(test::bonus_room_blobs(), "coin_room_10_sprites")), 10);
  EXPECT_EQ(bare.objects[1], kHiddenObject) << "no sprite blob: everything hidden";

  // Empty scripts give an empty script blob and a sprite of just the walk-in offset 16 over a base
  // of 0.
  const CastleRoom empty = CastleRoom::coin_room(castle::CastleScripts{}, 9);
  EXPECT_TRUE(empty.blobs.script.empty());
  EXPECT_EQ(empty.player.sprite, 16);
}

TEST(CastleRoom, BellRoomsStartAtTheRightEdge) {
  const castle::CastleScripts scripts = test::bonus_room_scripts();
  struct Case {
    std::uint8_t variant;
    std::uint16_t slot_start;
  };
  // Only part of the variant byte picks the slot start: 0x10 and 0x11 pick like 0 and 1, and 0xFF
  // picks like 2.
  for (const Case c : {Case{0, 0x4A1A}, Case{1, 0x4A2F}, Case{2, 0x4A58}, Case{0x11, 0x4A2F},
                       Case{0x10, 0x4A1A}, Case{0xFF, 0x4A58}}) {
    const CastleRoom a = CastleRoom::bell_room_a(scripts, c.variant);
    EXPECT_EQ(a.slot_start, c.slot_start) << int{c.variant};
    // The slot pointer starts where its slot begins.
    EXPECT_EQ(a.slot_pointer, c.slot_start) << int{c.variant};
  }
  const CastleRoom a = CastleRoom::bell_room_a(scripts, 0);
  EXPECT_EQ(a.kind(), RoomKind::BellA);
  EXPECT_EQ(a.blobs.script.size(), 1288u);
  EXPECT_EQ(a.player, (RoomPlayer{124, 240, 20}));
  EXPECT_EQ(a.sound.effect, 5);
  EXPECT_EQ(a.sound.music, 21);
  EXPECT_EQ(a.items.state, (std::array<std::uint8_t, 5>{3, 3, 3, 3, 3}));
  EXPECT_EQ(a.items.x, (std::array<std::uint8_t, 5>{144, 144, 144, 144, 144}));
  std::array<std::uint8_t, 5> countdowns{};
  for (std::size_t i = 0; i < 5; ++i) countdowns[i] = a.items.slots[i].countdown;
  // The five item countdowns start at 2 and are spaced 24 apart.
  EXPECT_EQ(countdowns, (std::array<std::uint8_t, 5>{2, 26, 50, 74, 98}));
  EXPECT_EQ(a.objects[2], (RoomObject{100, 49, 32}));

  const assets::Bytes map = test::pattern_bytes(1024, 3);
  // The room map passed in is kept unchanged.
  const CastleRoom b = CastleRoom::bell_room_b(scripts, map);
  EXPECT_EQ(b.kind(), RoomKind::BellB);
  EXPECT_EQ(b.blobs.script.size(), 1258u);
  EXPECT_EQ(b.blobs.room_map, map);
  EXPECT_EQ(b.player, (RoomPlayer{124, 240, 20}));
  EXPECT_EQ(b.sound.music, 21);
  EXPECT_EQ(b.objects[15], (RoomObject{0, 100, 0xFF}));
  EXPECT_EQ(b.extras[12], (RoomObject{16, 12, 0xFF}));
}

TEST(CastleRoom, SpritesDrawThePlayerThenObjectsOneToFifteen) {
  CastleRoom room = CastleRoom::coin_room(test::bonus_room_scripts(), 9);
  room.player = {100, 50, 20};
  room.objects.fill(kHiddenObject);
  room.objects[0] = {10, 10, 3};  // never drawn
  room.objects[2] = {30, 40, 5};
  room.objects[3] = {0xFF, 40, 6};  // hidden by x
  room.objects[4] = {50, 0, 7};     // its cell lands on y 0 and is left out
  room.objects[15] = {60, 70, 8};
  // own_sprites skips object 0, any object with x 0xFF and any whose cell lands on y 0. It writes
  // each object's x, y as an entry ordered y, x, while the player's y, x pass through as they are.
  EXPECT_EQ(room.own_sprites(),
            (std::vector<video::OamEntry>{{100, 50, 20, 0}, {40, 30, 5, 0}, {70, 60, 8, 0}}));

  // Each of the 21 player lists holds two mappings whose offsets are added to the player's
  // position: 100 - 16 and 50 - 8 give the first entry 84, 42, and 100 + 0 and 50 + 4 give the
  // second entry 100, 54.
  const std::vector<level_docs::SpriteMapping> player_lists(21, {{-16, -8, 0x70, 0x20}, {0, 4, 0x71, 0}});
  EXPECT_EQ(room.sprites(room.blobs.room_sprite_table, player_lists),
            (std::vector<video::OamEntry>{
                {84, 42, 0x70, 0x20}, {100, 54, 0x71, 0}, {40, 30, 5, 0}, {70, 60, 8, 0}}));
  // Sprite 21 indexes past the 21 lists, so the player draws nothing and only the two visible
  // objects remain.
  room.player.sprite = 21;
  EXPECT_EQ(room.sprites(room.blobs.room_sprite_table, player_lists).size(), 2u) << "no such player list";
}

TEST(CastleRoom, PatchTilesRotatesThreeTilesInACoinRoom) {
  video::TileSet base(384);
  base[211].fill(1);
  base[231].fill(2);
  base[341].fill(3);
  struct Case {
    std::uint8_t phase;
    std::uint8_t t211, t231, t341;
  };
  // With tiles 211, 231 and 341 first holding patterns 1, 2 and 3, the phase picks which of the
  // three ends up with pattern 1; the other two end up with pattern 3.
  for (const Case c : {Case{0, 1, 3, 3}, Case{1, 3, 1, 3}, Case{2, 3, 3, 1}}) {
    CastleRoom room;
    room.game.tiles_changed = 1;
    room.game.tile_phase = c.phase;
    video::TileSet tiles = base;
    room.patch_tiles(tiles);
    EXPECT_EQ(tiles[211][0], c.t211) << int{c.phase};
    EXPECT_EQ(tiles[231][0], c.t231) << int{c.phase};
    EXPECT_EQ(tiles[341][0], c.t341) << int{c.phase};
  }
  // With tiles_changed left at 0, patch_tiles leaves the set alone whatever the phase.
  CastleRoom unchanged;
  unchanged.game.tile_phase = 1;
  video::TileSet tiles = base;
  unchanged.patch_tiles(tiles);
  EXPECT_EQ(tiles, base) << "the phase has not moved yet";
  // A bell room is not patched, even with tiles_changed set.
  CastleRoom bell;
  bell.game.kind = static_cast<std::uint8_t>(RoomKind::BellA);
  bell.game.tiles_changed = 1;
  bell.patch_tiles(tiles);
  EXPECT_EQ(tiles, base);
  CastleRoom coin;
  coin.game.tiles_changed = 1;
  // A set of 341 tiles has no index 341, so nothing is written.
  video::TileSet few(341);
  coin.patch_tiles(few);
  EXPECT_EQ(few, video::TileSet(341)) << "too few tiles";
}

TEST(CastleRoom, CarryPanelRowAndDoorNode) {
  struct Case {
    std::uint8_t reel;
    std::uint8_t carried;
    std::uint8_t row;
  };
  // The carry applies pick_prize's row clamp. A reel whose row (reel >> 2) & 31 is 30 or 31 is
  // masked with 0x77, so 0x78 becomes 0x70 and 0xFB (row 30) becomes 0x73. 0x74 (row 29) and 0x80
  // (row 0) pass unchanged.
  for (const Case c : {Case{0, 0, 0}, Case{0x74, 0x74, 29}, Case{0x78, 0x70, 29}, Case{0x7F, 0x77, 29},
                       Case{0xF4, 0xF4, 29}, Case{0xFB, 0x73, 29}, Case{0x80, 0x80, 0}}) {
    CastleRoom room;
    room.game.reel_position = c.reel;
    room.game.animation_clock = 9;
    EXPECT_EQ(room.carry(), (RoomCarry{c.carried, 9})) << int{c.reel};
    EXPECT_EQ(coin_panel_row(c.reel), c.row) << int{c.reel};
  }
  // The door node is 123 minus the room number for rooms 9 to 12 and empty otherwise.
  EXPECT_EQ(coin_room_door_node(9), 113);
  EXPECT_EQ(coin_room_door_node(10), 112);
  EXPECT_EQ(coin_room_door_node(11), 111);
  EXPECT_EQ(coin_room_door_node(12), 110);
  EXPECT_FALSE(coin_room_door_node(8));
  EXPECT_FALSE(coin_room_door_node(13));
}

TEST(CastleRoom, LeftGivesUpOnlyWhereTheMapAllowsIt) {
  struct Case {
    RoomKind kind;
    std::uint8_t state;
    std::uint8_t held;
    std::uint8_t expected_state;
  };
  // Left gives up to state 9 only in bell room A states 4 to 6 and bell room B state 5. Other
  // buttons held with left do not stop it, and the coin room ignores left.
  const Case cases[] = {
      {RoomKind::BellA, 4, joypad::kPadLeft, 9}, {RoomKind::BellA, 5, joypad::kPadLeft | joypad::kPadA, 9},
      {RoomKind::BellA, 6, joypad::kPadLeft, 9}, {RoomKind::BellA, 3, joypad::kPadLeft, 3},
      {RoomKind::BellA, 7, joypad::kPadLeft, 7}, {RoomKind::BellA, 5, joypad::kPadRight, 5},
      {RoomKind::BellB, 5, joypad::kPadLeft, 9}, {RoomKind::BellB, 4, joypad::kPadLeft, 4},
      {RoomKind::Coin, 1, joypad::kPadLeft, 1},
  };
  for (const Case& c : cases) {
    CastleRoom room;
    room.game.kind = static_cast<std::uint8_t>(c.kind);
    room.game.state = c.state;
    room.game.counter = 3;
    room.give_up_on_left(c.held);
    EXPECT_EQ(room.game.state, c.expected_state) << int(c.kind) << "/" << int{c.state};
    // Only bell room B sets the counter when it gives up, and it sets it to 20.
    const bool counter_set = c.kind == RoomKind::BellB && c.expected_state == 9;
    EXPECT_EQ(room.game.counter, counter_set ? 20 : 3);
  }
}

TEST(DividerQueue, HandsOutBytesInOrderAroundTheRing) {
  // Capacity 3: after one take the ring wraps, and pushes 3 and 4 fill it again while 2 is still
  // waiting.
  DividerQueue queue(3);
  EXPECT_TRUE(queue.push(1));
  EXPECT_TRUE(queue.push(2));
  EXPECT_EQ(queue.take(), 1);
  EXPECT_TRUE(queue.push(3));
  EXPECT_TRUE(queue.push(4));
  EXPECT_FALSE(queue.push(5)) << "full";
  EXPECT_EQ(queue.take(), 2);
  EXPECT_EQ(queue.take(), 3);
  EXPECT_EQ(queue.take(), 4);
  EXPECT_EQ(queue.take(), std::nullopt);
  // A default queue has capacity 0, so a count of 0 already equals its size and every push is
  // refused.
  EXPECT_FALSE(DividerQueue{}.push(1));
}

}  // namespace
}  // namespace orv2::bonus_room
