/*
 * Drives CastleDoor through DoorRun, which owns the door, a zeroed progress block, the progress
 * index and a frame counter that is cut to a byte on each step. This makes the frame-based
 * animation and the even-frame flight moves follow a fixed count. The tests cover the entry and
 * walk in, the menu buttons and their outcomes, the fade's palette rows, and the placement of the
 * sixth shard with the gate opening and of an earlier shard. They also cover the once-per-visit
 * stage count, an out-of-block progress index, the congratulations wait, the end states that do
 * nothing, and the order of shard_bytes_of.
 */
#include "core/castle/castle_door.hpp"

#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "core/joypad/joypad_byte.hpp"

namespace orv2::castle {
namespace {

using joypad::kPadA;
using joypad::kPadB;
using joypad::kPadDown;
using joypad::kPadStart;
using joypad::kPadUp;

// Every byte has bit 7 set, so make counts 6 and the entry opens the gate.
constexpr std::array<std::uint8_t, 6> kAllShards{0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
// Every shard but the one of boss level 13 (door shard byte 5, progress byte 29).
constexpr std::array<std::uint8_t, 6> kAllButLevel13{0x80, 0x80, 0x80, 0x80, 0x80, 0x01};

// Steps a door with a frame counter of its own, as the session does.
struct DoorRun {
  explicit DoorRun(CastleDoor d) : door(d) {}

  CastleDoor door;
  // All zero, so any nonzero byte can only come from a placement's write.
  save::ProgressBlock progress{};
  std::uint8_t progress_index = 0;
  // Grows without bound; step passes only its low byte, so the door sees it wrap every 256 steps.
  unsigned frame = 0;

  DoorResult step(std::uint8_t pressed = 0) {
    // Post-increment, so the first step sees frame 0 and the second frame 1; the placement tests'
    // step counts rely on this.
    return door.step(pressed, static_cast<std::uint8_t>(frame++), progress_index, progress);
  }
  // Steps without buttons until a step finishes; the number of steps taken, or none after `limit`.
  std::optional<unsigned> steps_until_finished(DoorResult& last, unsigned limit = 5000) {
    for (unsigned n = 1; n <= limit; ++n) {
      last = step();
      // n includes the finishing step itself.
      if (last.finished) return n;
    }
    return std::nullopt;
  }
};

TEST(CastleDoor, EntryStopsTheMusicAndWalksThePlayerUpToTheGate) {
  DoorRun run{CastleDoor::make(kAllShards)};
  EXPECT_EQ(run.door.shards_placed_count, 6);
  // This first step runs step_entry.
  const DoorResult entry = run.step();
  EXPECT_TRUE(entry.music);
  EXPECT_EQ(entry.music_id, 255);
  EXPECT_EQ(run.door.state, kDoorMenu);
  EXPECT_EQ(run.door.gate_bars, 5) << "all six placed: the gate stands open";
  EXPECT_EQ(run.door.gate_flag, 116);

  std::vector<std::uint8_t> ys;
  while (run.door.menu == 0) {
    run.step();
    ys.push_back(run.door.player_y);
  }
  // The walk countdown starts at 64 and loses one per step.
  ASSERT_EQ(ys.size(), 64u);
  // Countdown 63: 136 + 63 / 2 = 167.
  EXPECT_EQ(ys.front(), 167);
  // Countdown 1 gives 136; the 64th step only switches to waiting and leaves y at 136.
  EXPECT_EQ(ys[62], 136);
  EXPECT_EQ(run.door.menu, 2);
  EXPECT_EQ(run.door.player_sprite, 187);
}

TEST(CastleDoor, MenuButtonsGiveTheirOutcomesAfterSixtyFourFrames) {
  struct Case {
    const char* name;
    std::array<std::uint8_t, 6> shards;
    std::uint8_t pressed;
    std::optional<DoorOutcome> outcome;  // none: the door keeps waiting
    std::uint8_t extra;
  };
  const Case cases[] = {
      {"six shards, A", kAllShards, kPadA, DoorOutcome::CastleLevel, 24},
      {"six shards, Start", kAllShards, kPadStart, DoorOutcome::CastleLevel, 24},
      {"six shards, up", kAllShards, kPadUp, DoorOutcome::CastleLevel, 24},
      {"six shards, A with B", kAllShards, kPadA | kPadB, DoorOutcome::CastleLevel, 24},
      {"six shards, down", kAllShards, kPadDown, DoorOutcome::ToOverworld, 1},
      {"five shards, down", kAllButLevel13, kPadDown, DoorOutcome::ToOverworld, 1},
      {"five shards, A", kAllButLevel13, kPadA, std::nullopt, 0},
      {"down with B is not down", kAllButLevel13, kPadDown | kPadB, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    DoorRun run{CastleDoor::make(c.shards)};
    while (run.door.state != kDoorMenu || run.door.menu != 2) run.step();
    // The press step only changes the sub-state and the timer or countdown, so it never finishes.
    EXPECT_FALSE(run.step(c.pressed).finished) << c.name;
    DoorResult last;
    // 300 is far beyond the 64 steps of either the walk away or the fade.
    const auto steps = run.steps_until_finished(last, 300);
    if (!c.outcome) {
      EXPECT_FALSE(steps) << c.name;
      EXPECT_EQ(run.door.menu, 2) << c.name;
      continue;
    }
    ASSERT_TRUE(steps) << c.name;
    // The fade's timer low byte and the walk-away countdown both start at 64, so both end on the
    // 64th step.
    EXPECT_EQ(*steps, 64u) << c.name;
    EXPECT_EQ(last.outcome, *c.outcome) << c.name;
    EXPECT_EQ(last.extra, c.extra) << c.name;
    EXPECT_EQ(run.door.state, *c.outcome == DoorOutcome::CastleLevel ? kDoorIntoCastle : kDoorBackToMap)
        << c.name;
  }
}

TEST(CastleDoor, FadeIntoTheCastleWalksThePaletteTable) {
  DoorRun run{CastleDoor::make(kAllShards)};
  while (run.door.state != kDoorMenu || run.door.menu != 2) run.step();
  // With six shards, A starts the fade with the timer's low byte at 64.
  run.step(kPadA);
  struct Palettes {
    std::uint8_t bg, obp0, obp1;
    bool operator==(const Palettes&) const = default;
  };
  std::vector<Palettes> seen;
  for (int n = 0; n < 64; ++n) {
    run.step();
    seen.push_back({run.door.background_palette, run.door.sprite_palette_0, run.door.sprite_palette_1});
  }
  // 63 / 16 = 3 picks kFade's last row, which equals the castle palettes.
  EXPECT_EQ(seen[0], (Palettes{228, 208, 56}));    // timer 63
  // 47 / 16 = 2.
  EXPECT_EQ(seen[16], (Palettes{233, 229, 121}));  // timer 47
  EXPECT_EQ(seen[32], (Palettes{250, 234, 190}));  // timer 31
  // 15 / 16 = 0 reaches the all-255 row, which stays until the finish.
  EXPECT_EQ(seen[48], (Palettes{255, 255, 255}));  // timer 15
  EXPECT_EQ(seen[63], (Palettes{255, 255, 255}));  // timer 0
  EXPECT_EQ(run.door.slot, kCastleLevel);
}

// A door after boss level 13 whose shard flies in: the state the session sets for a placement.
DoorRun placement_run(const std::array<std::uint8_t, 6>& shards) {
  // make counts the shards from the bytes first, so the fields changed afterwards do not affect
  // that count.
  DoorRun run{CastleDoor::make(shards)};
  run.door.slot = 13;
  run.door.state = kDoorPlacementEntry;
  run.progress_index = 29;
  return run;
}

TEST(CastleDoor, SixthShardFliesInThenTheGateOpensInFiveSteps) {
  DoorRun run = placement_run(kAllButLevel13);
  // Frame 0: step_entry sends the placement entry on to the placement start, with no music
  // request.
  run.step();
  EXPECT_EQ(run.door.state, kDoorPlacementStart);
  // Frame 1: counts the stage and puts the shard at the slot's x with y 192.
  run.step();
  EXPECT_EQ(run.door.state, kDoorPlacement);
  EXPECT_EQ(run.door.player_x, 117);
  EXPECT_EQ(run.door.player_y, 192);

  // The shard falls in from the top, one line every even frame, to its slot at y 93.
  unsigned steps = 0;
  DoorResult result;
  // The flight starts at frame 2. y moves on frames 2, 4, ..., 314, which is 157 moves from 192
  // through 255 and 0 to 93. Frame 315 then lands, so 314 steps in all.
  do {
    result = run.step();
    ++steps;
    if (run.door.menu == 0) {
      ASSERT_EQ(run.door.sprite_shown, 1);
      ASSERT_EQ(run.door.shard_x, 117);
    }
  } while (run.door.menu == 0 && steps < 1000);
  EXPECT_EQ(steps, 2u * (256 - 192 + 93)) << "157 lines, one every other frame, the last frame landing";
  EXPECT_TRUE(result.music);
  // 26 rather than 15, because the count was five before the landing.
  EXPECT_EQ(result.music_id, 26);
  // Set after that step's decrement, so it reads back whole.
  EXPECT_EQ(run.door.timer, 511);

  // 511 frames blinking in the slot, then the shard is placed everywhere.
  for (int n = 0; n < 510; ++n) {
    // These 510 steps bring the timer from 510 to 1, holding the slot's placed sprite.
    run.step();
    ASSERT_EQ(run.door.player_sprite, 219);
  }
  // Not written yet: the write happens only on the step where the timer reaches 0.
  EXPECT_EQ(run.progress[29], 0);
  run.step();
  EXPECT_EQ(run.progress[29], 0x80);
  EXPECT_EQ(run.door.shard_bytes[5], 0x80);
  // Recounted at the end of the placing step.
  EXPECT_EQ(run.door.shards_placed_count, 6);
  EXPECT_EQ(run.door.flags & 0x80, 0x80);
  // The sixth shard goes on to the gate opening instead of finishing.
  EXPECT_EQ(run.door.menu, 2);

  // Five openings 64 frames apart, each with the rumble, the bars following a frame later.
  std::vector<unsigned> rumbles;
  std::vector<std::uint8_t> bars_after;
  unsigned n = 0;
  // After a rumble step, one more step is taken to read the bars, because gate_bars changes in the
  // next step's prologue. n is advanced for it, so the rumble positions stay counted from the
  // placing step.
  const auto finished = [&] {
    for (n = 1; n < 2000; ++n) {
      const DoorResult r = run.step();
      if (r.noise_effect) {
        EXPECT_EQ(r.noise_effect_id, 10);
        rumbles.push_back(n);
        run.step();
        ++n;
        bars_after.push_back(run.door.gate_bars);
      }
      if (r.finished) return r;
    }
    return DoorResult{};
  }();
  // Each opening reloads the timer's low byte with 64.
  EXPECT_EQ(rumbles, (std::vector<unsigned>{64, 128, 192, 256, 320}));
  // 6 - pending, with pending running from 5 down to 1.
  EXPECT_EQ(bars_after, (std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(finished.finished);
  EXPECT_EQ(finished.outcome, DoorOutcome::ToOverworld);
  EXPECT_EQ(n, 384u + 255u) << "one more 64-frame wait, then 255 frames with the gate open";
}

TEST(CastleDoor, AnEarlierShardReturnsToTheMapOnceItIsPlaced) {
  // Two shards were placed before, so this is not the sixth and the gate was closed at entry.
  DoorRun run = placement_run({0x80, 0x80, 0, 0, 0, 0x01});
  // Keeps the result of the step that switched to the placed sub-state.
  DoorResult landing;
  while (run.door.state != kDoorPlacement || run.door.menu == 0) landing = run.step();
  EXPECT_EQ(landing.music_id, 15);
  DoorResult last;
  const auto steps = run.steps_until_finished(last);
  ASSERT_TRUE(steps);
  // Only the 511-step blink timer runs; the gate steps are skipped.
  EXPECT_EQ(*steps, 511u);
  EXPECT_EQ(last.outcome, DoorOutcome::ToOverworld);
  EXPECT_EQ(last.extra, 0);
  EXPECT_EQ(run.door.gate_bars, 0);
  // The two earlier shards plus the one just placed.
  EXPECT_EQ(run.door.shards_placed_count, 3);
}

TEST(CastleDoor, APlacementCountsOneStageAVisit) {
  struct Case {
    const char* name;
    std::uint8_t stages;
    std::uint8_t keep_stages;
    std::uint8_t expected;
  };
  // The expected values are bcd::increment's results, including the wrap from 0x99 to 0x00.
  const Case cases[] = {
      {"counts one", 0x41, 0, 0x42},
      {"carries into the tens", 0x09, 0, 0x10},
      {"99 wraps to 0", 0x99, 0, 0x00},
      {"keep stages", 0x41, 1, 0x41},
  };
  for (const Case& c : cases) {
    DoorRun run = placement_run({0x80, 0, 0, 0, 0, 0});
    run.door.stages = c.stages;
    run.door.keep_stages = c.keep_stages;
    // The second step is the placement start, where the stage is counted.
    run.step();
    run.step();
    EXPECT_EQ(run.door.stages, c.expected) << c.name;
  }

  DoorRun twice = placement_run({0x80, 0, 0, 0, 0, 0});
  twice.door.stages = 0x05;
  DoorResult last;
  ASSERT_TRUE(twice.steps_until_finished(last));
  // flags keeps bit 7 from the first placement, so the second start counts nothing and 0x05 is
  // raised only once, to 0x06.
  twice.door.state = kDoorPlacementEntry;  // a second placement in the same visit
  twice.step();
  twice.step();
  EXPECT_EQ(twice.door.stages, 0x06);
}

TEST(CastleDoor, APlacementOutsideTheProgressBlockMarksOnlyTheDoor) {
  DoorRun run = placement_run({0, 0, 0, 0, 0, 0});
  // The block stays all zero, so 42 is at or past its end and place_shard writes only the door's
  // byte 5 for level 13.
  run.progress_index = 42;
  DoorResult last;
  ASSERT_TRUE(run.steps_until_finished(last));
  EXPECT_EQ(run.progress, save::ProgressBlock{});
  EXPECT_EQ(run.door.shard_bytes[5], 0x80);
}

TEST(CastleDoor, CongratulationsEndAtTheTitle) {
  struct Case {
    const char* name;
    std::optional<unsigned> press_at;  // step with a press
    std::uint8_t pressed;
    unsigned steps;  // steps until finished
    std::uint8_t extra;
  };
  // Start with A is not the whole byte Start, so only the timer ends that case.
  const Case cases[] = {
      {"timer runs out", std::nullopt, 0, 1280, 1},
      {"Start", 10u, kPadStart, 10, 0},
      {"Start with A waits for the timer", 10u, kPadStart | kPadA, 1280, 1},
  };
  for (const Case& c : cases) {
    // Starts from the default record placed in the congratulations entry state.
    DoorRun run{CastleDoor{}};
    run.door.state = kDoorCongratsEntry;
    unsigned n = 0;
    DoorResult r;
    // A default result is unfinished, so the loop runs; step 1 is the entry that loads 1279.
    while (!r.finished && n < 3000) {
      ++n;
      r = run.step(c.press_at && *c.press_at == n ? c.pressed : 0);
    }
    // On step n >= 2 the timer holds 1280 - n, reaching 0 on step 1280.
    EXPECT_EQ(n, c.steps) << c.name;
    EXPECT_EQ(r.outcome, DoorOutcome::Title) << c.name;
    EXPECT_EQ(r.extra, c.extra) << c.name;
  }
}

TEST(CastleDoor, EndStatesDoNothing) {
  for (const std::uint8_t state : {kDoorBackToMap, kDoorIntoCastle}) {
    DoorRun run{CastleDoor::make(kAllShards)};
    run.door.state = state;
    // Nonzero, to show the timer still ticks in the end states.
    run.door.timer = 3;
    const CastleDoor before = run.door;
    const DoorResult r = run.step(kPadA);
    EXPECT_EQ(r, DoorResult{});
    CastleDoor expected = before;
    // This is the only change; count_shards recounts the same 6.
    expected.timer = 2;
    EXPECT_EQ(run.door, expected) << int{state};
  }
}

TEST(CastleDoor, ShardBytesComeFromTheProgressBlockInDoorOrder) {
  save::ProgressBlock progress{};
  // Door positions 0, 2 and 5 read progress bytes 5, 14 and 29.
  progress[5] = 0x81;
  progress[14] = 0x80;
  progress[29] = 0x01;
  EXPECT_EQ(shard_bytes_of(progress), (std::array<std::uint8_t, 6>{0x81, 0, 0x80, 0, 0, 0x01}));
  // 0x81 and 0x80 have bit 7 set but 0x01 does not, giving 2.
  EXPECT_EQ(CastleDoor::make(shard_bytes_of(progress)).shards_placed(), 2);
}

}  // namespace
}  // namespace orv2::castle
