#include <algorithm>

#include <gtest/gtest.h>

#include "core/player/cells.hpp"
#include "tests/support/player_run.hpp"

namespace orv2::player {
namespace {

using test::PlayerRun;

struct Jump {
  int rise = 0;            // pixels above the start at the top of the arc
  std::uint8_t index = 0;  // vertical index at the end of the take-off frame
  std::uint8_t sound = 0;  // sound request 1 of the take-off frame
  bool landed = false;
};

// Jumps with A held for the whole arc after `approach` frames of `run_up` buttons.
Jump jump(PlayerRun& run, joypad::Joypad run_up, int approach, bool up) {
  run.frames(run_up, approach);
  const int start = run.player().y;
  run.player().sound_1 = 0;
  joypad::Joypad held = run_up;
  held.a = true;
  held.up = up;
  run.frame(held);
  Jump j;
  j.index = run.player().vertical_index;
  j.sound = run.player().sound_1;
  int top = run.player().y;
  for (int i = 0; i < 90; ++i) {
    run.frame(held);
    top = std::min<int>(top, run.player().y);
  }
  j.rise = start - top;
  j.landed = run.player().on_ground == 1 && run.player().y == start;
  return j;
}

TEST(PlayerJump, LowJumpWhileWalkingFullJumpRunningOrWithUp) {
  struct Case {
    const char* name;
    joypad::Joypad run_up;
    bool up;
    Jump want;
  };
  const Case cases[] = {
      {"standing", {}, false, {49, 0x2F, 0x01, true}},
      {"walking", test::hold_right(), false, {49, 0x2F, 0x01, true}},
      {"running", test::hold_right(true), false, {69, 0x4A, 0x01, true}},
      // Up gives the full jump without its sound.
      {"standing with up", {}, true, {69, 0x4A, 0x00, true}},
  };
  for (const Case& c : cases) {
    PlayerRun run(test::flat_ground(8, 0x100));
    const Jump j = jump(run, c.run_up, 40, c.up);
    EXPECT_EQ(j.rise, c.want.rise) << c.name;
    EXPECT_EQ(j.index, c.want.index) << c.name;
    EXPECT_EQ(j.sound, c.want.sound) << c.name;
    EXPECT_TRUE(j.landed) << c.name;
  }
}

TEST(PlayerJump, ReleasingAShortensTheRise) {
  PlayerRun run(test::flat_ground(4, 0x200));
  run.frames(test::hold_right(true), 40);
  const int start = run.player().y;
  run.frame(test::buttons(true, false, false, false, true, true));
  run.frames(test::hold_right(true), 4);
  EXPECT_EQ(run.player().vertical_index, 0x1D);  // cut to 0x20, then 3 frames down
  int top = run.player().y;
  for (int i = 0; i < 40; ++i) {
    run.frame(test::hold_right(true));
    top = std::min<int>(top, run.player().y);
  }
  EXPECT_LT(start - top, 20);
}

TEST(PlayerJump, WaterAndSlowCellsChangeTheMotion) {
  struct Case {
    const char* name;
    std::uint8_t body_cell;  // cells of rows 0..7 around the player
    int walked;              // pixels in 64 steady walking frames
    int rise;                // rise of a standing jump with A held
    std::uint8_t sound;      // jump sound
  };
  const Case cases[] = {
      {"air", 0x58, 72, 49, 0x01},
      {"water", 0x52, 16, 17, 0x03},
      {"slow", 0x4C, 16, 20, 0x03},
  };
  for (const Case& c : cases) {
    auto level = test::flat_ground(4, 0x200);
    for (std::size_t row = 0; row < test::kFloorRow; ++row) {
      for (std::size_t col = 0; col < 64; ++col) level.cell(col, row, c.body_cell);
    }
    PlayerRun walk(level);
    walk.frames(test::hold_right(), 40);
    const int before = walk.player().x;
    walk.frames(test::hold_right(), 64);
    EXPECT_EQ(walk.player().x - before, c.walked) << c.name;

    PlayerRun hop(level);
    const Jump j = jump(hop, {}, 10, false);
    EXPECT_EQ(j.rise, c.rise) << c.name;
    EXPECT_EQ(j.sound, c.sound) << c.name;
  }
}

TEST(PlayerJump, SwimStrokeInWaterOnly) {
  for (const bool water : {true, false}) {
    auto level = test::flat_ground(4, 0x200);
    for (std::size_t row = 0; row < test::kFloorRow; ++row) {
      for (std::size_t col = 0; col < 64; ++col) level.cell(col, row, water ? 0x52 : 0x58);
    }
    PlayerRun run(level);
    run.idle(4);
    run.frame(test::hold_a());
    run.frames(test::hold_a(), 6);
    run.idle(1);
    run.player().sound_1 = 0;
    run.player().swim_stroke = 0;
    const std::uint8_t index_before = run.player().vertical_index;
    run.frame(test::hold_a());  // a new press in mid-air
    if (water) {
      EXPECT_EQ(run.player().vertical_index, 0x33);
      EXPECT_EQ(run.player().sound_1, 0x03);
      EXPECT_EQ(run.player().swim_stroke, 7);  // 8, one frame of the pose counted off
    } else {
      EXPECT_LT(run.player().vertical_index, index_before);
      EXPECT_EQ(run.player().sound_1, 0);
    }
  }
}

TEST(PlayerJump, LeavingWaterHopsOut) {
  auto level = test::flat_ground(4, 0x200);
  for (std::size_t col = 0; col < 64; ++col) level.cell(col, 7, 0x52);
  PlayerRun run(level);
  run.idle(2);
  ASSERT_EQ(run.player().flags & 0x02, 0x02);
  // Out of the water's row: the next frame finds air and lifts the player out.
  run.player().y = 0x54;
  run.player().on_ground = 0;
  run.player().speed = 0xF0;
  // Up lifts the player out: the index is not cut without A.
  run.frame(test::buttons(false, false, true, false, false, false));
  EXPECT_EQ(run.player().flags & 0x02, 0);
  EXPECT_EQ(run.player().jumping, 1);
  EXPECT_EQ(run.player().speed, 0xBF);
  EXPECT_EQ(run.player().lift_flag, 1);
  EXPECT_EQ(run.player().vertical_index, 0x45);
}

// Blocks hit from below: the effect's cells and the coin of a coin block.
TEST(PlayerJump, HeadBumpsBlocks) {
  struct Case {
    const char* name;
    std::uint8_t cell;
    std::uint8_t power;
    bool object_on_block;
    std::uint8_t during;  // cell 3 frames after the bump
    std::uint8_t after;   // cell 60 frames later
    std::uint8_t coins;
    std::uint8_t coin_result;
  };
  const Case cases[] = {
      {"brick small", 0x00, 0, false, 0x18, 0x00, 0x00, 0x00},
      {"brick big", 0x00, 1, false, 0x60, 0x60, 0x00, 0x00},
      {"coin block", 0x01, 0, false, 0x18, 0x07, 0x01, 0x00},
      {"coin block under an object", 0x01, 0, true, 0x18, 0x07, 0x00, 0xFF},
      {"block", 0x02, 1, false, 0x18, 0x07, 0x00, 0x00},
      {"hard brick small", 0x03, 0, false, 0x18, 0x03, 0x00, 0x00},
      {"hard brick big", 0x03, 3, false, 0x7F, 0x7F, 0x00, 0x00},
  };
  for (const Case& c : cases) {
    auto level = test::flat_ground(4, 0x200);
    // The block above the player's head column (x + 8 = 0x208).
    level.cell(0x20, 5, c.cell);
    PlayerRun run(level);
    run.object_on_block = c.object_on_block;
    run.player().power = c.power;
    run.idle(2);
    run.frame(test::hold_a());
    int frames = 0;
    while (run.player().bump_1.y == 0 && frames < 30) {
      run.frame(test::hold_a());
      ++frames;
    }
    const auto index = cell_index(run.player().dims, 0x208, 0x58, true);
    ASSERT_TRUE(index.has_value());
    auto cell = [&] {
      return *cell_at(run.player().overrides, run.layout(), run.player().dims, 0x208, 0x58);
    };
    run.frames(test::hold_a(), 3);
    EXPECT_EQ(cell(), c.during) << c.name;
    run.idle(60);
    EXPECT_EQ(cell(), c.after) << c.name;
    EXPECT_EQ(run.player().coins_low, c.coins) << c.name;
    EXPECT_EQ(run.player().coin_result, c.coin_result) << c.name;
    EXPECT_EQ(run.player().coin_pending, 0) << c.name;
    EXPECT_EQ(run.player().y, test::kStandingY) << c.name;
  }
}

}  // namespace
}  // namespace orv2::player
