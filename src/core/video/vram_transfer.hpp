#pragma once

// A copy into video memory that runs over several frames, as the console game makes them: at
// most 64 bytes per frame, the remainder of a length that is not a multiple of 64 first.

#include <cstdint>

namespace orv2::video {

// The most a transfer moves in one frame.
inline constexpr std::uint16_t kBurstBytes = 64;

enum : std::uint8_t {
  kTransferFinished = 0,
  kTransferRunning = 1,
  kTransferNone = 2,
};

struct VramTransfer {
  std::uint16_t source = 0;            // +0 banked cartridge address of the next burst
  std::uint16_t destination = 0;       // +2 console address of the next burst
  std::uint16_t left = 0;              // +4 bytes still to send
  std::uint8_t bank = 0;               // +6 cartridge bank of the source
  std::uint8_t state = kTransferNone;  // +7 1 running, 0 finished, 2 none

  bool operator==(const VramTransfer&) const = default;

  // A running transfer of `length` bytes from (bank, source) to `destination`.
  static VramTransfer begin(std::uint8_t bank, std::uint16_t source, std::uint16_t destination,
                            std::uint16_t length) {
    return {source, destination, length, bank, kTransferRunning};
  }

  bool running() const { return state == kTransferRunning; }

  // The size of the next burst: the bytes left modulo 64 when that is not 0, else 64; 0 when
  // nothing is left.
  std::uint16_t burst_size() const {
    if (left == 0) return 0;
    const auto rest = static_cast<std::uint16_t>(left % kBurstBytes);
    return rest != 0 ? rest : kBurstBytes;
  }

  // Moves source and destination past a burst of `size` bytes; bytes left never go below 0 and
  // the transfer finishes when none are left.
  void advance(std::uint16_t size) {
    source = static_cast<std::uint16_t>(source + size);
    destination = static_cast<std::uint16_t>(destination + size);
    left = size >= left ? 0 : static_cast<std::uint16_t>(left - size);
    if (left == 0) state = kTransferFinished;
  }
};

}  // namespace orv2::video
