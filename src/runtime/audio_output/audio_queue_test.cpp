/*
 * Tests of the audio queue: capacity per rate, dropping of the oldest samples, tanh storage, pair
 * popping with missing samples, and the zero-capacity queue.
 */
#include "runtime/audio_output/audio_queue.hpp"

#include <cmath>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

namespace orv2::audio_output {
namespace {

std::vector<float> ramp(std::size_t n, float start) {
  std::vector<float> v(n);
  for (std::size_t i = 0; i < n; ++i) v[i] = start + static_cast<float>(i) * 1e-4f;
  return v;
}

// Applies the same saturation as push, so expected values can be compared exactly with the
// snapshot.
std::vector<float> stored(const std::vector<float>& v) {
  std::vector<float> out;
  for (const float x : v) out.push_back(std::tanh(2.2f * x));
  return out;
}

TEST(AudioQueue, CapacityIsFourTicksOfSamples) {
  struct Case {
    std::uint32_t rate;
    std::size_t capacity;
  };
  // 22050 / 60 truncates to 367, giving 1468; 59 Hz and 0 Hz give an empty queue.
  for (const auto c :
       {Case{48000, 3200}, Case{44100, 2940}, Case{22050, 1468}, Case{60, 4}, Case{59, 0}, Case{0, 0}}) {
    EXPECT_EQ(AudioQueue::capacity_for(c.rate), c.capacity) << c.rate;
    EXPECT_EQ(AudioQueue(c.rate).capacity(), c.capacity) << c.rate;
  }
}

TEST(AudioQueue, PushDropsTheOldest) {
  struct Case {
    const char* name;
    std::vector<std::size_t> batches;  // batch sizes pushed in order, each a fresh ramp
    std::size_t kept;                  // samples left in the queue: the newest ones
  };
  // Each batch is a fresh ramp started 0.25 above the last, so samples from different batches
  // differ. The expected content is the last `kept` samples of everything pushed.
  const Case cases[] = {
      {"three batches of 1600 keep the last 3200", {1600, 1600, 1600}, 3200},
      {"a batch over capacity keeps its last 3200", {10, 5000}, 3200},
      {"a batch of exactly capacity replaces the queue", {100, 3200}, 3200},
      {"room left: nothing dropped", {1000, 1000}, 2000},
      {"a trailing odd sample is ignored", {1001}, 1000},
  };
  for (const Case& c : cases) {
    AudioQueue queue(48000);
    std::vector<float> all;
    float start = 0.0f;
    for (const std::size_t n : c.batches) {
      const std::vector<float> batch = ramp(n, start);
      queue.push(batch);
      // Mirrors push, which drops a trailing odd sample before storing.
      all.insert(all.end(), batch.begin(), batch.begin() + static_cast<std::ptrdiff_t>(n & ~std::size_t{1}));
      start += 0.25f;
    }
    const std::vector<float> expected = stored({all.end() - static_cast<std::ptrdiff_t>(c.kept), all.end()});
    EXPECT_EQ(queue.snapshot(), expected) << c.name;
  }
}

TEST(AudioQueue, StoresThroughTanh) {
  AudioQueue queue(48000);
  queue.push(std::vector<float>{1.0f, -1.0f, 0.0f, 0.5f});
  const std::vector<float> held = queue.snapshot();
  ASSERT_EQ(held.size(), 4u);
  // tanh(2.2 x 1.0) is about 0.9757, and tanh(2.2 x 0.5) = tanh(1.1) is about 0.8005.
  EXPECT_NEAR(held[0], 0.9757f, 1e-4f);
  EXPECT_NEAR(held[1], -0.9757f, 1e-4f);
  EXPECT_EQ(held[2], 0.0f);
  EXPECT_NEAR(held[3], 0.8005f, 1e-4f);
}

TEST(AudioQueue, PopsPairsAndReportsMissingSamples) {
  AudioQueue queue(48000);
  queue.push(std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f});
  // The Reader holds the queue's mutex until it goes out of scope. A push or size call on this
  // thread while it lives would try to lock the same mutex again.
  AudioQueue::Reader reader(queue);
  PoppedPair p = reader.pop_pair();
  EXPECT_EQ(p.taken, 2);
  // 0.1 x 2.2 = 0.22 and 0.2 x 2.2 = 0.44, stored through tanh.
  EXPECT_FLOAT_EQ(p.left, std::tanh(0.22f));
  EXPECT_FLOAT_EQ(p.right, std::tanh(0.44f));
  p = reader.pop_pair();
  EXPECT_EQ(p.taken, 2);
  p = reader.pop_pair();
  // After two pairs the four samples are gone, so both sides read 0.0 and none count as taken.
  EXPECT_EQ(p.taken, 0);
  EXPECT_EQ(p.left, 0.0f);
  EXPECT_EQ(p.right, 0.0f);
}

TEST(AudioQueue, ZeroCapacityHoldsNothing) {
  // 30 Hz gives capacity 0, so the pushed pair is dropped whole.
  AudioQueue queue(30);
  queue.push(std::vector<float>{0.5f, 0.5f});
  EXPECT_EQ(queue.size(), 0u);
  AudioQueue::Reader reader(queue);
  EXPECT_EQ(reader.pop_pair().taken, 0);
}

}  // namespace
}  // namespace orv2::audio_output
