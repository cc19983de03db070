/*
 * Checks the noise effects against expected frame-by-frame register traces. run starts an effect,
 * then steps it once per frame until it goes idle, keeping one trace string per frame; frame 0
 * holds the start's writes. Each case compares the total frame count and chosen frames. Further
 * tests cover the no-restart rule for effects 4 and 7, how the drum hit treats an interrupted
 * script, and ids outside the table.
 */
#include "core/audio/effects/noise_effect.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/register_trace.hpp"

namespace orv2::audio::effects {
namespace {

struct EffectRun {
  std::vector<std::string> frames;
  NoiseEffect state;
};

EffectRun run(std::uint8_t id) {
  EffectRun result;
  std::vector<queues::RegWrite> queue;
  result.state.id = id;
  result.state.start(queue);
  result.frames.push_back(test::trace(queue));
  // The 1000-frame cap keeps a script that never goes idle from looping forever. A frame with no
  // writes, such as the frame an effect ends on, traces as an empty string.
  while (result.state.active() && result.frames.size() < 1000) {
    queue.clear();
    result.state.step(queue);
    result.frames.push_back(test::trace(queue));
  }
  return result;
}

using Checkpoint = test::EffectCheckpoint;
using Case = test::EffectCase;

TEST(NoiseEffect, EveryEffectWritesItsScriptInTheRightFrames) {
  // Frame counts include frame 0 and the ending frame. For effect 1, the start timer of 2 and
  // seven 2-frame rows put its actions on frames 2, 4, ..., 16, and the last of these ends it,
  // giving 17 frames.
  const std::vector<Case> cases = {
      {1,
       17,
       {{0, "0:3A 1:40 2:70 3:C0"},
        {2, "0:3A 1:90 2:50 3:C0"},
        {6, "0:3A 1:E0 2:30 3:C0"},
        {14, "0:3A 1:40 2:70 3:C0"},
        {16, ""}}},
      {2,
       49,
       {{0, "0:2F 1:49 2:35 3:C0"},
        {4, "0:2F 1:20 2:35 3:C0"},
        {8, "0:2F 1:49 2:34 3:C0"},
        {44, "0:2F 1:20 2:30 3:C0"},
        {48, ""}}},
      {3, 2, {{0, "0:3B 1:80 2:07 3:C0"}, {1, "0:00 1:42 2:02 3:C0"}}},
      {4, 7, {{0, "0:3C 1:81 2:00 3:C0"}, {5, ""}, {6, ""}}},
      {5,
       91,
       {{0, "0:00 1:86 2:57 3:80"},
        {5, "2:55 3:80"},
        {10, "2:47 3:80"},
        {24, "2:27 3:80"},
        {26, "2:25 3:80"},
        {89, ""}}},
      {6, 25, {{2, "0:00 1:30 2:17 3:80"}, {9, "0:00 1:A0 2:35 3:80"}, {12, "0:00 1:D1 2:37 3:80"}}},
      {7, 7, {{0, "0:3B 1:A0 2:20 3:C0"}, {2, "0:39 1:40 2:20 3:C0"}}},
      {8,
       31,
       {{3, "0:00 1:70 2:3D 3:80"},
        {12, "0:00 1:40 2:4C 3:80"},
        {15, "1:20 2:3C 3:80"},
        {27, "1:20 2:4C 3:80"},
        {30, "0:00 1:00 2:00 3:00"}}},
      {9,
       49,
       {{0, "0:00 1:80 2:24 3:80"},
        {4, "2:26 3:80"},
        {12, "2:36 3:C0"},
        {16, "0:2F 1:40 2:24 3:80"},
        {20, "2:26 3:80"},
        {32, "0:2F 1:10 2:24 3:80"},
        {44, "2:36 3:C0"},
        {48, ""}}},
      {10, 77, {{8, "2:64 3:80"}, {16, "2:57 3:80"}, {60, "2:67 3:80"}, {76, "0:00 1:00 2:00 3:00"}}},
      {11,
       37,
       {{0, "0:2F 1:0A 2:35 3:C0"},
        {4, "0:2F 1:09 2:45 3:C0"},
        {9, "0:2F 1:0A 2:34 3:C0"},
        {31, "0:2F 1:09 2:45 3:C0"},
        {36, ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "noise effect " << int{c.id});
    const EffectRun result = run(c.id);
    EXPECT_EQ(result.frames.size(), c.frames);
    for (const Checkpoint& point : c.checkpoints) {
      ASSERT_LT(point.frame, result.frames.size());
      EXPECT_EQ(result.frames[point.frame], point.writes) << "frame " << point.frame;
    }
    if (c.id != 3) {  // the drum hit leaves its timer behind
      EXPECT_EQ(result.state.timer, 0);
      EXPECT_EQ(result.state.script_step, 0);
    }
  }
}

TEST(NoiseEffect, EffectsFourAndSevenDoNotRestartWhileTheyRun) {
  struct Case {
    std::uint8_t id;
    bool restarts;
  };
  // A restart shows up as writes on the second start. Effects 1 and 3 write their start tuple
  // again, while 4 and 7 write nothing.
  for (const Case c : {Case{4, false}, Case{7, false}, Case{1, true}, Case{3, true}}) {
    NoiseEffect effect;
    std::vector<queues::RegWrite> queue;
    effect.id = c.id;
    effect.start(queue);
    queue.clear();
    effect.start(queue);
    EXPECT_EQ(!queue.empty(), c.restarts) << int{c.id};
  }
}

TEST(NoiseEffect, DrumHitKeepsTheStepOfAnInterruptedEffect) {
  NoiseEffect effect;
  std::vector<queues::RegWrite> queue;
  effect.id = 1;
  effect.start(queue);
  effect.step(queue);
  effect.step(queue);  // step 1 now
  effect.id = 3;
  // At this point effect 1 is on step 1 with timer 2. The drum start replaces the timer with its
  // own 1 but leaves script_step at 1, and the tail frame leaves it there too.
  effect.start(queue);
  EXPECT_EQ(effect.script_step, 1);
  EXPECT_EQ(effect.timer, 1);
  effect.step(queue);
  EXPECT_FALSE(effect.active());
  EXPECT_EQ(effect.script_step, 1);
}

TEST(NoiseEffect, IdsOutsideTheTableDoNothing) {
  // Slot 0 is the unused entry and 12 is the first id past kStarts.
  for (const std::uint8_t id : {std::uint8_t{0}, std::uint8_t{12}, std::uint8_t{255}}) {
    NoiseEffect effect;
    std::vector<queues::RegWrite> queue;
    effect.id = id;
    effect.start(queue);
    EXPECT_TRUE(queue.empty()) << int{id};
    EXPECT_FALSE(effect.active()) << int{id};
  }
}

}  // namespace
}  // namespace orv2::audio::effects
