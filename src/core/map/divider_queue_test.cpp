/*
 * Tests that the queue gives pushed bytes oldest first and falls back to the given divider when
 * empty. It also checks that the queue wraps its storage, refuses a push when full and empties on
 * clear.
 */
#include "core/map/divider_queue.hpp"

#include <gtest/gtest.h>

namespace orv2::map {
namespace {

TEST(DividerQueue, GivesBytesInOrderThenTheDivider) {
  DividerQueue queue;
  EXPECT_EQ(queue.next_or(0x42), 0x42);
  ASSERT_TRUE(queue.push(7));
  ASSERT_TRUE(queue.push(9));
  EXPECT_EQ(queue.remaining(), 2u);
  EXPECT_EQ(queue.next_or(0x42), 7);
  EXPECT_EQ(queue.take(), std::optional<std::uint8_t>(9));
  EXPECT_EQ(queue.take(), std::nullopt);
  EXPECT_EQ(queue.next_or(0x42), 0x42);
}

TEST(DividerQueue, WrapsAroundItsStorageAndRefusesWhenFull) {
  DividerQueue queue;
  // Move the read position near the end so that the next bytes wrap.
  for (std::size_t i = 0; i < DividerQueue::kCapacity - 1; ++i) {
    ASSERT_TRUE(queue.push(0));
    ASSERT_TRUE(queue.take());
  }
  // After 63 push/take pairs read_ is 63, so these 64 pushes fill slot 63 and then slots 0..62
  // across the wrap.
  for (std::size_t i = 0; i < DividerQueue::kCapacity; ++i) {
    ASSERT_TRUE(queue.push(static_cast<std::uint8_t>(i))) << i;
  }
  // The refused push changes nothing, so the takes below still see exactly 0..63 in order.
  EXPECT_FALSE(queue.push(0xEE));
  for (std::size_t i = 0; i < DividerQueue::kCapacity; ++i) {
    EXPECT_EQ(queue.take(), std::optional<std::uint8_t>(static_cast<std::uint8_t>(i))) << i;
  }
  EXPECT_EQ(queue.remaining(), 0u);
}

TEST(DividerQueue, ClearDropsWaitingBytes) {
  DividerQueue queue;
  queue.push(1);
  queue.push(2);
  queue.clear();
  EXPECT_EQ(queue.remaining(), 0u);
  EXPECT_EQ(queue.next_or(5), 5);
}

}  // namespace
}  // namespace orv2::map
