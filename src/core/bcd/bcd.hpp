#pragma once

// Decimal counters kept one digit per nibble, as the console keeps its counts: lives, coins,
// time, defeats and kill chains.

#include <cstdint>

namespace orv2::bcd {

// +1; 0x99 wraps to 0x00.
constexpr std::uint8_t increment(std::uint8_t v) {
  if (v == 0x99) return 0;
  if ((v & 0x0F) == 9) return static_cast<std::uint8_t>(((v >> 4) + 1) << 4);
  return static_cast<std::uint8_t>(v + 1);
}

// -1; 0x00 borrows out of the tens digit and becomes 0x99.
constexpr std::uint8_t decrement(std::uint8_t v) {
  if (v == 0) return 0x99;
  if ((v & 0x0F) != 0) return static_cast<std::uint8_t>(v - 1);
  return static_cast<std::uint8_t>((((v >> 4) - 1) << 4) | 0x09);
}

// +1 that stays at 0x99 (lives).
constexpr std::uint8_t increment_capped(std::uint8_t v) {
  return v == 0x99 ? v : increment(v);
}

// The coin counter: low = BCD tens and units, high = the hundreds digit. Adds `amount` (0..99)
// with the decimal carry into the hundreds; past 999 both stay at 999.
struct Coins {
  std::uint8_t low = 0;
  std::uint8_t high = 0;
};
constexpr Coins coins_add(Coins c, unsigned amount) {
  const unsigned total = (c.low >> 4) * 10 + (c.low & 0x0F) + amount;
  unsigned hundreds = c.high + total / 100;
  const unsigned rest = total % 100;
  if (hundreds > 9) return {0x99, 9};
  return {static_cast<std::uint8_t>((rest / 10) << 4 | (rest % 10)), static_cast<std::uint8_t>(hundreds)};
}

}  // namespace orv2::bcd
