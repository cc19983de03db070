/*
 * Moves the 19 bytes that survive a level between three forms: a level's memory image held as
 * 4-byte records, the CarryBlock array, and the MapSim fields they come from.
 * carry_block_from_records reads each block position at its image offset, and carry_block_records
 * writes the same offsets back, so the two round-trip. carry_block gathers the map's counters and
 * zone bytes in block order, and apply_carry_block writes them back under two screen rules. Both
 * pairs depend on one shared block order.
 */
#include "core/map_sim/map_sim.hpp"

#include <algorithm>

namespace orv2::map_sim {
namespace {

// Where the carry block's bytes lie in a level's memory image, in block order.
constexpr std::array<std::size_t, kCarryBlockBytes> kCarryImageOffsets{
    150, 151, 154, 153, 137, 162, 384, 425, 388, 406, 407, 408, 409, 394, 396, 178, 439, 421, 429};

// Positions in the block.
constexpr std::size_t kFrameCounterAt = 2;   // animation counter 7: kept only on the hub
// Block positions 9..12 pair with kRoomDependentBytes in order, so entry k of that array always
// meets block[9 + k] in both directions.
constexpr std::size_t kRoomDependentAt = 9;  // zone bytes 6, 8, 9, 7: kept only without a room
constexpr std::size_t kRoomDependentCount = 4;
// The zone animation bytes at block positions 9..12.
constexpr std::array<std::size_t, kRoomDependentCount> kRoomDependentBytes{
    zone_byte::kScreen7Phase, zone_byte::kScreen7Flash, zone_byte::kWandererSteps, zone_byte::kScreen7Star};

}  // namespace

CarryBlock carry_block_from_records(std::span<const std::array<std::uint8_t, 4>> records) {
  CarryBlock block{};
  for (std::size_t k = 0; k < kCarryBlockBytes; ++k) {
    const std::size_t at = kCarryImageOffsets[k];
    // Offset o lies in record o / 4 at byte o % 4; for example, offset 150 is record 37, byte 2. A
    // record past the span's end leaves that position 0, so a short image gives a partial block
    // instead of failing.
    if (at / 4 < records.size()) block[k] = records[at / 4][at % 4];
  }
  return block;
}

std::vector<std::array<std::uint8_t, 4>> carry_block_records(const CarryBlock& block) {
  // The image is sized by the largest offset, 439, which gives 439 / 4 + 1 = 110 records; every
  // byte the block does not use stays zero.
  const std::size_t last = *std::ranges::max_element(kCarryImageOffsets);
  std::vector<std::array<std::uint8_t, 4>> records(last / 4 + 1);
  for (std::size_t k = 0; k < kCarryBlockBytes; ++k) {
    const std::size_t at = kCarryImageOffsets[k];
    records[at / 4][at % 4] = block[k];
  }
  return records;
}

CarryBlock MapSim::carry_block() const {
  const auto& c = clocks.counters;
  // The initializer order must match kCarryImageOffsets and the indices in apply_carry_block, or
  // values land in the wrong fields after a level.
  return CarryBlock{
      clocks.random_2,
      clocks.long_countdown,
      c[anim::kFrame],
      c[anim::kScreen1Phase],
      c[anim::kBandClock],
      c[anim::kScreen1PathStep],
      c[anim::kShardPhase],
      c[anim::kTwinkle],
      zone[zone_byte::kScreen2Divider],
      zone[kRoomDependentBytes[0]],
      zone[kRoomDependentBytes[1]],
      zone[kRoomDependentBytes[2]],
      zone[kRoomDependentBytes[3]],
      zone[zone_byte::kBandTop],
      zone[zone_byte::kBandBottom],
      clocks.random_1,
      zone[zone_byte::kRandomSum],
      room_carry[0],
      room_carry[1],
  };
}

void MapSim::apply_carry_block(const CarryBlock& block) {
  auto& c = clocks.counters;
  clocks.random_2 = block[0];
  clocks.long_countdown = block[1];
  // Off the hub the map's own frame counter is kept and block[2] is ignored.
  if (screen == kHub) c[anim::kFrame] = block[kFrameCounterAt];
  c[anim::kScreen1Phase] = block[3];
  c[anim::kBandClock] = block[4];
  c[anim::kScreen1PathStep] = block[5];
  c[anim::kShardPhase] = block[6];
  c[anim::kTwinkle] = block[7];
  zone[zone_byte::kScreen2Divider] = block[8];
  for (std::size_t k = 0; k < kRoomDependentCount; ++k) {
    // An engaged room writes 0 instead of the block's value, whatever the screen number is.
    zone[kRoomDependentBytes[k]] = room ? 0 : block[kRoomDependentAt + k];
  }
  zone[zone_byte::kBandTop] = block[13];
  zone[zone_byte::kBandBottom] = block[14];
  clocks.random_1 = block[15];
  zone[zone_byte::kRandomSum] = block[16];
  room_carry[0] = block[17];
  room_carry[1] = block[18];
  // Set on every call; nothing here clears it again.
  carry_applied = 1;
}

}  // namespace orv2::map_sim
