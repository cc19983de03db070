/*
 * Table-driven tests of the three readers on a zero-filled bundle. Each case pokes a pointer and
 * list bytes, then checks either the number of entries kept or the exact error. Together they pin
 * the end markers, the 64-entry cap, and where each reader refuses an address at the window's
 * edges 0x4000 and 0x7FFF.
 */
#include "vivid/sprite_lists.hpp"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/vivid_image.hpp"

namespace orv2::vivid {
namespace {

using test::poke;
using test::poke_word;

// `count` entries of 4 bytes at `address`, none beginning with 0x80 or with tile 0xFF.
void poke_entries(Bundle& bundle, std::uint8_t bank, std::uint16_t address, std::size_t count) {
  for (std::size_t e = 0; e < count; ++e) {
    // The first byte 0x10 is never 0x80 and the tile byte 0x20 is never 0xFF, so no poked entry
    // ends either kind of list. The second byte only makes the entries differ from one another.
    poke(bundle, bank, static_cast<std::uint16_t>(address + 4 * e), {0x10, static_cast<std::uint8_t>(e), 0x20, 0x01});
  }
}

// `entries` is checked only when `error` is empty; it counts entries kept, not including the end
// marker.
struct ReaderCase {
  const char* name;
  std::function<void(Bundle&)> setup;
  std::size_t entries;              // of the one list read, when it succeeds
  std::optional<VividError> error;  // else
};

// One mapping of bank 0x23's table at 0x4000.
TEST(SpriteMappings, EndsAndBounds) {
  // The table's one pointer sits at 0x4000 and most lists start at 0x5000. 64 entries cover 0x5000
  // to 0x50FF, so the end byte goes at 0x5100. The 0x7FFD cases differ because an end byte needs
  // one byte there, while an entry needs four.
  const std::vector<ReaderCase> cases = {
      {"straight to the end byte", [](Bundle& b) { poke_word(b, 0x23, 0x4000, 0x5000), poke(b, 0x23, 0x5000, {0x80}); },
       0, std::nullopt},
      {"64 entries, then the end byte",
       [](Bundle& b) {
         poke_word(b, 0x23, 0x4000, 0x5000);
         poke_entries(b, 0x23, 0x5000, 64);
         poke(b, 0x23, 0x5100, {0x80});
       },
       64, std::nullopt},
      {"64 entries, then another",
       [](Bundle& b) {
         poke_word(b, 0x23, 0x4000, 0x5000);
         // The 65th entry, at 0x5100, begins with 0x10, so mapping 0 is refused as unterminated.
         poke_entries(b, 0x23, 0x5000, 65);
       },
       0, VividError::invalid_bundle("unterminated sprite mapping 0 in bank $23")},
      {"end byte at 0x7FFD", [](Bundle& b) { poke_word(b, 0x23, 0x4000, 0x7FF9), poke_entries(b, 0x23, 0x7FF9, 1),
                                             poke(b, 0x23, 0x7FFD, {0x80}); },
       1, std::nullopt},
      {"entry at 0x7FFD", [](Bundle& b) { poke_word(b, 0x23, 0x4000, 0x7FFD), poke(b, 0x23, 0x7FFD, {0x7F}); }, 0,
       VividError::InvalidPointer{0x7FFD, 0x23}},
      {"entry address below the window", [](Bundle& b) { poke_word(b, 0x23, 0x4000, 0x3FFC); }, 0,
       VividError::InvalidPointer{0x3FFC, 0x23}},
      {"entry address past 0xFFFF", [](Bundle& b) { poke_word(b, 0x23, 0x4000, 0xFFFE); }, 0,
       VividError::InvalidPointer{0xFFFE, 0x23}},
  };
  for (const ReaderCase& c : cases) {
    Bundle bundle = test::zero_bundle();
    c.setup(bundle);
    auto set = read_sprite_mappings(bundle, 0x23, 0x4000, 1);
    if (c.error) {
      ASSERT_FALSE(set.has_value()) << c.name;
      EXPECT_EQ(set.error(), *c.error) << c.name << ": " << set.error().message();
      continue;
    }
    ASSERT_TRUE(set.has_value()) << c.name << ": " << set.error().message();
    ASSERT_EQ(set->size(), 1u) << c.name;
    EXPECT_EQ((*set)[0].size(), c.entries) << c.name;
  }
}

TEST(SpriteMappings, PointerPlaces) {
  Bundle bundle = test::zero_bundle();
  // The 0x80 at 0x4000 gives the pointers at 0x6000 an empty list to reach. The table at 0x7FFF
  // and the one at 0x3FFE are refused by the pointer's place. Bank 0x16 at 0x4000 is refused by
  // the read of the pointer word itself.
  poke(bundle, 0x23, 0x4000, {0x80});
  // Every pointer of a zero table leads to 0x0000; the pointer at 0x7FFF is refused by its place.
  EXPECT_EQ(read_sprite_mappings(bundle, 0x23, 0x7FFF, 1).error(), VividError(VividError::InvalidPointer{0x7FFF, 0x23}));
  EXPECT_EQ(read_sprite_mappings(bundle, 0x23, 0x3FFE, 1).error(), VividError(VividError::InvalidPointer{0x3FFE, 0x23}));
  EXPECT_EQ(read_sprite_mappings(bundle, 0x16, 0x4000, 1).error(), VividError(VividError::InvalidPointer{0x4000, 0x16}));
  poke_word(bundle, 0x23, 0x6000, 0x4000);
  poke_word(bundle, 0x23, 0x6002, 0x4000);
  // Both pointers name the same empty list; it is still read once for each entry.
  auto two = read_sprite_mappings(bundle, 0x23, 0x6000, 2);
  ASSERT_TRUE(two.has_value());
  EXPECT_EQ(two->size(), 2u) << "an empty mapping still counts";
}

// Metasprites 2..2 of bank 0x0F's table at 0x4C4D: one list.
TEST(Metasprites, EndsAndBounds) {
  // Metasprite 2's pointer is at 0x4C4D + 4 = 0x4C51. An odd table address is fine because the
  // pointer is read byte by byte.
  const std::uint16_t pointer = 0x4C4D + 2 * 2;
  const std::vector<ReaderCase> cases = {
      {"tile 0xFF ends it whatever the other bytes",
       [&](Bundle& b) { poke_word(b, 0x0F, pointer, 0x5000), poke(b, 0x0F, 0x5000, {0x12, 0x34, 0xFF, 0x56}); }, 0,
       std::nullopt},
      {"64 entries, then the end",
       [&](Bundle& b) {
         poke_word(b, 0x0F, pointer, 0x5000);
         poke_entries(b, 0x0F, 0x5000, 64);
         // Only the tile byte 0xFF matters for the closing entry, at 0x5000 + 64 * 4.
         poke(b, 0x0F, 0x5100, {0, 0, 0xFF, 0});
       },
       64, std::nullopt},
      {"a 65th entry",
       [&](Bundle& b) {
         poke_word(b, 0x0F, pointer, 0x5000);
         poke_entries(b, 0x0F, 0x5000, 65);
       },
       0, VividError::invalid_bundle("unterminated metasprite 2 at $0F:$4C4D")},
      {"end entry at 0x7FFD", [&](Bundle& b) { poke_word(b, 0x0F, pointer, 0x7FFD), poke(b, 0x0F, 0x7FFD, {0, 0, 0xFF}); },
       0, VividError::InvalidPointer{0x7FFD, 0x0F}},
      {"entry at 0x7FFC is the last that fits",
       [&](Bundle& b) { poke_word(b, 0x0F, pointer, 0x7FFC), poke(b, 0x0F, 0x7FFC, {0, 0, 0xFF, 0}); }, 0, std::nullopt},
  };
  for (const ReaderCase& c : cases) {
    Bundle bundle = test::zero_bundle();
    c.setup(bundle);
    // first = 2 and end = 3 read the one metasprite 2, which comes back as element 0.
    auto list = read_metasprites(bundle, 0x0F, 0x4C4D, 2, 3);
    if (c.error) {
      ASSERT_FALSE(list.has_value()) << c.name;
      EXPECT_EQ(list.error(), *c.error) << c.name << ": " << list.error().message();
      continue;
    }
    ASSERT_TRUE(list.has_value()) << c.name << ": " << list.error().message();
    ASSERT_EQ(list->size(), 1u) << c.name << ": element 0 is metasprite 2";
    EXPECT_EQ((*list)[0].size(), c.entries) << c.name;
  }
}

// List 5 of the boss table; every other list is a bare end byte at 0x4000.
TEST(BossOamLists, RecordsAndLimits) {
  // Cells begin with 1, neither the end byte 0x80 nor the origin byte 0x88, and take 4 bytes each.
  const auto cells = [](Bundle& b, std::uint16_t at, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) poke(b, 0x19, static_cast<std::uint16_t>(at + 4 * i), {1, 2, 3, 4});
  };
  struct Case {
    const char* name;
    std::function<void(Bundle&)> setup;
    std::size_t length;
    std::optional<VividError> error;
  };
  // The 7 bytes are the 2-byte record 0x88 9, one cell and the end byte. 257 cells give 1028 bytes
  // plus the end, so 1029. The later cases move list 5's pointer to the bank's edge: a 2-byte
  // record fits at 0x7FFE and leaves the next address at 0x8000, while a 4-byte read from 0x7FFE
  // fails at once.
  const std::vector<Case> cases = {
      {"origin record and a cell", [](Bundle& b) { poke(b, 0x19, 0x5000, {0x88, 9, 1, 2, 3, 4, 0x80}); }, 7,
       std::nullopt},
      {"257 cells, then the end byte",
       [&](Bundle& b) {
         cells(b, 0x5000, 257);
         poke(b, 0x19, 0x5000 + 4 * 257, {0x80});
       },
       1029, std::nullopt},
      {"258 cells", [&](Bundle& b) { cells(b, 0x5000, 258), poke(b, 0x19, 0x5000 + 4 * 258, {0x80}); }, 0,
       VividError::invalid_bundle("boss OAM list 5 never ends")},
      {"origin record at 0x7FFE fits; the next record is past the bank",
       [](Bundle& b) { poke_word(b, 0x19, 0x6092 + 10, 0x7FFE), poke(b, 0x19, 0x7FFE, {0x88, 0}); }, 0,
       VividError::InvalidPointer{0x8000, 0x19}},
      {"a cell at 0x7FFE", [](Bundle& b) { poke_word(b, 0x19, 0x6092 + 10, 0x7FFE), poke(b, 0x19, 0x7FFE, {0x01}); },
       0, VividError::InvalidPointer{0x7FFE, 0x19}},
      {"a list below the window", [](Bundle& b) { poke_word(b, 0x19, 0x6092 + 10, 0x3FFF); }, 0,
       VividError::InvalidPointer{0x3FFF, 0x19}},
  };
  for (const Case& c : cases) {
    Bundle bundle = test::zero_bundle();
    // Every list points at one shared end byte at 0x4000, and list 5 alone is pointed at 0x5000,
    // where the cases write. Some cases then move its pointer again.
    for (std::uint16_t n = 0; n < kBossOamListCount; ++n) poke_word(bundle, 0x19, 0x6092 + 2 * n, 0x4000);
    poke(bundle, 0x19, 0x4000, {0x80});
    poke_word(bundle, 0x19, 0x6092 + 10, 0x5000);
    c.setup(bundle);
    auto lists = read_boss_oam_lists(bundle);
    if (c.error) {
      ASSERT_FALSE(lists.has_value()) << c.name;
      EXPECT_EQ(lists.error(), *c.error) << c.name << ": " << lists.error().message();
      continue;
    }
    ASSERT_TRUE(lists.has_value()) << c.name << ": " << lists.error().message();
    ASSERT_EQ(lists->size(), 118u);
    EXPECT_EQ((*lists)[5].size(), c.length) << c.name;
    EXPECT_EQ((*lists)[5].back(), 0x80) << c.name;
    // List 4 still reads as the bare shared end byte, so list 5's bytes did not leak into its
    // neighbour.
    EXPECT_EQ((*lists)[4], Bytes{0x80}) << c.name;
  }
}

}  // namespace
}  // namespace orv2::vivid
