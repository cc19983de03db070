/*
 * Runs transfers to completion and checks the size of each burst, how the destination moves
 * forward and the finished state. Also checks that advancing past the remaining bytes clamps to
 * zero and that addresses wrap at 16 bits.
 */
#include "core/video/vram_transfer.hpp"

#include <vector>

#include <gtest/gtest.h>

namespace orv2::video {
namespace {

TEST(VramTransfer, SendsTheRemainderFirstThenWholeBursts) {
  struct Case {
    std::uint16_t length;
    std::vector<std::uint16_t> sizes;
  };
  const Case cases[] = {
      {64, {64}}, {100, {36, 64}}, {130, {2, 64, 64}}, {1, {1}}, {0x380, std::vector<std::uint16_t>(14, 64)},
  };
  for (const Case& c : cases) {
    VramTransfer t = VramTransfer::begin(0x1A, 0x4656, 0x8000, c.length);
    std::vector<std::uint16_t> sizes;
    std::uint16_t destination = 0x8000;
    while (t.running()) {
      EXPECT_EQ(t.destination, destination) << c.length;
      const std::uint16_t size = t.burst_size();
      sizes.push_back(size);
      t.advance(size);
      destination = static_cast<std::uint16_t>(destination + size);
    }
    EXPECT_EQ(sizes, c.sizes) << c.length;
    EXPECT_EQ(t.state, kTransferFinished);
    EXPECT_EQ(t.left, 0);
    EXPECT_EQ(t.source, 0x4656 + c.length);
    EXPECT_EQ(t.burst_size(), 0);
  }
  // A default-constructed transfer is none, not running, so a loop on running() does nothing.
  EXPECT_EQ(VramTransfer{}.state, kTransferNone);
}

TEST(VramTransfer, AdvancePastWhatIsLeftStopsAtZero) {
  VramTransfer t = VramTransfer::begin(0, 0xFFF0, 0x9FF0, 16);
  // Advancing 64 with 16 left clamps left to 0. 0xFFF0 + 0x40 wraps to 0x0030, and 0x9FF0 + 0x40
  // gives 0xA030.
  t.advance(64);
  EXPECT_EQ(t.left, 0);
  EXPECT_EQ(t.state, kTransferFinished);
  EXPECT_EQ(t.source, 0x0030) << "addresses wrap at 16 bits";
  EXPECT_EQ(t.destination, 0xA030);
}

}  // namespace
}  // namespace orv2::video
