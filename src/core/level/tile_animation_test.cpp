/*
 * Tests frame timing, row choice and clipping of the tile animation. Each source byte records
 * which 64-byte frame it came from, so a single copied byte shows the row and phase that were
 * used.
 */
#include "core/level/tile_animation.hpp"

#include <vector>

#include <gtest/gtest.h>

namespace orv2::level {
namespace {

// Byte i of a source holds its 64-byte frame number: row x 4 + phase.
std::vector<std::uint8_t> coded_source(std::size_t length) {
  std::vector<std::uint8_t> s(length);
  for (std::size_t i = 0; i < length; ++i) s[i] = static_cast<std::uint8_t>(i / 64);
  return s;
}

TEST(TileAnimation, Value0x31StepsEverySixFramesThroughRowZero) {
  TileAnimState state;
  const auto source = coded_source(4096);
  // The 0xEE fill shows which bytes the copy left alone, just outside 0xA00..0xA3F.
  std::vector<std::uint8_t> block(4096, 0xEE);
  std::vector<int> step_frames;
  std::vector<std::uint8_t> phases;
  for (int frame = 1; frame <= 24; ++frame) {
    if (const auto step = step_tile_anim(state, 0x31, false)) {
      EXPECT_EQ(step->index, 0x30);
      EXPECT_EQ(step->row, 0);
      EXPECT_EQ(step->speed, 3);
      // state.phase has already advanced by this point, so the first copy uses phase 1, the second
      // phase 2, and so on.
      copy_tile_anim_frame(source, step->row, state.phase, block);
      step_frames.push_back(frame);
      phases.push_back(block[0xA00]);
      EXPECT_EQ(block[0xA3F], block[0xA00]);
    }
  }
  EXPECT_EQ(step_frames, (std::vector<int>{6, 12, 18, 24}));
  // The fourth step wraps the phase from 3 back to 0 through the & 3 mask.
  EXPECT_EQ(phases, (std::vector<std::uint8_t>{1, 2, 3, 0}));
  EXPECT_EQ(block[0x9FF], 0xEE);
  EXPECT_EQ(block[0xA40], 0xEE);
}

TEST(TileAnimation, RowComesFromTheLowNibbleOfValueMinusOne) {
  TileAnimState state;
  const auto source = coded_source(4096);
  std::vector<std::uint8_t> block(4096, 0);
  const auto step = step_tile_anim(state, 0x03, false);  // speed 0: every frame, row 2
  ASSERT_TRUE(step);
  copy_tile_anim_frame(source, step->row, state.phase, block);
  // Value 3 gives index 2, row 2, and the first step moves to phase 1: 2 x 4 + 1 = 9.
  EXPECT_EQ(block[0xA00], 2 * 4 + 1);
}

TEST(TileAnimation, NoStepWithoutValueOrWhileSuspended) {
  TileAnimState state;
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(step_tile_anim(state, 0, false));
  // With value 0 the counter still rises every frame; only the step is held back.
  EXPECT_EQ(state.counter, 10);
  EXPECT_EQ(state.phase, 0);
  TileAnimState suspended;
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(step_tile_anim(suspended, 0x11, true));
  EXPECT_EQ(suspended.phase, 0);
  // The counter has reached 10 while suspended, which is at least 0x11's threshold of 2, so the
  // first unsuspended frame steps.
  EXPECT_TRUE(step_tile_anim(suspended, 0x11, false));  // the counter ran on meanwhile
}

TEST(TileAnimation, ShortSourcesAndBlocksCopyOnlyWhatLiesInside) {
  struct Case {
    const char* name;
    std::size_t source_length;
    std::size_t block_length;
    std::uint8_t phase;
    std::size_t copied;  // bytes from 0xA00 that changed
  };
  // For a 100-byte source at phase 1 the copy starts at 64, and 100 - 64 = 36 bytes remain. A
  // 0xA10-byte block leaves 16 bytes after 0xA00.
  const Case cases[] = {
      {"whole frame", 4096, 4096, 1, 64},
      {"frame cut by the end of the source", 100, 4096, 1, 36},
      {"frame past the end of the source", 100, 4096, 2, 0},
      {"empty source", 0, 4096, 0, 0},
      {"block ends inside the target", 4096, 0xA10, 1, 16},
      {"block ends before the target", 4096, 0x800, 1, 0},
  };
  for (const Case& k : cases) {
    std::vector<std::uint8_t> source(k.source_length, 0x5A);
    std::vector<std::uint8_t> block(k.block_length, 0);
    copy_tile_anim_frame(source, 0, k.phase, block);
    std::size_t changed = 0;
    for (std::size_t i = 0xA00; i < std::min<std::size_t>(block.size(), 0xA40); ++i) {
      changed += block[i] == 0x5A;
    }
    EXPECT_EQ(changed, k.copied) << k.name;
    // The byte just past the copied run must still hold 0, which proves nothing beyond count was
    // written.
    if (0xA00 + k.copied < block.size()) {
      EXPECT_EQ(block[0xA00 + k.copied], 0) << k.name;
    }
  }
}

}  // namespace
}  // namespace orv2::level
