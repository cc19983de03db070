#pragma once

// Metatile ids as the player sees them.

#include <cstdint>

namespace orv2::player {

enum : std::uint8_t {
  kCellBrick = 0x00,      // breaks with power, bounces while small
  kCellCoinBlock = 0x01,  // gives a coin unless an object sits on it
  kCellBlock = 0x02,      // bounces and turns into a used block
  kCellHardBrick = 0x03,  // breaks with power into its own debris cell
  kCellConveyorRight = 0x04,
  kCellConveyorLeft = 0x05,
  kCellFireBrick = 0x06,  // breaks when a fireball hits it
  kCellUsedBlock = 0x07,
  kCellPipeTop = 0x08,        // 0x08, 0x09
  kCellPipeBottom = 0x0A,     // 0x0A, 0x0B
  kCellPipeSide = 0x0C,       // 0x0C..0x0F
  kCellBumping = 0x18,        // shown while a block bounces
  kCellFirstPlatform = 0x38,  // 0x38..0x47 solid from above only
  kCellCoin = 0x48,
  kCellCoinDark = 0x49,
  kCellExit = 0x4A,
  kCellSecretExit = 0x4B,
  kCellFirstSlow = 0x4C,   // 0x4C..0x4F
  kCellHazard = 0x50,      // 0x50, 0x51
  kCellFirstWater = 0x52,  // 0x52..0x57
  kCellEmpty = 0x60,       // left by a collected coin or broken brick
  kCellSolidBlock = 0x7E,  // solid but outside the solid range
  kCellEmptyDark = 0x7F,   // left by a collected dark coin or broken hard brick
};

constexpr bool is_solid(std::uint8_t c) {
  return c < kCellFirstPlatform || c == kCellSolidBlock;
}
// Cells the floor stands on: solid cells and platforms.
constexpr bool is_floor(std::uint8_t c) {
  return c < kCellCoin;
}
constexpr bool is_coin(std::uint8_t c) {
  return c == kCellCoin || c == kCellCoinDark;
}
constexpr bool is_exit(std::uint8_t c) {
  return c == kCellExit || c == kCellSecretExit;
}
constexpr bool is_slow(std::uint8_t c) {
  return c >= kCellFirstSlow && c <= 0x4F;
}
constexpr bool is_hazard(std::uint8_t c) {
  return c == kCellHazard || c == 0x51;
}
constexpr bool is_water(std::uint8_t c) {
  return c >= kCellFirstWater && c <= 0x57;
}
constexpr bool is_pipe_top(std::uint8_t c) {
  return c == kCellPipeTop || c == 0x09;
}
constexpr bool is_pipe_bottom(std::uint8_t c) {
  return c == kCellPipeBottom || c == 0x0B;
}
constexpr bool is_pipe_side(std::uint8_t c) {
  return c >= kCellPipeSide && c <= 0x0F;
}

}  // namespace orv2::player
