/*
 * Drives SceneScript frame by frame through Rig, which places a script at kScriptAt as entry 1 and
 * selects it on the camera. Every test spends one step on the start frame before the first opcode
 * runs. The tests then check each frame's status and opcode and the camera, player or transfer
 * state it leaves. The cases trace each opcode's arithmetic, the waits of refresh delays and
 * transfers, and how invalid opcodes, addresses outside the blob and transfers without a source
 * behave.
 */
#include "core/scene/scene_script.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/camera/camera.hpp"
#include "core/player/player_sim.hpp"
#include "tests/support/script_blob.hpp"
#include "tests/support/world_docs.hpp"

namespace orv2::scene {
namespace {

using test::ScriptBlob;

// Lies inside the blob's 0x4125..0x41E4, with room after it for every script these tests place
// there.
constexpr std::uint16_t kScriptAt = 0x4160;

// A player, a camera that has selected script 1, and the interpreter.
struct Rig {
  player::PlayerSim player;
  // The opcode examples below trace from these values: camera at x 0x0350, y 0x0148, and player at
  // x 0x0360, y 0x0170.
  camera::Camera camera = camera::Camera::make(0x0350, 0x0148);
  SceneScript script;
  SceneScriptTable table;

  explicit Rig(SceneScriptTable t) : table(std::move(t)) {
    player.x = 0x0360;
    player.y = 0x0170;
    camera.pending_scene = 1;
  }

  ScriptStep step() { return script.step(player, camera, table); }

