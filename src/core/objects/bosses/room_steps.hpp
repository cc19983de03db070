#pragma once

// Rise and fall steps of the boss-room objects that report an index beyond a rise table (or a
// profile too short) instead of moving, so that the caller can report its own key. Room objects
// move in screen bytes, so every sum wraps.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "core/objects/object_slot.hpp"

namespace orv2::objects::bosses {

// Slot byte of a jump: 0 while rising, 1 while falling.
inline constexpr std::size_t kByteFalling = 24;
// flip_b bit 5: the room object faces right.
inline constexpr std::uint8_t kFacingRight = 0x20;

// The rise tables (kRise37 and its tails, boss_rules.hpp) by name.
enum RiseSelector : std::uint8_t { kRise37Table, kRise28Table, kRise22Table, kRise16Table, kRise13Table };

// One step over `table` at index byte 16: the entry, or none (report the key) when the table has
// fewer than `needed` entries or the index lies beyond it. The index advances by one and stops
// at `last`; a caller whose movement ends "after entry last - 1" sees byte 16 == last.
std::optional<std::uint8_t> table_step(ObjectSlot& s, std::span<const std::uint8_t> table, std::size_t needed,
                                       std::uint8_t last);

// A rise over the selector's table: screen_y -= the entry. True when the rise ended (the step
// applied the second-to-last entry, or the last one when the index was already there); byte 16
// is then back at 0. None when the index lies beyond the table.
std::optional<bool> rise_over(ObjectSlot& s, std::uint8_t selector);
// The rising half of a jump (byte 24 is 0): rise_over, byte 24 becoming 1 once the rise has
// ended. False when the index lies beyond the table.
bool jump_rise(ObjectSlot& s, std::uint8_t selector);

// A fall over the profile: screen_y += the entry, the index stopping at `last`. True when the
// index has reached `last`. None when the profile has fewer than `needed` entries.
std::optional<bool> fall_over(ObjectSlot& s, std::span<const std::uint8_t> profile, std::size_t needed,
                              std::uint8_t last);

}  // namespace orv2::objects::bosses
