/*
 * A fixed-size ring buffer in one vector, allocated at construction. push trims a batch to whole
 * pairs, drops the oldest samples to make room and stores each sample through tanh. The device
 * thread pops pairs through a Reader, which holds the same mutex for its whole life.
 */
#include "runtime/audio_output/audio_queue.hpp"

#include <cmath>

namespace orv2::audio_output {

namespace {
// The soft saturation applied on the way in, on the game thread.
constexpr float kDrive = 2.2f;
}  // namespace

std::size_t AudioQueue::capacity_for(std::uint32_t rate) {
  // Integer division: 48000 gives 800 x 4 = 3200, 44100 gives 735 x 4 = 2940, and any rate below
  // 60 gives 0.
  return std::size_t{rate / 60} * 4;
}

AudioQueue::AudioQueue(std::uint32_t rate) : storage_(capacity_for(rate), 0.0f) {}

void AudioQueue::push(std::span<const float> samples) {
  // Clearing the lowest bit keeps left/right pairs aligned: 1001 samples become 1000.
  const std::size_t n = samples.size() & ~std::size_t{1};
  const std::size_t capacity = storage_.size();
  std::lock_guard lock(mutex_);
  std::span<const float> kept = samples.first(n);
  if (n < capacity) {
    // With capacity 3200, a full queue and a batch of 1600, excess is 1600, so the head moves past
    // the 1600 oldest samples. With capacity 0 every batch takes the else branch and keeps
    // nothing, so no modulo by zero is reached.
    const std::size_t excess = size_ + n > capacity ? size_ + n - capacity : 0;
    head_ = (head_ + excess) % capacity;
    size_ -= excess;
  } else {
    head_ = 0;
    size_ = 0;
    kept = kept.last(capacity);
  }
  for (const float x : kept) append_locked(std::tanh(kDrive * x));
}

void AudioQueue::append_locked(float sample) {
  storage_[(head_ + size_) % storage_.size()] = sample;
  ++size_;
}

bool AudioQueue::pop_locked(float& sample) {
  if (size_ == 0) return false;
  sample = storage_[head_];
  head_ = (head_ + 1) % storage_.size();
  --size_;
  return true;
}

PoppedPair AudioQueue::pop_pair_locked() {
  PoppedPair pair;
  if (pop_locked(pair.left)) ++pair.taken;
  // The right sample is taken only after a left one, so taken is 0, 1 or 2, and an odd leftover
  // fills only the left.
  if (pair.taken == 1 && pop_locked(pair.right)) ++pair.taken;
  return pair;
}

std::size_t AudioQueue::size() const {
  std::lock_guard lock(mutex_);
  return size_;
}

std::vector<float> AudioQueue::snapshot() const {
  std::lock_guard lock(mutex_);
  std::vector<float> out;
  out.reserve(size_);
  for (std::size_t i = 0; i < size_; ++i) out.push_back(storage_[(head_ + i) % storage_.size()]);
  return out;
}

}  // namespace orv2::audio_output
