#pragma once

// Vivid Mode's palette switching inside a level: by level and player position the colour
// edition's background and object palette sets change, and single bytes of the colour
// background palette memory are overridden.

#include <array>
#include <cstdint>
#include <vector>

namespace orv2::level {

// One overridden byte of the colour background palette memory. Only indices 0x2A..0x2D occur:
// background palette 5, colours 1 and 2, low then high byte.
struct PaletteByte {
  std::uint8_t index = 0;
  std::uint8_t value = 0;

  bool operator==(const PaletteByte&) const = default;
};

// A palette set chosen from the colour edition's data.
struct PaletteSet {
  std::uint8_t present = 0;   // 1 when a set is chosen
  std::uint16_t address = 0;  // the set's address in the colour edition's data

  bool operator==(const PaletteSet&) const = default;
};

// Values for indices 0x2A, 0x2B, 0x2C, 0x2D.
using PaletteSlotValues = std::array<std::uint8_t, 4>;

class VividPaletteState {
 public:
  static constexpr std::uint8_t kFirstSlotIndex = 0x2A;

  VividPaletteState();

  // Switches palettes for the player at (x, y) in `level`.
  void update(std::uint8_t level, std::uint16_t x, std::uint16_t y);
  // In zone `zone` already: nothing. Otherwise the zone changes and 0x2A..0x2D get `values`.
  void set_slot(std::uint8_t zone, const PaletteSlotValues& values);
  // Removes the entries of `index`, keeping the order of the rest.
  void remove_key(std::uint8_t index);
  // A room change to a room other than 7: entries and both sets cleared; the zone stays.
  void clear_for_room();

  std::vector<PaletteByte> entries;  // overrides, oldest first
  PaletteSet background;             // background palette set
  PaletteSet object;                 // object palette set
  std::uint8_t zone = 0;             // the zone the player was last switched into

  bool operator==(const VividPaletteState&) const = default;

 private:
  void put(std::uint8_t index, std::uint8_t value);
  void zone_background(std::uint8_t z, std::uint16_t set);
  void zone_object(std::uint8_t z, std::uint16_t set);
  void update_level_3(unsigned column);
  void update_level_21(unsigned column, unsigned row, std::uint8_t y_low);
  void update_level_25(std::uint16_t x);
};

}  // namespace orv2::level
