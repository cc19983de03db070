/*
 * Drives PulseEffect through whole runs and single calls, checking the register writes it queues
 * frame by frame and the flags it leaves behind. run() starts an effect and steps it until
 * active() is false, turning each frame's queue into one string with the test support trace
 * helper. The table test compares a frame count and chosen frames against each id's expected
 * script. The other tests cover start rules: which ids set the protected and override flags, flags
 * that persist from an interrupted effect, which ids restart, how effect 16 reads its parameter,
 * and ids that start nothing.
 */
#include "core/audio/effects/pulse_effect.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/register_trace.hpp"

namespace orv2::audio::effects {
namespace {

// The writes of every frame from the start until the effect is idle again; frame 0 is the start.
struct EffectRun {
  // One traced string per frame; index 0 holds the start's writes, so a run of n frames made n-1
  // step calls.
  std::vector<std::string> frames;
  // The effect as it was after its last frame, so the table test can check that its flags were
  // cleared.
  PulseEffect state;
  // Every call gets this by reference through PulseEffectIo, so after the run it shows what the
  // effect left in the driver's flag.
  std::uint8_t override_flag = 0;
};

// The parameter defaults to 1, and the table's expected frames for effect 16 rely on that value.
EffectRun run(std::uint8_t id, std::uint8_t parameter = 1) {
  EffectRun result;
  // One queue serves every frame; it is cleared before each step so each trace holds only that
  // frame's writes.
  std::vector<queues::RegWrite> queue;
  result.state.id = id;
  result.state.start({result.override_flag, parameter, queue});
  result.frames.push_back(test::trace(queue));
  // The 1000-frame cap ends a run that never goes idle; such a run then fails on the frame count
  // instead of hanging the test.
  while (result.state.active() && result.frames.size() < 1000) {
    queue.clear();
    result.state.step({result.override_flag, parameter, queue});
    result.frames.push_back(test::trace(queue));
  }
  return result;
}

using Checkpoint = test::EffectCheckpoint;
using Case = test::EffectCase;

TEST(PulseEffect, EveryEffectWritesItsScriptInTheRightFrames) {
  // Each case gives an id, the total frame count including frame 0, and checkpoints pairing a
  // frame index with its expected trace; an empty string means that frame queued nothing. Effect
  // 10 has a single silent frame, so its start leaves the effect idle.
  const std::vector<Case> cases = {
      {1, 49, {{0, "0:37 1:40 2:D2 3:27 4:86"}, {47, ""}, {48, "0:00"}}},
      {2, 17, {{0, "0:1E 1:A0 2:D0 3:AC 4:C5"}, {4, "0:14 1:AD 2:D0 3:9B 4:C3"}, {16, "0:00"}}},
      {3, 25, {{0, "0:27 1:A0 2:39 3:D6 4:C6"}, {6, "0:27 1:A0 2:39 3:16 4:C7"}, {24, "0:00"}}},
      {4, 11, {{2, "0:17 1:BC 2:64 3:44 4:C7"}, {8, "0:17 1:BC 2:64 3:44 4:C7"}, {10, "0:00"}}},
      {5,
       34,
       {{0, "0:00 1:3F 2:00 3:00 4:C1"},
        {1, "0:1D 1:AF 2:C0 3:90 4:C7"},
        {11, "0:1D 1:AF 2:40 3:90 4:C7"},
        {17, "0:1D 1:AF 2:C0 3:90 4:C7"},
        {33, "0:00"}}},
      {6, 11, {{8, "0:00 1:BA 2:C0 3:39 4:C7"}, {10, "0:00"}}},
      {7, 85, {{4, "3:9D 4:07"}, {83, ""}, {84, "0:00"}}},
      {8, 33, {{8, "0:25 1:9F 2:A0 3:5A 4:C5"}, {24, "0:25 1:9F 2:E0 3:8A 4:C5"}, {32, "0:00"}}},
      {9,
       96,
       {{0, "0:00 1:80 2:C7 3:B5 4:87"},
        {5, "3:BD 4:07"},
        {20, "3:DA 4:07"},
        {30, "3:B5 4:07"},
        {35, "3:BD 4:07"},
        {95, "0:00"}}},
      {10, 1, {{0, ""}}},
      {11, 6, {{1, "3:B2 4:C6"}, {3, "3:AC 4:C7"}, {4, ""}, {5, "0:00 1:3F 2:00 3:00 4:C1 0:00"}}},
      {12,
       143,
       {{4, "5:80 6:94 7:CC 8:87"},
        {8, "0:00 1:80 2:94 3:C0 4:87"},
        {12, "5:80 6:94 7:CC 8:87"},
        {17, "0:00 1:80 2:94 3:C0 4:87"},
        {94, "0:00 1:80 2:94 3:C0 4:87"},
        {141, ""},
        {142, "0:00"}}},
      {13, 122, {{1, "3:82 4:07"}, {10, "3:6C 4:07"}, {120, "3:90 4:06"}, {121, "0:00"}}},
      {14,
       28,
       {{3, "0:2F 1:B5 2:59 3:70 4:C7"},
        {12, "0:2F 1:B5 2:59 3:70 4:C7"},
        {15, "0:2F 1:B5 2:29 3:70 4:C7"},
        {24, "0:2F 1:B5 2:29 3:70 4:C7"},
        {27, "0:00"}}},
      {15, 11, {{0, "0:17 1:BC 2:B4 3:54 4:C7"}, {8, "0:17 1:BC 2:B4 3:54 4:C7"}, {10, "0:00"}}},
      {16, 5, {{0, "0:00 1:AF 2:80 3:06 4:C7"}, {2, "3:44 4:C7"}, {4, "0:00"}}},
      {17, 82, {{0, "0:00 1:00 2:F5 3:80 4:84"}, {1, "3:D0 4:04"}, {80, "3:20 4:05"}, {81, "0:00"}}},
      {18, 25, {{8, "0:37 1:A6 2:09 3:C0 4:C6"}, {16, "0:37 1:A6 2:0A 3:C0 4:C6"}, {24, "0:00"}}},
      {19, 82, {{1, "3:D0 4:04"}, {81, "0:00"}}},
      {20,
       73,
       {{3, "0:2F 1:BB 2:A0 3:C0 4:C7"},
        {24, "0:2F 1:BB 2:40 3:E0 4:C7"},
        {69, "0:2F 1:BB 2:20 3:00 4:C7"},
        {72, "0:00"}}},
      {21, 69, {{4, "3:B6 4:07"}, {16, "3:AC 4:07"}, {20, "3:B6 4:07"}, {68, "0:00"}}},
      {22,
       89,
       {{3, "2:30 3:9D 4:C7"},
        {6, "2:B0 3:97 4:C7"},
        {21, "2:30 3:BE 4:C7"},
        {24, "0:00 1:80 2:B6 3:B6 4:87"},
        {88, "0:00 1:3F 2:00 3:00 4:C1 0:00"}}},
      // Read as hexadecimal, this walk's first delta would carry the period past 0x7FF.
      {23, 69, {{4, "3:F0 4:07"}, {8, "3:90 4:07"}, {20, "3:A0 4:07"}, {68, "0:00"}}},
      {24, 106, {{8, "3:00 4:01"}, {9, "3:80 4:02"}, {20, "3:00 4:01"}, {21, "3:80 4:02"}, {105, "0:00"}}},
  };
  for (const Case& c : cases) {
    // Tags every failure below with the effect id, since all ids share one test body.
    SCOPED_TRACE(testing::Message() << "pulse effect " << int{c.id});
    const EffectRun result = run(c.id);
    EXPECT_EQ(result.frames.size(), c.frames);
    for (const Checkpoint& point : c.checkpoints) {
      // An ASSERT failure returns from the whole test, so one short run stops the remaining cases
      // rather than indexing past the frames vector.
      ASSERT_LT(point.frame, result.frames.size());
      EXPECT_EQ(result.frames[point.frame], point.writes) << "frame " << point.frame;
    }
    // Every finished effect must have cleared both flags, including those that set them at start.
    EXPECT_EQ(result.state.is_protected, 0);
    EXPECT_EQ(result.override_flag, 0);
  }
}

// Checked right after start with parameter 2: effects 5, 8 and 24 set only the protected flag, 15
// and 16 also raise the override flag, and 1 sets neither.
TEST(PulseEffect, ProtectedAndOverrideFlagsHoldWhileTheEffectRuns) {
  struct Flags {
    std::uint8_t id;
    std::uint8_t is_protected;
    std::uint8_t override_flag;
  };
  for (const Flags f :
       {Flags{1, 0, 0}, Flags{5, 1, 0}, Flags{8, 1, 0}, Flags{15, 1, 1}, Flags{16, 1, 1}, Flags{24, 1, 0}}) {
    PulseEffect effect;
    std::uint8_t override_flag = 0;
    std::vector<queues::RegWrite> queue;
    effect.id = f.id;
    effect.start({override_flag, 2, queue});
    EXPECT_EQ(effect.is_protected, f.is_protected) << int{f.id};
    EXPECT_EQ(override_flag, f.override_flag) << int{f.id};
  }
}

// start itself does not refuse a request while effect 8 is protected, so effect 1 takes over. It
// does not clear the protected flag that 8 set, so the flag stays 1.
TEST(PulseEffect, InterruptedFlagsCarryIntoAStartThatDoesNotSetThem) {
  PulseEffect effect;
  std::uint8_t override_flag = 0;
  std::vector<queues::RegWrite> queue;
  effect.id = 8;
  effect.start({override_flag, 0, queue});
  effect.id = 1;
  effect.start({override_flag, 0, queue});
  EXPECT_EQ(effect.active_id, 1);
  EXPECT_EQ(effect.is_protected, 1);
}

// After one step, a repeated start leaves effect 3 untouched, with no writes and the same timer.
// Effect 4 queues its first note again and resets its timer to 2.
TEST(PulseEffect, EffectThreeDoesNotRestartButEffectFourDoes) {
  for (const std::uint8_t id : {std::uint8_t{3}, std::uint8_t{4}}) {
    PulseEffect effect;
    std::uint8_t override_flag = 0;
    std::vector<queues::RegWrite> queue;
    effect.id = id;
    effect.start({override_flag, 0, queue});
    effect.step({override_flag, 0, queue});
    // The timer after one step, compared with its value after the second start.
    const std::uint8_t timer = effect.timer;
    queue.clear();
    effect.start({override_flag, 0, queue});
    if (id == 3) {
      EXPECT_EQ(test::trace(queue), "");
      EXPECT_EQ(effect.timer, timer);
    } else {
      EXPECT_EQ(test::trace(queue), "0:17 1:BC 2:64 3:44 4:C7");
      EXPECT_EQ(effect.timer, 2);
    }
  }
}

// The start parameter picks effect 16's first period, and each step reads the parameter again.
// Starts with 0 or 5 queue nothing and leave the effect idle, so their steps queue nothing either.
TEST(PulseEffect, EffectSixteenFollowsTheParameter) {
  struct Case {
    std::uint8_t start_parameter;
    std::uint8_t step_parameter;
    const char* start;   // writes of the start frame
    const char* second;  // writes two frames later
  };
  const Case cases[] = {
      {1, 1, "0:00 1:AF 2:80 3:06 4:C7", "3:44 4:C7"},
      {4, 4, "0:00 1:AF 2:80 3:4F 4:C7", "3:7B 4:C7"},
      {3, 0, "0:00 1:AF 2:80 3:39 4:C7", "3:44 4:C7"},    // below 1 counts as the first
      {2, 200, "0:00 1:AF 2:80 3:21 4:C7", "3:7B 4:C7"},  // above 4 counts as the last
      {0, 0, "", ""},                                     // no start at all
      {5, 5, "", ""},
  };
  for (const Case& c : cases) {
    PulseEffect effect;
    std::uint8_t override_flag = 0;
    std::vector<queues::RegWrite> queue;
    effect.id = 16;
    effect.start({override_flag, c.start_parameter, queue});
    EXPECT_EQ(test::trace(queue), c.start) << int{c.start_parameter};
    queue.clear();
    // Both steps go into one uncleared queue; only one of them writes, which matches frame 2 of
    // the table's effect 16 run.
    effect.step({override_flag, c.step_parameter, queue});
    effect.step({override_flag, c.step_parameter, queue});
    EXPECT_EQ(test::trace(queue), c.second) << int{c.start_parameter};
  }
}

// Ids 10, 25 and 255 start nothing, so the running effect 2 keeps its id and nothing is queued.
TEST(PulseEffect, IdsWithoutAnEffectLeaveTheRunningOneAlone) {
  for (const std::uint8_t id : {std::uint8_t{10}, std::uint8_t{25}, std::uint8_t{255}}) {
    PulseEffect effect;
    std::uint8_t override_flag = 0;
    std::vector<queues::RegWrite> queue;
    effect.id = 2;
    effect.start({override_flag, 0, queue});
    queue.clear();
    effect.id = id;
    effect.start({override_flag, 0, queue});
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(effect.active_id, 2);
  }
}

}  // namespace
}  // namespace orv2::audio::effects
