/*
 * Drives each wave effect through start and then one step per frame until it goes idle, recording
 * the trace of every frame's queued writes so a test can check the frame count and exact writes at
 * chosen frames. The table test covers every effect except 6. The other tests cover the state that
 * carries over between requests: effect 6's alternation passed from one run to the next, requests
 * made while an effect is mid-run, and the lock that effects 9 and 20 hold until they end.
 */
#include "core/audio/effects/wave_effect.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/register_trace.hpp"

namespace orv2::audio::effects {
namespace {

// The pattern items as the trace prints them.
const std::string kP1 = "5:0F0F1F1F2F2F3F3F4040505060607070";
const std::string kP2 = "5:080800224488AACC6600440000440000";
const std::string kP3 = "5:0C0C00224488AACCEE006C60006C6000";
const std::string kP4 = "5:CCCCCCCC00000000CCCCCCCC00000000";
const std::string kP5 = "5:88840000000000008884000000000000";
const std::string kP6 = "5:FFFFFFFF00000000FFFFFFFF00000000";
const std::string kP7 = "5:77777771666666020000000000000000";
const std::string kP8 = "5:88888868000000008888886800000000";
// The music's pattern that every end restores.
const std::array<std::uint8_t, 16> kSaved = {0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB,
                                             0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB, 0xAB};
// A plain end traces as one write to tag 0 followed by the saved pattern; kSoftEnd puts five more
// writes in front of that same sequence.
const std::string kPlainEnd = "0:00 5:ABABABABABABABABABABABABABABABAB";
const std::string kSoftEnd = "0:80 1:00 2:00 3:00 4:81 " + kPlainEnd;

// Frame 0 of an effect traces a tag-0 write, the effect's pattern, a second tag-0 write, then the
// note's writes; `note` is pasted verbatim, so it must match the trace's own spacing.
std::string start(const std::string& pattern, const char* note) {
  return "0:00 " + pattern + " 0:00 " + note;
}

// frames[i] is the trace of frame i, with frame 0 holding what start queued; state is the effect
// after its last frame, so a later run can continue from it.
struct EffectRun {
  std::vector<std::string> frames;
  WaveEffect state;
};

// The frame in which the effect goes idle is still recorded, so the count is one start frame plus
// every step; effect 19 yields a single empty frame because start leaves it idle.
EffectRun run(std::uint8_t id, WaveEffect state = {}) {
  EffectRun result{{}, state};
  std::vector<queues::WaveWrite> queue;
  result.state.id = id;
  result.state.start({kSaved, queue});
  result.frames.push_back(test::trace(queue));
  // The 1000-frame cap turns an effect that never ends into a failed count instead of a hung test.
  while (result.state.active() && result.frames.size() < 1000) {
    queue.clear();
    result.state.step({kSaved, queue});
    result.frames.push_back(test::trace(queue));
  }
  return result;
}

using Checkpoint = test::EffectCheckpoint;
using Case = test::EffectCase;

// Each case gives an id, the expected number of frames and checkpoints of frame index and exact
// trace; frames not listed are not checked, and the last checkpoint of most cases is the final
// frame holding an end.
TEST(WaveEffect, EveryEffectWritesItsScriptInTheRightFrames) {
  const std::vector<Case> cases = {
      {1,
       80,
       {{0, start(kP1, "0:80 1:E2 2:20 3:80 4:C6")},
        {2, "3:98 4:86"},
        {9, "0:80 1:E2 2:40 3:80 4:C6"},
        {49, "3:60 4:86"},
        {52, "0:80 1:E2 2:20 3:C0 4:C6"},
        {54, "3:A0 4:86"},
        {79, kPlainEnd}}},
      {2,
       57,
       {{0, start(kP2, "0:80 1:DA 2:20 3:8A 4:C7")},
        {2, "3:8C 4:C7"},
        {8, "0:80 1:DA 2:60 3:8A 4:C7"},
        {50, "3:40 4:C7"},
        {56, kPlainEnd}}},
      {3,
       33,
       {{0, start(kP2, "0:80 1:E2 2:20 3:DF 4:C7")},
        {8, "0:80 1:E2 2:60 3:DF 4:C7"},
        {14, "3:DC 4:C7"},
        {16, "0:80 1:E2 2:20 3:DF 4:C7"},
        {32, kPlainEnd}}},
      {4,
       37,
       {{0, start(kP3, "0:80 1:00 2:20 3:00 4:81")},
        {1, "3:50 4:01"},
        {17, "3:50 4:06"},
        {18, "0:80 1:00 2:60 3:00 4:81"},
        {19, "3:50 4:01"},
        {36, kSoftEnd}}},
      {5,
       69,
       {{0, start(kP2, "0:80 1:10 2:20 3:C0 4:86")},
        {2, "3:D0 4:06"},
        {10, "3:00 4:04"},
        {34, "0:80 1:10 2:60 3:C0 4:86"},
        {36, "3:D0 4:06"},
        {68, kSoftEnd}}},
      {7,
       49,
       {{0, start(kP4, "0:80 1:00 2:20 3:00 4:82")},
        {1, "3:10 4:02"},
        {23, "3:70 4:03"},
        {24, "0:80 1:00 2:40 3:00 4:82"},
        {48, kSoftEnd}}},
      {8,
       61,
       {{0, start(kP2, "0:80 1:00 2:20 3:58 4:87")},
        {2, "3:68 4:07"},
        {9, "3:98 4:07"},
        {30, "0:80 1:00 2:60 3:58 4:87"},
        {60, kSoftEnd}}},
      {9,
       21,
       {{0, start(kP2, "0:80 1:00 2:20 3:00 4:86")},
        {3, "3:DC 4:05"},
        {4, "0:80 1:00 2:40 3:00 4:86"},
        {5, "3:F4 4:05"},
        {20, kSoftEnd}}},
      {10,
       12,
       {{0, start(kP4, "0:80 1:00 2:20 3:00 4:84")},
        {1, "3:00 4:03"},
        {8, "3:C0 4:04"},
        {9, "3:C0 4:84"},
        {10, "3:C0 4:A4"},
        {11, kSoftEnd}}},
      {11, 12, {{9, "3:C0 4:84"}, {11, kSoftEnd}}},
      {12, 23, {{10, "3:C0 4:A4"}, {11, "0:80 1:00 2:40 3:00 4:84"}, {20, "3:C0 4:84"}, {22, kSoftEnd}}},
      {13,
       45,
       {{0, start(kP5, "0:80 1:00 2:20 3:00 4:83")},
        {2, "3:00 4:04"},
        {20, "3:90 4:07"},
        {22, "0:80 1:00 2:60 3:00 4:83"},
        {44, kSoftEnd}}},
      {14, 7, {{0, start(kP6, "0:80 1:E6 2:20 3:44 4:C7")}, {5, ""}, {6, kPlainEnd}}},
      {15,
       111,
       {{0, start(kP3, "0:80 1:00 2:20 3:80 4:83")},
        {8, "3:00 4:06"},
        {42, "0:80 1:00 2:40 3:A0 4:85"},
        {44, "3:A0 4:02"},
        {76, "0:80 1:00 2:60 3:A0 4:85"},
        {110, kSoftEnd}}},
      {16,
       9,
       {{0, start(kP4, "0:80 1:D8 2:20 3:00 4:C5")}, {1, "3:60 4:04"}, {7, "3:A0 4:00"}, {8, kPlainEnd}}},
      {17, 9, {{0, start(kP4, "0:80 1:D8 2:20 3:C0 4:C6")}, {7, "3:00 4:05"}, {8, kPlainEnd}}},
      {18,
       41,
       {{0, start(kP2, "0:00 1:00 2:00 3:00 4:80")},
        {16, "0:80 1:D8 2:40 3:40 4:87"},
        {20, "0:80 1:F2 2:40 3:50 4:C7"},
        {32, "0:80 1:F2 2:40 3:50 4:C7"},
        {40, kPlainEnd}}},
      {19, 1, {{0, ""}}},
      {20,
       66,
       {{0, start(kP7, "0:80 1:00 2:20 3:90 4:86")},
        {1, "3:A4 4:06"},
        {9, "3:BC 4:06"},
        {56, "3:38 4:07"},
        {57, "3:3E 4:07"},
        {64, "3:94 4:07"},
        {65, kSoftEnd}}},
      {21,
       25,
       {{0, start(kP4, "0:80 1:FB 2:40 3:C0 4:C7")},
        {4, "0:80 1:FB 2:40 3:C8 4:C7"},
        {8, "0:80 1:FB 2:40 3:C0 4:C7"},
        {20, "0:80 1:FB 2:40 3:C8 4:C7"},
        {24, kPlainEnd}}},
      {22,
       23,
       {{0, start(kP4, "0:80 1:DE 2:40 3:C0 4:C6")},
        {1, "3:AA 4:06"},
        {2, "3:BB 4:06"},
        {3, "3:A5 4:06"},
        {10, "3:A7 4:06"},
        {11, "0:80 1:DE 2:40 3:C0 4:C6"},
        {12, "3:AA 4:06"},
        {22, kPlainEnd}}},
      {23,
       31,
       {{0, start(kP8, "0:80 1:00 2:40 3:A0 4:87")},
        {2, "3:C0 4:07"},
        {4, "3:A8 4:07"},
        {6, "3:C8 4:07"},
        {28, "3:D8 4:07"},
        {30, kSoftEnd}}},
      {24, 25, {{0, start(kP4, "0:80 1:FB 2:40 3:C0 4:C7")}, {24, kPlainEnd}}},
  };
  // SCOPED_TRACE tags every failure below with the effect id, since all cases share one test.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "wave effect " << int{c.id});
    const EffectRun result = run(c.id);
    EXPECT_EQ(result.frames.size(), c.frames);
    for (const Checkpoint& point : c.checkpoints) {
      // A failing ASSERT returns from the whole test, so an out-of-range checkpoint also leaves
      // every later case in the table unchecked.
      ASSERT_LT(point.frame, result.frames.size());
      EXPECT_EQ(result.frames[point.frame], point.writes) << "frame " << point.frame;
    }
    // Each effect must leave the lock cleared once it has finished, whether or not it set it.
    EXPECT_EQ(result.state.lock, 0);
  }
}

// Runs effect 6 three times, each starting from the previous run's state: the second run's frames
// differ from the first's in the tag-2 write, and the third matches the first again, so the level
// alternates with period two.
TEST(WaveEffect, EffectSixAlternatesHalfAndFullLevel) {
  const EffectRun first = run(6);
  ASSERT_EQ(first.frames.size(), 10u);
  EXPECT_EQ(first.frames[0], start(kP4, "0:80 1:FB 2:40 3:A0 4:C7"));
  EXPECT_EQ(first.frames[3], "0:80 1:FB 2:40 3:A8 4:C7");
  EXPECT_EQ(first.frames[6], "0:80 1:FB 2:40 3:A0 4:C7");
  EXPECT_EQ(first.frames[9], kPlainEnd);

  // run overwrites the id before starting, so only the carried fields such as alternation matter
  // here.
  const EffectRun second = run(6, first.state);
  ASSERT_EQ(second.frames.size(), 10u);
  EXPECT_EQ(second.frames[0], start(kP4, "0:80 1:FB 2:20 3:A0 4:C7"));
  EXPECT_EQ(second.frames[3], "0:80 1:FB 2:20 3:A8 4:C7");
  EXPECT_EQ(second.frames[6], "0:80 1:FB 2:20 3:A0 4:C7");

  EXPECT_EQ(run(6, second.state).frames[0], first.frames[0]);
}

// Each case starts one effect, steps it once, then requests another: repeating 6, or asking for 24
// while 2 or 21 runs, is ignored, while 6 then 2 and 2 then 21 switch to the new effect.
TEST(WaveEffect, RepeatRequestsOfSixAndTwentyFourWhileBusyDoNothing) {
  struct Case {
    std::uint8_t running;
    std::uint8_t requested;
    bool starts;
  };
  for (const Case c :
       {Case{6, 6, false}, Case{2, 24, false}, Case{21, 24, false}, Case{6, 2, true}, Case{2, 21, true}}) {
    WaveEffect effect;
    std::vector<queues::WaveWrite> queue;
    effect.id = c.running;
    effect.start({kSaved, queue});
    // The single step puts the first effect mid-run rather than still in its start frame.
    effect.step({kSaved, queue});
    queue.clear();
    effect.id = c.requested;
    effect.start({kSaved, queue});
    // The queue was cleared after the first effect's writes, so any item now comes from the second
    // start.
    EXPECT_EQ(!queue.empty(), c.starts) << int{c.running} << " then " << int{c.requested};
    EXPECT_EQ(effect.active_id, c.starts ? c.requested : c.running);
  }
}

// Effects 9 and 20 set the lock in start and release it by the frame they go idle; this loop has
// no frame cap, so an effect that never ends hangs the test.
TEST(WaveEffect, LockedEffectsSetTheLockUntilTheyEnd) {
  for (const std::uint8_t id : {std::uint8_t{9}, std::uint8_t{20}}) {
    WaveEffect effect;
    std::vector<queues::WaveWrite> queue;
    effect.id = id;
    effect.start({kSaved, queue});
    EXPECT_EQ(effect.lock, 1) << int{id};
    while (effect.active()) {
      effect.step({kSaved, queue});
    }
    EXPECT_EQ(effect.lock, 0) << int{id};
  }
}

}  // namespace
}  // namespace orv2::audio::effects
