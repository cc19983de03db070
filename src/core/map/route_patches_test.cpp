/*
 * Exercises the unlock rule, route patch drawing and cursor pose sprites against the shared
 * fixture manifest and against small hand-built manifests. Expected tile positions are worked out
 * by hand from placement plus offset modulo 32.
 */
#include "core/map/route_patches.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/map/cursor_pose.hpp"
#include "tests/support/world_docs.hpp"

namespace orv2::map {
namespace {

// The fixture manifest; the tests below rely on its screen 1, screen 6 and cursor pose 2 entries.
OverworldManifest manifest() {
  return *OverworldManifest::from_value(test::overworld_manifest_tree());
}

// Index of (column, row) in a row-by-row 32-wide tile map.
std::size_t at(std::size_t column, std::size_t row) {
  return row * kScreenTilemapSide + column;
}

PatchStream patch_of(std::vector<PatchTile> tiles) {
  PatchStream patch;
  patch.tiles = std::move(tiles);
  return patch;
}

// Only screen and placements are set; the mask stays at its default, which the later test relies
// on being in force with an all-zero progress block.
DynamicUnlock unlock_of(std::uint8_t screen, std::vector<PatchPlacement> placements) {
  DynamicUnlock unlock;
  unlock.screen_id = screen;
  unlock.patches = std::move(placements);
  return unlock;
}

TEST(RoutePatches, UnlockInForce) {
  struct Case {
    std::uint64_t offset;
    std::uint8_t mask;
    std::uint8_t byte_value;  // written at the offset when it lies inside the block
    bool in_force;
  };
  // 0x80 & 0x82 is nonzero, so any shared bit is enough, while 0xFE & 1 = 0 fails.
  const Case cases[] = {
      {1000, 0, 0, true},  // mask 0: always, whatever the offset
      {7, 1, 0, false},      {7, 1, 1, true},  {7, 1, 0xFE, false},
      {7, 0x82, 0x80, true}, {41, 1, 1, true},  // the last byte of the block
      {42, 1, 0, false},                        // past the end reads as 0
  };
  for (const auto& c : cases) {
    std::array<std::uint8_t, kProgressBlockBytes> progress{};
    // An offset outside the block leaves every byte zero, so the offset-42 case checks that an
    // out-of-block offset is not in force.
    if (c.offset < progress.size()) progress[c.offset] = c.byte_value;
    DynamicUnlock unlock;
    unlock.progress_offset = c.offset;
    unlock.mask = c.mask;
    EXPECT_EQ(unlock_in_force(unlock, progress), c.in_force) << c.offset << " mask " << int(c.mask);
  }
}

TEST(RoutePatches, DrawsUnlocksInForceOnTheirScreen) {
  const auto m = manifest();
  std::array<std::uint8_t, kProgressBlockBytes> progress{};
  std::array<std::uint8_t, kScreenTilemapBytes> map{};

  draw_route_patches(m, 1, progress, map);
  EXPECT_EQ(map, (std::array<std::uint8_t, kScreenTilemapBytes>{})) << "no progress bit: nothing drawn";

  // The same map is reused, so the all-zero check above shows the first call drew nothing.
  progress[7] = 1;
  draw_route_patches(m, 1, progress, map);
  EXPECT_EQ(map[at(4, 5)], 0x21);
  EXPECT_EQ(map[at(5, 5)], 0x22);
  EXPECT_EQ(map[at(4, 6)], 0x31);
  EXPECT_EQ(map[at(12, 4)], 0) << "route_b needs progress byte 8";

  // Screen 6's unlock has mask 0: in force with an empty progress block.
  std::array<std::uint8_t, kProgressBlockBytes> none{};
  std::array<std::uint8_t, kScreenTilemapBytes> screen6{};
  draw_route_patches(m, 6, none, screen6);
  EXPECT_EQ(screen6[at(31, 31)], 0x51);

  // The hub is never drawn, even with an unlock for screen 0 in force.
  auto hub = m;
  // Moves unlock 2 onto the hub while progress byte 7 is still set, so only the hub early return
  // keeps the map empty.
  hub.dynamic_unlocks[2].screen_id = kHubScreen;
  std::array<std::uint8_t, kScreenTilemapBytes> hub_map{};
  draw_route_patches(hub, kHubScreen, progress, hub_map);
  EXPECT_EQ(hub_map, (std::array<std::uint8_t, kScreenTilemapBytes>{}));
}

TEST(RoutePatches, PositionsWrapWithinTheMap) {
  struct Case {
    std::uint8_t x, y, dx, dy;
    std::size_t column, row;
  };
  // 255 % 32 = 31, and 200 + 100 = 300, with 300 % 32 = 12.
  const Case cases[] = {
      {30, 0, 3, 0, 1, 0},       // wraps within its row, no carry into the next
      {0, 31, 0, 2, 0, 1},       // row wraps to the top
      {0, 0, 255, 255, 31, 31},  // 255 is one left and one up
      {200, 0, 100, 0, 12, 0},   // the sum is taken before the modulo
  };
  for (const auto& c : cases) {
    OverworldManifest m;
    m.patches.push_back(patch_of({{c.dx, c.dy, 0x77}}));
    const DynamicUnlock unlock = unlock_of(3, {PatchPlacement{c.x, c.y, {0}}});
    std::array<std::uint8_t, kScreenTilemapBytes> map{};
    draw_unlock(m, unlock, map);
    EXPECT_EQ(map[at(c.column, c.row)], 0x77)
        << int(c.x) << "+" << int(c.dx) << ", " << int(c.y) << "+" << int(c.dy);
    // A single 0x77 in the map shows that each case writes exactly one tile.
    EXPECT_EQ(std::count(map.begin(), map.end(), 0x77), 1);
  }
}

TEST(RoutePatches, SkipsMissingPatchesAndLaterWritesWin) {
  OverworldManifest m;
  m.patches.push_back(patch_of({{0, 0, 0x10}}));
  m.patches.push_back(patch_of({{0, 0, 0x20}, {1, 0, 0x21}}));
  m.dynamic_unlocks.push_back(unlock_of(2, {PatchPlacement{5, 5, {}}}));
  // Drawn in order: id 0 puts 0x10 at (5,5), id 2 is skipped, and id 1 overwrites (5,5) with 0x20
  // and puts 0x21 at (6,5). The next unlock then writes 0x10 over (6,5).
  m.dynamic_unlocks.push_back(unlock_of(2, {PatchPlacement{5, 5, {0, 2, 1}}}));
  m.dynamic_unlocks.push_back(unlock_of(2, {PatchPlacement{6, 5, {0}}}));
  std::array<std::uint8_t, kProgressBlockBytes> progress{};
  std::array<std::uint8_t, kScreenTilemapBytes> map{};
  draw_route_patches(m, 2, progress, map);
  EXPECT_EQ(map[at(5, 5)], 0x20) << "id 2 (== number of patches) skipped, id 1 after it still drawn";
  EXPECT_EQ(map[at(6, 5)], 0x10) << "a later unlock replaces an earlier write";
}

TEST(CursorPose, SpritesFromThePosePosition) {
  auto m = manifest();
  // Offsets in the document play no part: sprite i always goes to (8 (i mod 2), 8 (i / 2)).
  m.cursor_poses[2].tiles[0].dx = 50;
  // Pose 2's sprites come from fixed 8-pixel grid slots, so the dx of 50 set above has no effect.
  const auto pose = cursor_pose_sprites(m, 2);
  ASSERT_EQ(pose.size(), 4u);
  EXPECT_EQ(pose.sprites[0], (CursorSprite{0, 0, 0x48, 2}));
  EXPECT_EQ(pose.sprites[1], (CursorSprite{8, 0, 0x49, 2}));
  EXPECT_EQ(pose.sprites[2], (CursorSprite{0, 8, 0x4A, 2}));
  EXPECT_EQ(pose.sprites[3], (CursorSprite{8, 8, 0x4B, 2}));

  m.cursor_poses[2].tiles[0].tile = kHiddenCursorTile;
  const auto hidden = cursor_pose_sprites(m, 2);
  // Hiding tile 0 removes its sprite without moving the rest: the first remaining sprite keeps its
  // slot position (8, 0).
  ASSERT_EQ(hidden.size(), 3u);
  EXPECT_EQ(hidden.sprites[0], (CursorSprite{8, 0, 0x49, 2}));

  // Index 10 lies one past the resized list, and an empty manifest has no poses, so both give no
  // sprites.
  m.cursor_poses.resize(10);
  EXPECT_EQ(cursor_pose_sprites(m, 10).size(), 0u);
  EXPECT_EQ(cursor_pose_sprites(OverworldManifest{}, 0).size(), 0u);
}

}  // namespace
}  // namespace orv2::map
