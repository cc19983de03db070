// The asset-folder kit's level plays by joypad alone: the player stands on the ground at the
// start, runs right with the camera following, jumps, stomps the walker, dies in the pit's
// hazard at the cost of a life, and clears the level at the exit.

#include <algorithm>
#include <initializer_list>

#include <gtest/gtest.h>

#include "core/level/level_context.hpp"
#include "runtime/asset_store/asset_store.hpp"
#include "tests/support/asset_kit.hpp"
#include "tests/support/kit_levels.hpp"
#include "tests/support/kit_objects.hpp"

namespace orv2::asset_store {
namespace {

namespace k = test::kit_course;

const joypad::Joypad kIdle{};
const joypad::Joypad kRun{.right = true, .b = true};
const joypad::Joypad kRunJump{.right = true, .a = true, .b = true};

class KitCourse {
 public:
  explicit KitCourse(std::uint8_t index = 0) : ctx_(build(index)) {}

  // One frame with `held`; buttons held now and not last frame count as pressed.
  void frame(const joypad::Joypad& held) {
    ctx_.step(held, held.a && !last_.a, held.b && !last_.b, held.start && !last_.start,
              held.select && !last_.select, 0, {});
    last_ = held;
  }
  void hold(const joypad::Joypad& held, int frames) {
    for (int i = 0; i < frames; ++i) frame(held);
  }

  level::LevelContext& ctx() { return ctx_; }
  const player::PlayerSim& player() const { return ctx_.player; }
  // Where the player's feet are on the console screen.
  int screen_x() const { return ctx_.player.x + 8 - (ctx_.camera.x - 80); }
  int screen_y() const { return ctx_.player.y + 28 - (ctx_.camera.y - 72); }
  // The active object of animation `anim`, if any.
  const objects::ObjectSlot* object(std::uint8_t anim) const {
    for (const objects::ObjectSlot& s : ctx_.objects.slots) {
      if (s.state == 2 && s.anim == anim) return &s;
    }
    return nullptr;
  }

 private:
  static level::LevelContext build(std::uint8_t index) {
    static const AssetStore store = *load_assets(test::asset_kit().source(), [](std::string_view) {});
    const auto assets = store.level(index);
    auto built = level::LevelContext::build(static_cast<std::uint8_t>(index + 1), assets->get(), 0, 0x05, 0, 0, 0,
                                            0, level::LevelScenes{store.scene_scripts, store.tilesets},
                                            std::nullopt, store.tile_anim_rows, store.hud, store.objects);
    return std::move(*built);
  }

