/*
 * Checks tape playback: the frames a list of pairs yields, how a tape ends with or without an end
 * marker, and which stored tape each index picks.
 */
#include "core/front_end/demo_tape.hpp"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/front_end/front_end_assets.hpp"
#include "tests/support/front_end_fixture.hpp"

namespace orv2::front_end {
namespace {

using Pairs = std::vector<std::pair<std::uint8_t, std::uint8_t>>;

// Every frame of a tape until it ends, as (buttons, pressed).
std::vector<DemoFrame> play(DemoTape tape) {
  std::vector<DemoFrame> frames;
  while (const auto frame = tape.read_frame()) {
    frames.push_back(*frame);
    // A 256-byte tape yields at most 128 × 255 = 32640 frames, so the cap stops only a loop that
    // never ends.
    if (frames.size() > 70000) break;
  }
  return frames;
}

TEST(DemoTape, FramesOfATape) {
  struct Case {
    const char* name;
    Pairs pairs;
    std::vector<DemoFrame> frames;
  };
  // In the first case the (0x00, 0) pair yields nothing, so pressed at 0x11 is 0x11 & ~0x10 =
  // 0x01.
  const Case cases[] = {
      {"repeat 0 gives no frame", {{0x10, 3}, {0x00, 0}, {0x11, 1}, {0xFF, 9}},
       {{0x10, 0x10}, {0x10, 0}, {0x10, 0}, {0x11, 0x01}}},
      {"end marker first", {{0xFF, 4}, {0x10, 1}}, {}},
      {"pressed is new buttons only", {{0x03, 1}, {0x01, 1}, {0x03, 1}}, {{0x03, 0x03}, {0x01, 0}, {0x03, 0x02}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(play(DemoTape::make(test::demo_tape(c.pairs))), c.frames) << c.name;
  }
}

TEST(DemoTape, EndsAfterItsLastPair) {
  Pairs full(128, {0x20, 2});
  full.back() = {0x80, 1};
  const auto frames = play(DemoTape::make(test::demo_tape(full)));
  // 127 pairs of two frames plus one; with no end marker, play stops when the position passes the
  // last pair, and 0x80 & ~0x20 leaves all of 0x80 pressed.
  ASSERT_EQ(frames.size(), 127u * 2 + 1);
  EXPECT_EQ(frames.back(), (DemoFrame{0x80, 0x80}));
  // Ten bytes: the rest are (0, 0) pairs that give no frames.
  const assets::Bytes ten{0x01, 2, 0x02, 1, 0, 0, 0, 0, 0, 0};
  DemoTape tape = DemoTape::make(ten);
  EXPECT_EQ(play(tape).size(), 3u);
  while (tape.read_frame()) {
  }
  EXPECT_EQ(tape.position, 256u);
}

TEST(DemoTape, TapesAreStoredLastFirst) {
  std::array<assets::Bytes, 4> tapes;
  for (std::uint8_t n = 0; n < 4; ++n) tapes[n] = test::demo_tape(Pairs{{static_cast<std::uint8_t>(n + 1), 1}});
  const FrontEndAssets assets = test::front_end_screen_assets(test::demo_tapes_blob(tapes));
  // Tape 0 starts 768 bytes in, the last of four 256-byte tapes, and index 4 picks the same tape
  // as index 0.
  EXPECT_EQ(assets.demo_tape(0).data(), assets.demo_tapes().data() + 768);
  for (std::uint8_t n = 0; n < 5; ++n) {
    DemoTape tape = DemoTape::make(assets.demo_tape(n));
    EXPECT_EQ(tape.read_frame()->buttons, (n & 3) + 1) << int{n};
  }
}

}  // namespace
}  // namespace orv2::front_end
