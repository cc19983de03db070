#pragma once

// Text forms of a frame's sound-register writes, so tests compare whole queues at a glance:
// "index:value" pairs in hexadecimal values ("2:F0 4:87"); a 16-byte pattern item prints its
// tag and all 32 digits ("5:0F0F1F1F...").

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/audio/queues/sound_writes.hpp"

namespace orv2::test {

std::string trace(std::span<const audio::queues::RegWrite> writes);
// Wave-queue items: tag 5 is a pattern.
std::string trace(std::span<const audio::queues::WaveWrite> writes);
// Music-queue items: tag 14 is a pattern.
std::string trace(std::span<const audio::queues::ApuWrite> writes);

// One row of an effect table test: the frames an effect runs, and the exact writes of chosen frames.
struct EffectCheckpoint {
  std::size_t frame;   // frames after the start (0 = the start itself)
  std::string writes;  // the frame's trace
};

struct EffectCase {
  std::uint8_t id;
  std::size_t frames;  // frames from the start to the frame that ends it, inclusive
  std::vector<EffectCheckpoint> checkpoints;
};

}  // namespace orv2::test