  std::vector<ScriptStatus> statuses(int frames) {
    std::vector<ScriptStatus> out;
    for (int i = 0; i < frames; ++i) out.push_back(step().status);
    return out;
  }
};

Rig rig_with(const std::vector<std::uint8_t>& code, SceneTransferAssets transfers = {}) {
  return Rig(ScriptBlob().script(1, kScriptAt, code).table(std::move(transfers)));
}

using S = ScriptStatus;

TEST(SceneScript, SetsLowBytesAndEndsThenIdles) {
  Rig rig = rig_with({0x30, 0x20, 0x08, 0xFF});
  rig.camera.script_signals = {1, 0, 1};
  EXPECT_EQ(rig.step(), (ScriptStep{S::Running, 0}));
  EXPECT_EQ(rig.step(), (ScriptStep{S::Applied, 0x30}));
  // $30 with 0x20 and 0x08 replaces the low bytes: camera y 0x0148 becomes 0x0120 and player y
  // 0x0170 becomes 0x0108.
  EXPECT_EQ(rig.camera.y, 0x0120);
  EXPECT_EQ(rig.player.y, 0x0108);
  EXPECT_EQ(rig.step(), (ScriptStep{S::Ended, 0xFF}));
  EXPECT_EQ(rig.camera.pending_scene, 0);
  // Ending copies signal 1 into previous and clears signal and third.
  EXPECT_EQ(rig.camera.script_signals, (camera::ScriptSignals{0, 1, 0}));
  EXPECT_EQ(rig.script.running, 0);
  // The end cleared pending_scene, so the next frame is idle instead of a restart.
  EXPECT_EQ(rig.step().status, S::NoScript);
  EXPECT_TRUE(rig.script.unapplied.empty());
}

TEST(SceneScript, StartsAtTheTableEntryOfItsNumber) {
  // Entry 2 at blob bytes 4 and 5 points at 0x4130, blob offset 11.
  ScriptBlob blob;
  blob.script(2, 0x4130, {0x62, 0xFF});
  Rig rig(blob.table());
  rig.camera.pending_scene = 2;
  EXPECT_EQ(rig.step().status, S::Running);
  EXPECT_EQ(rig.script.address, 0x4130);
  EXPECT_EQ(blob.bytes()[11], 0x62);
  EXPECT_EQ(rig.step(), (ScriptStep{S::Applied, 0x62}));
  // $62 takes its low nibble as the tileset.
  EXPECT_EQ(rig.player.tileset, 2);
}

TEST(SceneScript, WithoutTableOrScriptNothingRuns) {
  Rig none{SceneScriptTable{}};
  const camera::Camera camera_before = none.camera;
  EXPECT_EQ(none.statuses(3), (std::vector<S>{S::NoTable, S::NoTable, S::NoTable}));
  // Without a blob even the start frame is skipped, so the interpreter keeps its defaults.
  EXPECT_EQ(none.script, SceneScript{});
  EXPECT_EQ(none.camera.pending_scene, camera_before.pending_scene);

  Rig idle = rig_with({0x62, 0xFF});
  idle.camera.pending_scene = 0;
  idle.camera.script_signals = {1, 0, 1};
  idle.script.running = 1;
  idle.script.burst_frames = 5;
  idle.script.address = 0x4170;
  idle.script.transfer.state = video::kTransferRunning;
  // Dropping the scene mid-run clears the run state set up above and moves signal 1 into previous.
  EXPECT_EQ(idle.step().status, S::NoScript);
  EXPECT_EQ(idle.camera.script_signals, (camera::ScriptSignals{0, 1, 0}));
  EXPECT_EQ(idle.script.running, 0);
  EXPECT_EQ(idle.script.burst_frames, 0);
  EXPECT_EQ(idle.script.address, 0);
  EXPECT_EQ(idle.script.transfer.state, video::kTransferNone);
}

TEST(SceneScript, OpcodeEffects) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> code;
    ScriptStatus status;
    void (*check)(const Rig& rig);
  };
  const Case cases[] = {
      {"$31 adds without sign extension",
       {0x31, 0x10, 0xF0},
       S::Applied,
       [](const Rig& r) {
         EXPECT_EQ(r.camera.y, 0x0158);
         // 0x0148 + 0x10 = 0x0158 and 0x0170 + 0xF0 = 0x0260: 0xF0 is added as 240, not as -16.
         EXPECT_EQ(r.player.y, 0x0260);
       }},
      {"$3F adds across the high byte",
       {0x3F, 0xC0, 0x90},
       S::Applied,
       [](const Rig& r) {
         // 0x0148 + 0xC0 = 0x0208 and 0x0170 + 0x90 = 0x0200, both carrying into the high byte.
         EXPECT_EQ(r.camera.y, 0x0208);
         EXPECT_EQ(r.player.y, 0x0200);
       }},
      {"$41 with 0x21 sets the high bytes",
       {0x41, 0x21},
       S::Applied,
       [](const Rig& r) {
         // 0x21 puts column 1 into the x high bytes and row 2 into the y high bytes, and every low
         // byte is kept.
         EXPECT_EQ(r.camera.x, 0x0150);
         EXPECT_EQ(r.player.x, 0x0160);
         EXPECT_EQ(r.camera.y, 0x0248);
         EXPECT_EQ(r.player.y, 0x0270);
         EXPECT_EQ(r.script.signal_pending, 1);
       }},
      {"$2x: boss door",
       {0x27},
       S::Applied,
       [](const Rig& r) {
         EXPECT_EQ(r.camera.room, 0x0F);
         EXPECT_EQ(r.player.timer, 352);
         EXPECT_EQ(r.player.tile_anim_value, 0);
       }},
      {"$6x: swap index", {0x65}, S::Applied, [](const Rig& r) { EXPECT_EQ(r.player.tileset, 5); }},
      {"$8x: pending lock", {0x83}, S::Applied, [](const Rig& r) { EXPECT_EQ(r.camera.hold, 0xF3); }},
      {"$0x skips seven arguments",
       {0x02, 1, 2, 3, 4, 5, 6, 7},
       S::Recorded,
       [](const Rig& r) { EXPECT_EQ(r.script.address, kScriptAt + 8); }},
      {"$1x skips one",
       {0x1E, 0x40},
       S::Recorded,
       [](const Rig& r) { EXPECT_EQ(r.script.address, kScriptAt + 2); }},
      {"$5x", {0x50}, S::Recorded, [](const Rig& r) { EXPECT_EQ(r.script.address, kScriptAt + 1); }},
      {"$Ax", {0xA9}, S::Recorded, [](const Rig& r) { EXPECT_EQ(r.script.address, kScriptAt + 1); }},
  };
  for (const Case& c : cases) {
    Rig rig = rig_with(c.code);
    // Nonzero so that the boss door case shows the value being cleared.
    rig.player.tile_anim_value = 0x31;
    rig.step();
    // The first step is the start frame; the second runs the opcode.
    const ScriptStep step = rig.step();
    EXPECT_EQ(step, (ScriptStep{c.status, c.code[0]})) << c.name;
    c.check(rig);
    // A recorded opcode appears once in unapplied; an applied one leaves it empty.
    const bool recorded = c.status == S::Recorded;
    EXPECT_EQ(rig.script.unapplied,
              recorded ? std::vector<std::uint8_t>{c.code[0]} : std::vector<std::uint8_t>{})
        << c.name;
  }
}