  level::LevelContext ctx_;
  joypad::Joypad last_{};
};

// The course run by buttons: Right and B held throughout, A held for these ticks.
struct JumpSpan {
  int first;
  int count;
};
constexpr JumpSpan kStompJump{150, 6};   // a short hop that lands on the walker
constexpr JumpSpan kPitJump{256, 25};    // over the pit
constexpr JumpSpan kHopperJump{333, 25};  // over the hopper
constexpr JumpSpan kPipeJump{440, 25};    // over the pipe, the flier and the fast walker

void run_course(KitCourse& run, int from, int to, std::initializer_list<JumpSpan> jumps) {
  for (int t = from; t < to; ++t) {
    bool a = false;
    for (const JumpSpan& j : jumps) a |= t >= j.first && t < j.first + j.count;
    run.frame(a ? kRunJump : kRun);
  }
}

TEST(KitCourse, ThePlayerStandsOnTheGroundOnScreenAtTheStart) {
  KitCourse run;
  run.hold(kIdle, 60);
  const player::PlayerSim& p = run.player();
  EXPECT_EQ(p.x, k::kStartX);
  EXPECT_EQ(p.y, k::kStartY);
  EXPECT_EQ(p.on_ground, 1);
  EXPECT_EQ(p.hurt, 0);
  EXPECT_EQ(run.ctx().camera.x, k::kCameraX);
  EXPECT_EQ(run.ctx().camera.y, k::kCameraY);
  // Feet on the ground's top, inside the picture above the status bar.
  EXPECT_EQ(run.screen_y(), k::kGroundRow * 16 - (k::kCameraY - 72));
  EXPECT_GT(run.screen_x(), 0);
  EXPECT_LT(run.screen_x(), 160);
  EXPECT_LT(run.screen_y(), 136);
  ASSERT_TRUE(run.ctx().draw);
  EXPECT_EQ(run.ctx().draw->player_visible, 1);
  EXPECT_LT(run.ctx().draw->player_frame, run.ctx().draw->object_tables.player_mappings.size());
  EXPECT_FALSE(run.ctx().draw->object_tables.player_mappings[run.ctx().draw->player_frame].empty());
}

TEST(KitCourse, RunningRightTheCameraFollowsAndAJumpLandsAgain) {
  KitCourse run;
  run.hold(kRun, 70);
  const player::PlayerSim& p = run.player();
  EXPECT_GT(p.x, k::kStartX + 70);
  EXPECT_GT(run.ctx().camera.x, k::kCameraX + 50);
  EXPECT_GT(run.screen_x(), 16);
  EXPECT_LT(run.screen_x(), 160);

  int top = p.y;
  for (int t = 0; t < 25; ++t) {
    run.frame(kRunJump);
    top = std::min<int>(top, p.y);
  }
  for (int t = 0; t < 60; ++t) {
    run.frame(kRun);
    top = std::min<int>(top, p.y);
  }
  EXPECT_LT(top, k::kStartY - 48) << "a held jump rises three cells";
  EXPECT_EQ(p.on_ground, 1) << "landed on the row of bricks";
  EXPECT_EQ(p.y + 28, k::kBlockRow * 16);
  EXPECT_EQ(p.hurt, 0);
}

TEST(KitCourse, AHopOntoTheWalkerStompsIt) {
  KitCourse run;
  run.hold(kRun, 130);
  ASSERT_NE(run.object(test::kit_anims::kWalker), nullptr) << "the walker comes on screen";
  run_course(run, 130, 220, {kStompJump});
  EXPECT_EQ(run.object(test::kit_anims::kWalker), nullptr);
  EXPECT_NE(run.ctx().objects.defeat_count, 0);
  EXPECT_EQ(run.player().hurt, 0);
  EXPECT_GT(run.player().x, k::kWalkerX - 40);
}

TEST(KitCourse, RunningIntoThePitKillsAndCostsALife) {
  KitCourse run;
  run_course(run, 0, 250, {kStompJump});
  ASSERT_EQ(run.player().hurt, 0);
  int t = 250;
  for (; t < 400 && run.player().hurt == 0; ++t) run.frame(kRun);
  ASSERT_NE(run.player().hurt, 0) << "the hazard at the pit's floor";
  const int killed_at_x = run.player().x + 8;
  EXPECT_GE(killed_at_x, k::kPitFirstColumn * 16);
  EXPECT_LT(killed_at_x, (k::kPitLastColumn + 1) * 16);
  for (; t < 1200 && run.player().lives == 0x05; ++t) run.frame(kIdle);
  EXPECT_EQ(run.player().lives, 0x04);
  EXPECT_EQ(run.player().game_over, 0);
}

TEST(KitCourse, JumpingThePitTheHopperAndThePipeReachesTheExit) {
  KitCourse run;
  run_course(run, 0, 620, {kStompJump, kPitJump, kHopperJump, kPipeJump});
  const player::PlayerSim& p = run.player();
  EXPECT_EQ(p.hurt, 0);
  EXPECT_EQ(p.level_clear, 1);
  EXPECT_EQ((p.x + 8) / 16, k::kExitColumn);
  for (int t = 0; t < 400 && run.ctx().exit_decided_event.set == 0; ++t) run.frame(kIdle);
  EXPECT_EQ(run.ctx().exit_decided_event.set, 1u);
  EXPECT_EQ(p.lives, 0x05);
}

// A player who reaches the exit ends the level however they come at it: a full running jump
// taken anywhere in front of it comes down through the exit's column, not behind it.
TEST(KitCourse, ARunningJumpIntoTheExitEndsTheLevel) {
  struct TakeOff {
    const char* what;
    int before_exit;  // pixels between the player's middle and the exit's left edge at take-off
  };
  const TakeOff take_offs[] = {
      {"right in front of it", 8},
      {"a cell before it", 16},
      {"two cells before it", 32},
      {"three cells before it", 48},
  };
  const int exit_left = k::kExitColumn * 16;
  for (const TakeOff& take_off : take_offs) {
    SCOPED_TRACE(take_off.what);
    KitCourse run;
    // Over the pipe and down onto the ground behind it, then on towards the exit.
    run_course(run, 0, 575, {kStompJump, kPitJump, kHopperJump, kPipeJump});
    ASSERT_EQ(run.player().on_ground, 1);
    ASSERT_LT(run.player().x + 8, exit_left - take_off.before_exit);
    while (run.player().x + 8 < exit_left - take_off.before_exit) run.frame(kRun);
    int frames = 0;
    for (; frames < 25 && run.player().level_clear == 0; ++frames) run.frame(kRunJump);
    for (; frames < 150 && run.player().level_clear == 0; ++frames) run.frame(kRun);
    const player::PlayerSim& p = run.player();
    EXPECT_EQ(p.level_clear, 1) << "the player stands at level x " << p.x + 8;
    EXPECT_EQ((p.x + 8) / 16, k::kExitColumn);
    EXPECT_EQ(p.hurt, 0);
  }
}

}  // namespace
}  // namespace orv2::asset_store
