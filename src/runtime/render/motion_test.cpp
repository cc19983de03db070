/*
 * Checks motion_offsets against hand-traced numbers. Each test builds a previous and a current
 * snapshot with snapshot_at, changes one thing, and compares the offsets that come back. The cases
 * cover camera rounding, clamping of t and scale, the inputs that give neutral offsets, 16-bit
 * wrap of camera x, the player and shield, and matching of lists by index and by slot. The
 * expected camera offsets follow round((1 - t) * scale * move), with halves rounded away from
 * zero.
 */
#include "runtime/render/motion.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace orv2::render {
namespace {

// Both snapshots get level 3, so the level check never forces neutral offsets here. Lists stay
// empty, and the player and shield stay hidden.
MotionSnapshot snapshot_at(std::uint16_t camera_x, std::int16_t camera_y) {
  MotionSnapshot snapshot;
  snapshot.camera_x = camera_x;
  snapshot.camera_y = camera_y;
  snapshot.level = 3;
  return snapshot;
}

// Checks every list and offset but not scale, because scale is set even when nothing is smoothed.
bool neutral(const MotionOffsets& offsets) {
  return offsets.fireballs.empty() && offsets.effects.empty() && offsets.objects.empty() &&
         offsets.camera == MotionOffset{} && offsets.player == MotionOffset{} && offsets.shield == MotionOffset{};
}

TEST(Motion, CameraOffsetIsTheUnshownPartOfTheMove) {
  struct Case {
    const char* name;
    int dx, dy;
    std::uint64_t scale;
    float t;
    MotionOffset camera;
  };
  // With k = (t - 1) * scale, the camera offset is -round(k * move). For -3 at t 0.5 and scale 1,
  // k * move is 1.5, which rounds to 2 and gives -2.
  const Case cases[] = {
      {"+4 at t 0.5, scale 3: k -1.5, round(-6)", 4, 0, 3, 0.5f, {6, 0}},
      {"-3 at t 0.5, scale 1: round(1.5) rounds away from zero", -3, 0, 1, 0.5f, {-2, 0}},
      {"+3 at t 0.5, scale 1", 3, 0, 1, 0.5f, {2, 0}},
      {"t 0 shows the previous position", 8, -8, 2, 0.0f, {16, -16}},
      {"t below 0 counts as 0", 8, 0, 1, -3.0f, {8, 0}},
      {"t 1 shows the current position", 4, 4, 3, 1.0f, {0, 0}},
      {"t above 1 counts as 1", 4, 4, 3, 7.0f, {0, 0}},
      {"NaN counts as the current position", 4, 4, 3, std::numeric_limits<float>::quiet_NaN(), {0, 0}},
      {"scale 0 counts as 1", 4, 0, 0, 0.0f, {4, 0}},
  };
  for (const Case& c : cases) {
    const std::optional<MotionSnapshot> previous = snapshot_at(100, 50);
    const std::optional<MotionSnapshot> current =
        snapshot_at(static_cast<std::uint16_t>(100 + c.dx), static_cast<std::int16_t>(50 + c.dy));
    const MotionOffsets offsets = motion_offsets(previous, current, c.scale, c.t);
    EXPECT_EQ(offsets.camera, c.camera) << c.name;
    EXPECT_EQ(offsets.scale, std::max<std::uint64_t>(c.scale, 1)) << c.name;
  }
}

TEST(Motion, LargeJumpsMissingSnapshotsAndNewLevelsAreNotSmoothed) {
  // The player is visible in both frames and moves only 2. It is still left at 0 once the camera's
  // move makes the whole picture unsmoothed.
  MotionSnapshot previous = snapshot_at(100, 50);
  previous.player_visible = true;
  MotionSnapshot current = previous;
  current.player_x = 2;
  current.camera_x = 109;  // moved 9
  EXPECT_TRUE(neutral(motion_offsets(previous, current, 2, 0.5f)));
  current.camera_x = 100;
  // A move of -9 on y is also past 8.
  current.camera_y = 41;
  EXPECT_TRUE(neutral(motion_offsets(previous, current, 2, 0.5f)));
  current = previous;
  current.camera_x = 104;
  // A move of 4 would be smoothed, but the level number differs.
  current.level = 4;
  EXPECT_TRUE(neutral(motion_offsets(previous, current, 2, 0.5f)));
  EXPECT_TRUE(neutral(motion_offsets(std::nullopt, current, 2, 0.5f)));
  EXPECT_TRUE(neutral(motion_offsets(previous, std::nullopt, 2, 0.5f)));
  // Scale is clamped to 1 even with no snapshots.
  EXPECT_EQ(motion_offsets(std::nullopt, std::nullopt, 0, 0.5f).scale, 1u);
}

TEST(Motion, CameraDifferencesWrapAtSixteenBits) {
  // Once the difference wraps at 16 bits, 0xFFFE to 0x0002 is +4. At t 0 and scale 1, all 4 of it
  // remains.
  const MotionOffsets offsets = motion_offsets(snapshot_at(0xFFFE, 0), snapshot_at(0x0002, 0), 1, 0.0f);
  EXPECT_EQ(offsets.camera, (MotionOffset{4, 0}));
}

TEST(Motion, PlayerAndShieldAddTheirOwnShiftToTheCameraOffset) {
  MotionSnapshot previous = snapshot_at(100, 50);
  previous.player_visible = true;
  previous.player_x = 90;
  previous.player_y = 40;
  previous.shield_visible = true;
  previous.shield_x = 90;
  previous.shield_y = 40;
  MotionSnapshot current = previous;
  current.camera_x = 102;
  current.player_x = 92;  // moved with the camera: fixed against the background
  current.player_y = 37;
  current.shield_x = 99;  // moved 9: takes the camera offset
  // Here k = (0.5 - 1) * 2 = -1, and the camera moved 2, giving a camera offset of 2. Player x is
  // 2 + (-1 * 2) = 0, and player y is 0 + (-1 * -3) = 3.
  const MotionOffsets offsets = motion_offsets(previous, current, 2, 0.5f);
  EXPECT_EQ(offsets.camera, (MotionOffset{2, 0}));
  EXPECT_EQ(offsets.player, (MotionOffset{0, 3}));
  EXPECT_EQ(offsets.shield, (MotionOffset{2, 0}));

  current.player_visible = false;  // shown in one frame only: the camera's offset
  EXPECT_EQ(motion_offsets(previous, current, 2, 0.5f).player, (MotionOffset{2, 0}));
}

TEST(Motion, FireballsAndEffectsMatchByIndex) {
  MotionSnapshot previous = snapshot_at(100, 50);
  previous.fireballs = {{10, 10}};
  previous.effects = {{10, 10}, {20, 20}};
  MotionSnapshot current = previous;
  current.camera_x = 104;
  current.fireballs = {{14, 12}, {30, 30}};     // grew by one
  current.effects = {{1, 10}, {20, 20}};        // first moved 9
  // Here k = -0.5 and the camera offset is 2. Fireball 0 moved (4, 2), giving (2 - 2, 0 - 1).
  // Fireball 1 has no previous entry and effect 0 moved 9, so both take the camera offset. The
  // lists take the current snapshot's lengths.
  const MotionOffsets offsets = motion_offsets(previous, current, 1, 0.5f);
  ASSERT_EQ(offsets.camera, (MotionOffset{2, 0}));
  EXPECT_EQ(offsets.fireballs, (std::vector<MotionOffset>{{0, -1}, {2, 0}}));
  EXPECT_EQ(offsets.effects, (std::vector<MotionOffset>{{2, 0}, {2, 0}}));
  EXPECT_EQ(offsets.fireball(1), (MotionOffset{2, 0}));
  EXPECT_EQ(offsets.fireball(5), offsets.camera);
  EXPECT_EQ(offsets.effect(2), offsets.camera);
}

TEST(Motion, ObjectsMatchByTheirSlotByte) {
  MotionSnapshot previous = snapshot_at(100, 50);
  previous.objects = {{3, 10, 10}, {5, 50, 50}, {3, 99, 99}};
  MotionSnapshot current = previous;
  current.camera_x = 104;
  // Swapped order; slot 0x103 reads as slot 3 (first previous match at x 10); slot 7 is new.
  current.objects = {{5, 52, 50}, {0x103, 12, 10}, {7, 0, 0}};
  // Slots 5 and 3 each moved 2 on x, giving 2 - 1 = 1. Slot 7 has no match and takes the camera's
  // (2, 0). Results keep the current order, with slots stored as bytes.
  const MotionOffsets offsets = motion_offsets(previous, current, 1, 0.5f);
  EXPECT_EQ(offsets.objects,
            (std::vector<MotionObjectOffset>{{5, 1, 0}, {3, 1, 0}, {7, 2, 0}}));
  EXPECT_EQ(offsets.object(3), (MotionOffset{1, 0}));
  EXPECT_EQ(offsets.object(9), offsets.camera);
}

}  // namespace
}  // namespace orv2::render