TEST(SceneScript, ScreenJumpWaitsByTransitionThenRaisesTheSignal) {
  struct Case {
    std::uint8_t transition;
    int waits;
  };
  for (const Case c :
       {Case{camera::kTransitionRight, 3}, Case{camera::kTransitionLeft, 3}, Case{camera::kTransitionUp, 3},
        Case{camera::kTransitionDown, 4}, Case{camera::kTransitionNone, 1}}) {
    // $40 with 0x00 jumps to screen column 0, row 0; the $62 after it shows when the script
    // resumes.
    Rig rig = rig_with({0x40, 0x00, 0x62, 0xFF});
    rig.camera.transition = c.transition;
    rig.step();
    EXPECT_EQ(rig.step().status, S::Applied);
    // Each delay frame reports Running with the signal still down; the last of them raises it.
    for (int i = 0; i < c.waits; ++i) {
      EXPECT_EQ(rig.camera.script_signals.signal, 0) << int(c.transition) << " frame " << i;
      EXPECT_EQ(rig.step().status, S::Running) << int(c.transition);
    }
    EXPECT_EQ(rig.camera.script_signals.signal, 1) << int(c.transition);
    EXPECT_EQ(rig.script.signal_pending, 0);
    EXPECT_EQ(rig.step(), (ScriptStep{S::Applied, 0x62})) << int(c.transition);
  }
}

TEST(SceneScript, InvalidOpcodeHoldsTheScriptAndIsRecordedOnce) {
  Rig rig = rig_with({0x62, 0x75, 0x62, 0xFF});
  rig.step();
  rig.step();
  // The address stays on 0x75, so each frame meets it again.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(rig.step(), (ScriptStep{S::Invalid, 0x75}));
  EXPECT_EQ(rig.script.unapplied, (std::vector<std::uint8_t>{0x75}));
  // kScriptAt + 1 is the invalid opcode's own address, just past the $62 that did run.
  EXPECT_EQ(rig.script.address, kScriptAt + 1);
}

TEST(SceneScript, AddressOutsideTheBlobFailsUntilTheScriptIsDropped) {
  struct Case {
    const char* name;
    ScriptBlob blob;
    int frames_before;  // frames before the first failure, the start included
  };
  ScriptBlob past_end;
  past_end.script(1, ScriptBlob::kLast, {0x62});  // runs off the end after one opcode
  const Case cases[] = {
      {"entry below the blob", ScriptBlob().entry(1, 0x4124), 1},
      {"entry past the blob", ScriptBlob().entry(1, 0x41E5), 1},
      {"entry zero", ScriptBlob(), 1},
      {"script runs off the end", past_end, 2},
  };
  for (const Case& c : cases) {
    Rig rig(c.blob.table());
    // frames_before counts the start frame, plus the frame of the $62 for the script that runs off
    // the end.
    rig.statuses(c.frames_before);
    // The address never moves once outside, so the failure repeats.
    EXPECT_EQ(rig.statuses(2), (std::vector<S>{S::OutsideBlob, S::OutsideBlob})) << c.name;
    EXPECT_EQ(rig.script.failed, 1) << c.name;
    EXPECT_EQ(rig.script.failed_script, 1) << c.name;
    // Clearing the scene is what ends the failure.
    rig.camera.pending_scene = 0;
    EXPECT_EQ(rig.step().status, S::NoScript) << c.name;
  }
}

TEST(SceneScript, MissingArgumentBytesReadAsZero) {
  ScriptBlob blob;
  blob.script(1, ScriptBlob::kLast - 1, {0x30, 0x44});  // argument 2 lies past the blob
  Rig rig(blob.table());
  rig.step();
  EXPECT_EQ(rig.step(), (ScriptStep{S::Applied, 0x30}));
  // Argument 1 (0x44) is the blob's last byte and argument 2 reads as 0, so camera y 0x0148
  // becomes 0x0144 and player y 0x0170 becomes 0x0100.
  EXPECT_EQ(rig.camera.y, 0x0144);
  EXPECT_EQ(rig.player.y, 0x0100);
}

// Bank 3 holds bytes 0..2047 of a pattern from banked 0x5000.
SceneTransferAssets bank3_sources() {
  // The block covers 0x5000..0x57FF of bank 3.
  return test::transfer_sources({{3, 0x5000, test::pattern_bytes(2048, 9)}});
}

