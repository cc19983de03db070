/*
 * Tracks the Vivid Mode palette choices while the player moves through a level. update turns the
 * position into a column and row, and applies that level's rules. Entering a new zone either
 * chooses a background or object palette set, or writes override bytes 0x2A..0x2D into entries.
 * The zone field is the shared guard: most rules do nothing while the player stays in the zone
 * they last set, so update can run every frame without repeating work. clear_for_room drops sets
 * and entries but keeps the zone.
 */
#include "core/level/vivid_palette_state.hpp"

#include <algorithm>
#include <initializer_list>

namespace orv2::level {
namespace {

// Slot tables for indices 0x2A..0x2D.
constexpr PaletteSlotValues kSlotA{0x95, 0x09, 0x9C, 0x2E};
constexpr PaletteSlotValues kSlotB{0xFF, 0x7F, 0xC8, 0x11};
// Level 7's two zones.
constexpr PaletteSlotValues kLevel7Zone0{0xD9, 0x7B, 0x45, 0x6B};
constexpr PaletteSlotValues kLevel7Zone1{0xB5, 0x56, 0x4A, 0x29};

// Holds the membership test for the small column lists that the level rules use.
bool any_of(unsigned value, std::initializer_list<unsigned> values) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace

VividPaletteState::VividPaletteState() {
  entries.reserve(8);
}

// Removing before appending keeps one entry per index and moves a rewritten index to the end, the
// newest position.
void VividPaletteState::put(std::uint8_t index, std::uint8_t value) {
  remove_key(index);
  entries.push_back({index, value});
}

void VividPaletteState::remove_key(std::uint8_t index) {
  std::erase_if(entries, [&](const PaletteByte& e) { return e.index == index; });
}

void VividPaletteState::set_slot(std::uint8_t z, const PaletteSlotValues& values) {
  // Zone numbers are per level and set_slot does not distinguish the table, so the same zone
  // number with different values is ignored.
  if (zone == z) return;
  zone = z;
  for (std::size_t i = 0; i < values.size(); ++i) {
    put(static_cast<std::uint8_t>(kFirstSlotIndex + i), values[i]);
  }
}

void VividPaletteState::zone_background(std::uint8_t z, std::uint16_t set) {
  if (zone == z) return;
  zone = z;
  background = {1, set};
}

void VividPaletteState::zone_object(std::uint8_t z, std::uint16_t set) {
  if (zone == z) return;
  zone = z;
  object = {1, set};
  // Choosing an object set also drops every override byte, including ones set by other levels.
  entries.clear();
}

void VividPaletteState::clear_for_room() {
  entries.clear();
  background = {};
  object = {};
}

void VividPaletteState::update_level_3(unsigned column) {
  if (column == 0) zone_background(0, 0x5A00);
  if (column == 1) zone_background(1, 0x5A40);
  if (column == 5) set_slot(0, kSlotA);
  if (column == 6) set_slot(1, kSlotB);
  // zone_background(1) is not called here because it would set zone to 1 first, and set_slot(1)
  // would then return without writing slot table B.
  if (column == 10 && zone != 1) {
    background = {1, 0x5A40};
    set_slot(1, kSlotB);
  }
}

// The console tests columns 9 and 11 against the y low byte when the player stands in
// column 5, row 2 above line 0x5D; the same corner behaves so here.
void VividPaletteState::update_level_21(unsigned column, unsigned row, std::uint8_t y_low) {
  if (column == 5 && row == 2) {
    if (y_low >= 0x5D) {
      zone_background(1, 0x60C0);
      return;
    }
    // Replaces the column with the y low byte: y low 0x09 then acts as column 9 and 0x0B as column
    // 11, with row still 2.
    column = y_low;
  }
  if (column == 9) zone_background(1, 0x60C0);
  if (column == 11 && row == 2 && y_low <= 0x14) zone_background(0, 0x6080);
}

// Level 25 only moves forward: a zone is taken only when it is above the current one.
void VividPaletteState::update_level_25(std::uint16_t x) {
  // Gives eight zone steps per 0x80 of x, truncated to a byte. For x 0x0400: 8 x 8 = 64, and k =
  // (64 - 24) / 8 = 5.
  const auto c = static_cast<std::uint8_t>((x >> 7) * 8);
  if (c <= zone) return;
  zone = c;
  // At or beyond x 0x1000 the zone still advances, but on the truncated value: 0x1300 gives 38 x 8
  // = 304, which becomes 48, and no set is chosen.
  if (x < 0x1000 && c >= 24 && c <= 112) {
    const unsigned k = (c - 24u) / 8;
    background = {1, static_cast<std::uint16_t>(0x5A80 + 64 * k)};
    object = {1, static_cast<std::uint16_t>(0x5D80 + 64 * k)};
    entries.clear();
  }
}

void VividPaletteState::update(std::uint8_t level, std::uint16_t x, std::uint16_t y) {
  // Column and row are the high bytes of x and y, so 0x0540 is column 5.
  const unsigned column = x >> 8;
  const unsigned row = y >> 8;
  switch (level) {
    case 3:
      update_level_3(column);
      break;
    case 7:
      if (column == 7) set_slot(0, kLevel7Zone0);
      if (column == 8) set_slot(1, kLevel7Zone1);
      break;
    case 12:
      if (any_of(column, {2, 4, 10, 13})) zone_background(1, 0x6140);
      if (any_of(column, {5, 7, 9})) zone_background(2, 0x6180);
      if (any_of(column, {1, 14})) zone_background(0, 0x6100);
      break;
    case 13:
      if (row >= 1 && column == 0) zone_background(0, 0x61C0);
      if (row >= 1 && any_of(column, {1, 5})) zone_background(16, 0x6200);
      if (row >= 1 && column == 6) zone_background(1, 0x6240);
      if (any_of(column, {8, 11})) zone_background(2, 0x6280);
      break;
    case 21:
      update_level_21(column, row, static_cast<std::uint8_t>(y & 0xFF));
      break;
    case 22:
      // Level 22 writes only 0x2C and 0x2D, and guards on the zone itself because no helper covers
      // this pair.
      if (any_of(column, {9, 11}) && zone != 1) {
        zone = 1;
        put(0x2C, 0x94);
        put(0x2D, 0x52);
      }
      if (any_of(column, {8, 12}) && zone != 0) {
        zone = 0;
        put(0x2C, 0x7D);
        put(0x2D, 0x26);
      }
      break;
    case 24:
      if (column == 0 && row == 2) zone_object(2, 0x6300);
      if (column == 5 && row == 1) zone_object(3, 0x6340);
      if (column == 8 && row == 2) zone_object(1, 0x62C0);
      break;
    case 25:
      update_level_25(x);
      break;
    default:
      break;
  }
}

}  // namespace orv2::level
