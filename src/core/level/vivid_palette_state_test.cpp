/*
 * Checks each level's position rules from a fresh state preset to a given zone. It also checks the
 * forward-only zones of level 25, the clearing done by object zones and room changes, and the
 * replacement order of override entries.
 */
#include "core/level/vivid_palette_state.hpp"

#include <vector>

#include <gtest/gtest.h>

namespace orv2::level {
namespace {

using Entries = std::vector<PaletteByte>;

// These tables hold slot tables A and B as set_slot writes them, index 0x2A first.
const Entries kSlotAEntries{{0x2A, 0x95}, {0x2B, 0x09}, {0x2C, 0x9C}, {0x2D, 0x2E}};
const Entries kSlotBEntries{{0x2A, 0xFF}, {0x2B, 0x7F}, {0x2C, 0xC8}, {0x2D, 0x11}};

TEST(VividPaletteState, SwitchesByLevelAndPosition) {
  struct Case {
    const char* name;
    std::uint8_t level;
    std::uint16_t x, y;
    std::uint8_t zone_before;
    std::uint8_t zone;
    PaletteSet background;
    PaletteSet object;
    Entries entries;
  };
  // A case that expects no set and no entries shows that the rule did nothing, for example because
  // the player was already in that zone.
  const Case cases[] = {
      {"3 column 0", 3, 0x0040, 0x0100, 5, 0, {1, 0x5A00}, {}, {}},
      {"3 column 1", 3, 0x0140, 0x0100, 0, 1, {1, 0x5A40}, {}, {}},
      {"3 column 1 same zone", 3, 0x0140, 0x0100, 1, 1, {}, {}, {}},
      {"3 column 5", 3, 0x0540, 0x0100, 1, 0, {}, {}, kSlotAEntries},
      {"3 column 6", 3, 0x0640, 0x0100, 0, 1, {}, {}, kSlotBEntries},
      {"3 column 10", 3, 0x0A40, 0x0100, 0, 1, {1, 0x5A40}, {}, kSlotBEntries},
      {"3 column 10 in zone 1", 3, 0x0A40, 0x0100, 1, 1, {}, {}, {}},
      {"7 column 7", 7, 0x0700, 0, 1, 0, {}, {}, {{0x2A, 0xD9}, {0x2B, 0x7B}, {0x2C, 0x45}, {0x2D, 0x6B}}},
      {"7 column 8", 7, 0x0800, 0, 0, 1, {}, {}, {{0x2A, 0xB5}, {0x2B, 0x56}, {0x2C, 0x4A}, {0x2D, 0x29}}},
      {"12 column 13", 12, 0x0D00, 0, 0, 1, {1, 0x6140}, {}, {}},
      {"12 column 9", 12, 0x0900, 0, 0, 2, {1, 0x6180}, {}, {}},
      {"12 column 14", 12, 0x0E00, 0, 2, 0, {1, 0x6100}, {}, {}},
      {"13 row 0 column 0", 13, 0x0000, 0x0000, 5, 5, {}, {}, {}},
      {"13 row 1 column 0", 13, 0x0000, 0x0100, 5, 0, {1, 0x61C0}, {}, {}},
      {"13 row 1 column 5", 13, 0x0500, 0x0100, 0, 16, {1, 0x6200}, {}, {}},
      {"13 row 2 column 6", 13, 0x0600, 0x0200, 0, 1, {1, 0x6240}, {}, {}},
      {"13 row 0 column 11", 13, 0x0B00, 0x0000, 0, 2, {1, 0x6280}, {}, {}},
      {"21 column 5 row 2 low", 21, 0x0500, 0x025D, 0, 1, {1, 0x60C0}, {}, {}},
      {"21 column 9", 21, 0x0900, 0x0000, 0, 1, {1, 0x60C0}, {}, {}},
      {"21 column 11 row 2 high", 21, 0x0B00, 0x0214, 1, 0, {1, 0x6080}, {}, {}},
      {"21 column 11 row 2 lower", 21, 0x0B00, 0x0215, 1, 1, {}, {}, {}},
      // The corner of column 5, row 2 above line 0x5D tests the y low byte as the column.
      {"21 corner as column 9", 21, 0x0500, 0x0209, 0, 1, {1, 0x60C0}, {}, {}},
      {"21 corner as column 11", 21, 0x0500, 0x020B, 1, 0, {1, 0x6080}, {}, {}},
      {"21 corner other", 21, 0x0500, 0x0230, 0, 0, {}, {}, {}},
      {"22 column 11", 22, 0x0B00, 0, 0, 1, {}, {}, {{0x2C, 0x94}, {0x2D, 0x52}}},
      {"22 column 12", 22, 0x0C00, 0, 1, 0, {}, {}, {{0x2C, 0x7D}, {0x2D, 0x26}}},
      {"24 column 0 row 2", 24, 0x0000, 0x0200, 0, 2, {}, {1, 0x6300}, {}},
      {"24 column 5 row 1", 24, 0x0500, 0x0100, 0, 3, {}, {1, 0x6340}, {}},
      {"24 column 8 row 2", 24, 0x0800, 0x0200, 0, 1, {}, {1, 0x62C0}, {}},
      {"25 first zone", 25, 0x0180, 0, 0, 24, {1, 0x5A80}, {1, 0x5D80}, {}},
      {"25 later zone", 25, 0x0400, 0, 24, 64, {1, 0x5A80 + 64 * 5}, {1, 0x5D80 + 64 * 5}, {}},
      {"25 beyond 0x1000", 25, 0x1300, 0, 0, 48, {}, {}, {}},
      {"other level", 9, 0x0500, 0x0100, 3, 3, {}, {}, {}},
  };
  for (const Case& k : cases) {
    VividPaletteState s;
    // Presetting the zone lets a case check both a zone change and the same-zone guard.
    s.zone = k.zone_before;
    s.update(k.level, k.x, k.y);
    EXPECT_EQ(s.zone, k.zone) << k.name;
    EXPECT_EQ(s.background, k.background) << k.name;
    EXPECT_EQ(s.object, k.object) << k.name;
    EXPECT_EQ(s.entries, k.entries) << k.name;
  }
}

TEST(VividPaletteState, Level25OnlyMovesForward) {
  VividPaletteState s;
  // 0x0400 >> 7 is 8, and 8 x 8 = 64.
  s.update(25, 0x0400, 0);  // zone 64
  const VividPaletteState after_forward = s;
  // 0x0200 gives 4 x 8 = 32, which is not above 64, so the whole state stays equal, sets and
  // entries included.
  s.update(25, 0x0200, 0);  // walking back: zone 32 is below 64
  EXPECT_EQ(s, after_forward);
  // 0x0480 gives 9 x 8 = 72, so k = (72 - 24) / 8 = 6.
  s.update(25, 0x0480, 0);  // zone 72
  EXPECT_EQ(s.zone, 72);
  EXPECT_EQ(s.background.address, 0x5A80 + 64 * 6);
}

TEST(VividPaletteState, ObjectZonesEmptyTheEntries) {
  VividPaletteState s;
  s.zone = 5;
  s.update(3, 0x0540, 0);  // slot table A
  ASSERT_EQ(s.entries.size(), 4u);
  // Level 24, column 5, row 1 enters object zone 3, which clears the four slot-A entries.
  s.update(24, 0x0500, 0x0100);
  EXPECT_TRUE(s.entries.empty());
}

TEST(VividPaletteState, NewSlotValuesReplaceOldEntriesAndKeepTheRestInOrder) {
  VividPaletteState s;
  // The duplicate 0x2C entries are both removed, and the other entries keep their order.
  s.entries = {{0x2C, 1}, {0x10, 2}, {0x2C, 3}, {0x11, 4}};
  s.remove_key(0x2C);
  EXPECT_EQ(s.entries, (Entries{{0x10, 2}, {0x11, 4}}));

  // A zone other than 0 lets the next set_slot(0) take effect.
  s.zone = 9;
  s.set_slot(0, {0xA1, 0xA2, 0xA3, 0xA4});
  EXPECT_EQ(s.entries,
            (Entries{{0x10, 2}, {0x11, 4}, {0x2A, 0xA1}, {0x2B, 0xA2}, {0x2C, 0xA3}, {0x2D, 0xA4}}));
  s.set_slot(0, {0, 0, 0, 0});  // same zone: nothing
  EXPECT_EQ(s.entries.size(), 6u);
  // Each new value removes the old entry for its index and is appended after it, so the unrelated
  // entries stay in front.
  s.set_slot(1, {0xB1, 0xB2, 0xB3, 0xB4});
  EXPECT_EQ(s.entries,
            (Entries{{0x10, 2}, {0x11, 4}, {0x2A, 0xB1}, {0x2B, 0xB2}, {0x2C, 0xB3}, {0x2D, 0xB4}}));
}

TEST(VividPaletteState, RoomChangeClearsSetsAndEntriesButKeepsTheZone) {
  VividPaletteState s;
  // This puts the state in zone 64 with both sets chosen.
  s.update(25, 0x0400, 0);
  s.entries = {{0x2A, 1}};
  s.clear_for_room();
  EXPECT_EQ(s.zone, 64);
  EXPECT_EQ(s.background, PaletteSet{});
  EXPECT_EQ(s.object, PaletteSet{});
  EXPECT_TRUE(s.entries.empty());
}

}  // namespace
}  // namespace orv2::level
