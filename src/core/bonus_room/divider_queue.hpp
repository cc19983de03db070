#pragma once

// A ring of divider bytes handed in by the caller (a replay, a test) to stand in for the frame's
// divider byte. While bytes remain, each random draw takes the next one instead.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace orv2::bonus_room {

class DividerQueue {
 public:
  DividerQueue() = default;
  explicit DividerQueue(std::size_t capacity) : storage_(capacity) {}

  std::size_t capacity() const { return storage_.size(); }
  std::size_t remaining() const { return count_; }

  // Appends a byte behind the remaining ones; false (nothing stored) when the ring is full.
  bool push(std::uint8_t byte) {
    if (count_ == storage_.size()) return false;
    storage_[(read_ + count_) % storage_.size()] = byte;
    ++count_;
    return true;
  }

  // The next byte, the read position advancing (wrapping at the capacity); none when empty.
  std::optional<std::uint8_t> take() {
    if (count_ == 0) return std::nullopt;
    const std::uint8_t byte = storage_[read_];
    read_ = (read_ + 1) % storage_.size();
    --count_;
    return byte;
  }

  // Read position and remaining count back to 0; the storage stays.
  void clear() {
    read_ = 0;
    count_ = 0;
  }

  bool operator==(const DividerQueue&) const = default;

 private:
  std::vector<std::uint8_t> storage_;  // the ring; its size is the capacity
  std::size_t read_ = 0;               // position of the next byte
  std::size_t count_ = 0;              // bytes not yet taken
};

}  // namespace orv2::bonus_room