TEST(SceneScript, TransferBurstsRunAfterTheOpcodeThenTheScriptGoesOn) {
  struct Case {
    std::uint8_t opcode;
    std::uint16_t destination;
    int bursts;
  };
  // The same pattern bytes as bank3_sources, so an offset into them is an offset from 0x5000.
  const assets::Bytes source = test::pattern_bytes(2048, 9);
  for (const Case c :
       {Case{0xB1, 0x9200, 24}, Case{0xB3, 0x8B00, 16}, Case{0xB0, 0x8B00, 14}, Case{0xB7, 0x8B00, 14}}) {
    // Source 0x5040 in bank 3: 64 bytes into the block.
    Rig rig = rig_with({c.opcode, 3, 0x40, 0x50, 0x62, 0xFF}, bank3_sources());
    rig.step();
    std::vector<std::uint16_t> destinations;
    std::size_t checked = 0;
    ScriptStep step = rig.step();
    EXPECT_EQ(step, (ScriptStep{S::Applied, c.opcode}));
    int frames = 1;
    // The 40-frame cap bounds the loop; 24 bursts, the most here, finish well within it.
    while (step.opcode != 0x62 && frames < 40) {
      if (!rig.script.burst_output.empty()) {
        destinations.push_back(rig.script.burst_destination);
        EXPECT_EQ(rig.script.burst_output.size(), 64u);
        // Burst n holds the pattern bytes from 64 + 64n on, so the source moves on by one burst
        // each frame.
        EXPECT_TRUE(std::equal(rig.script.burst_output.begin(), rig.script.burst_output.end(),
                               source.begin() + 64 + static_cast<std::ptrdiff_t>(checked)))
            << std::hex << int(c.opcode) << " burst " << destinations.size();
        checked += 64;
      }
      step = rig.step();
      ++frames;
    }
    ASSERT_EQ(destinations.size(), static_cast<std::size_t>(c.bursts)) << std::hex << int(c.opcode);
    // Destinations step by 64 from the kind's start: 0x9200 for $B1 and 0x8B00 for the other
    // opcodes here.
    for (int i = 0; i < c.bursts; ++i) EXPECT_EQ(destinations[i], c.destination + 64 * i);
    // The opcode's frame, one frame per burst after the first, one frame that finds the transfer
    // finished, then the next opcode.
    EXPECT_EQ(frames, c.bursts + 2) << std::hex << int(c.opcode);
    // The state stays Finished after the last burst instead of returning to None.
    EXPECT_EQ(rig.script.transfer.state, video::kTransferFinished);
    EXPECT_TRUE(rig.script.burst_output.empty());
  }
}

TEST(SceneScript, TransferThatCannotStartIsRecordedAndStillWaits) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> code;
  };
  const Case cases[] = {
      {"bank not covered", {0xB2, 4, 0x00, 0x50, 0x62}},
      {"source runs past the block", {0xB2, 3, 0x00, 0x57, 0x62}},  // 0x5700 + 0x380 > 0x5800
  };
  for (const Case& c : cases) {
    Rig rig = rig_with(c.code, bank3_sources());
    rig.step();
    // Bank 4 has no block, and a run ending at 0x5A80 overruns the one block of bank 3, so the
    // transfer is recorded instead of started.
    EXPECT_EQ(rig.step(), (ScriptStep{S::Recorded, 0xB2})) << c.name;
    EXPECT_EQ(rig.script.unapplied, (std::vector<std::uint8_t>{0xB2})) << c.name;
    EXPECT_TRUE(rig.script.burst_output.empty());
    // The fourteen burst frames of the kind pass empty before the next opcode.
    for (int i = 0; i < 14; ++i) {
      EXPECT_EQ(rig.step().status, S::Running) << c.name;
      EXPECT_TRUE(rig.script.burst_output.empty()) << c.name;
    }
    EXPECT_EQ(rig.step(), (ScriptStep{S::Applied, 0x62})) << c.name;
  }

  // Arguments past the blob's end: not started either.
  ScriptBlob blob;
  // The bank byte 3 is the blob's last byte, so both source address bytes are missing.
  blob.script(1, ScriptBlob::kLast - 1, {0xB3, 3});
  Rig cut(blob.table(bank3_sources()));
  cut.step();
  EXPECT_EQ(cut.step(), (ScriptStep{S::Recorded, 0xB3}));
  // burst_frames came from $B3's kind before the argument check failed, so the script still waits
  // sixteen frames.
  EXPECT_EQ(cut.script.burst_frames, 16);
}

}  // namespace
}  // namespace orv2::scene
