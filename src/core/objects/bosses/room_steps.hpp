#pragma once

// How boss-room objects rise and fall: the rise tables with their tails, and one step over a
// table indexed by slot byte 16. Room objects move in screen bytes, so every sum wraps.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "core/objects/object_slot.hpp"

namespace orv2::objects::bosses {

// Pixels taken from screen_y per rising step of the longest jump.
inline constexpr std::array<std::uint8_t, 37> kRise37 = {3, 2, 3, 3, 2, 3, 3, 2, 3, 3, 2, 3, 3,
                                                         2, 3, 3, 2, 3, 3, 2, 3, 3, 3, 2, 3, 2,
                                                         1, 2, 2, 1, 2, 1, 1, 1, 0, 0, 0};

// The rise tables are the long table and four of its tails, picked by a selector 0..4.
enum RiseSelector : std::uint8_t { kRise37Table, kRise28Table, kRise22Table, kRise16Table, kRise13Table };

// The table a selector picks; empty for a selector above 4.
std::span<const std::uint8_t> rise_table(std::uint8_t selector);

// One step over `table` at index byte 16: the entry, or none (report the key) when the table has
// fewer than `needed` entries or the index lies beyond it. The index advances by one and stops
// at `last`; a caller whose movement ends "after entry last - 1" sees byte 16 == last.
std::optional<std::uint8_t> table_step(ObjectSlot& s, std::span<const std::uint8_t> table, std::size_t needed,
                                       std::uint8_t last);

// A rise over the selector's table: screen_y -= the entry. True when the rise ended (the step
// applied the second-to-last entry, or the last one when the index was already there); byte 16
// is then back at 0. None when the index lies beyond the table.
std::optional<bool> rise_over(ObjectSlot& s, std::uint8_t selector);

// A fall over the profile: screen_y += the entry, the index stopping at `last`. True when the
// index has reached `last`. None when the profile has fewer than `needed` entries.
std::optional<bool> fall_over(ObjectSlot& s, std::span<const std::uint8_t> profile, std::size_t needed,
                              std::uint8_t last);

}  // namespace orv2::objects::bosses
