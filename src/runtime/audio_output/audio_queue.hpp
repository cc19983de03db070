#pragma once

// The queue of interleaved stereo samples between the game thread, which pushes one console
// frame at a time, and the audio device's thread, which pulls a device buffer at a time. It is
// the only state the two threads share. It holds at most (rate / 60) x 4 samples and drops the
// oldest when the game runs ahead; when the game falls behind the device reads silence.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace orv2::audio_output {

// One (left, right) pair taken from the queue. A sample the queue did not have reads 0.0 and
// is not counted in `taken`.
struct PoppedPair {
  float left = 0.0f;
  float right = 0.0f;
  std::uint8_t taken = 0;  // 0-2 samples that came from the queue
};

class AudioQueue {
 public:
  explicit AudioQueue(std::uint32_t rate);
  AudioQueue(const AudioQueue&) = delete;
  AudioQueue& operator=(const AudioQueue&) = delete;

  // (rate / 60) x 4 samples; 0 below 60 Hz.
  static std::size_t capacity_for(std::uint32_t rate);
  std::size_t capacity() const { return storage_.size(); }

  // Game thread: appends one batch of interleaved samples (a trailing odd sample is ignored),
  // each stored as tanh(2.2 x). Older samples make room; a batch of capacity or more replaces the
  // whole queue with its last capacity samples.
  void push(std::span<const float> samples);

  // Samples waiting, and a copy of them front first (for tests and diagnostics).
  std::size_t size() const;
  std::vector<float> snapshot() const;

  // Device thread: exclusive access for one device buffer.
  class Reader {
   public:
    explicit Reader(AudioQueue& queue) : queue_(queue), lock_(queue.mutex_) {}
    PoppedPair pop_pair() { return queue_.pop_pair_locked(); }

   private:
    AudioQueue& queue_;
    std::lock_guard<std::mutex> lock_;
  };

 private:
  PoppedPair pop_pair_locked();
  bool pop_locked(float& sample);
  void append_locked(float sample);

  mutable std::mutex mutex_;
  std::vector<float> storage_;  // ring buffer, allocated once with the capacity
  std::size_t head_ = 0;        // index of the front sample
  std::size_t size_ = 0;        // samples waiting
};

}  // namespace orv2::audio_output
