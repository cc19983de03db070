/*
 * A fixed ring buffer in which push writes behind the waiting bytes and take reads at read_ and
 * advances it.
 */
#include "core/map/divider_queue.hpp"

namespace orv2::map {

bool DividerQueue::push(std::uint8_t byte) {
  if (remaining_ == kCapacity) return false;
  // The write slot wraps: read_ 63 with 2 waiting writes index (63 + 2) % 64 = 1.
  storage_[(read_ + remaining_) % kCapacity] = byte;
  ++remaining_;
  return true;
}

std::optional<std::uint8_t> DividerQueue::take() {
  if (remaining_ == 0) return std::nullopt;
  const std::uint8_t byte = storage_[read_];
  read_ = (read_ + 1) % kCapacity;
  --remaining_;
  return byte;
}

}  // namespace orv2::map
