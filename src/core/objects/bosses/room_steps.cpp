/*
 * Steps an object slot through byte tables, using kByteStep as the shared index. table_step reads
 * one entry and advances until the index sits on the last entry, and fall_over adds that entry to
 * screen_y. rise_over and jump_rise wrap the rise tables and reset the index once a rise ends.
 * Every helper returns no value when a table is too short or the index is out of range.
 */
#include "core/objects/bosses/room_steps.hpp"

#include "core/objects/bosses/boss_rules.hpp"
#include "core/objects/slot_bytes.hpp"

namespace orv2::objects::bosses {

std::optional<std::uint8_t> table_step(ObjectSlot& s, std::span<const std::uint8_t> table, std::size_t needed,
                                       std::uint8_t last) {
  std::uint8_t& i = s.byte(kByteStep);
  if (table.size() < needed || i >= table.size()) return std::nullopt;
  const std::uint8_t value = table[i];
  // The index parks on last, so later calls keep returning table[last].
  if (i != last) i = lo8(i + 1);
  return value;
}

std::optional<bool> rise_over(ObjectSlot& s, std::uint8_t selector) {
  const auto table = rise_table(selector);
  if (s.byte(kByteStep) >= table.size()) return std::nullopt;
  if (!rise_step(s, table)) return false;
  s.byte(kByteStep) = 0;
  return true;
}

bool jump_rise(ObjectSlot& s, std::uint8_t selector) {
  const auto ended = rise_over(s, selector);
  if (!ended) return false;
  if (*ended) s.byte(kByteFalling) = 1;
  return true;
}

std::optional<bool> fall_over(ObjectSlot& s, std::span<const std::uint8_t> profile, std::size_t needed,
                              std::uint8_t last) {
  const auto value = table_step(s, profile, needed, last);
  if (!value) return std::nullopt;
  s.screen_y = lo8(s.screen_y + *value);
  // True on the call that moves the index onto last. With last 21, that is the call that applies
  // entry 20.
  return s.byte(kByteStep) == last;
}

}  // namespace orv2::objects::bosses
