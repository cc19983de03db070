/*
 * Tests the arena builders against the synthetic bundle from the test support. Records, keyed
 * entries, attribute lookups and arena 24's patched palettes are checked byte for byte against
 * slices of the bundle's banks. The failure test then covers palette refusals and the pointer
 * bounds of read_arena_metatiles.
 */
#include "vivid/arena_records.hpp"

#include <gtest/gtest.h>

#include "tests/support/vivid_image.hpp"
#include "vivid/presentation.hpp"

namespace orv2::vivid {
namespace {

// A shared bundle; the failure test copies it before altering the pointer words.
const Bundle& synthetic_bundle() { return test::vivid_bundle().bundle; }

// Bank addresses start at 0x4000, so a bank's byte index is address - 0x4000; .at throws for a
// bank the bundle lacks.
Bytes bank_bytes(std::uint8_t bank, std::uint16_t address, std::size_t length) {
  const Bytes& bytes = synthetic_bundle().banks.at(bank);
  return Bytes(bytes.begin() + (address - 0x4000), bytes.begin() + (address - 0x4000) + static_cast<std::ptrdiff_t>(length));
}

TEST(ArenaRecords, KeysEntriesAndAttributes) {
  auto arenas = build_arena_records(synthetic_bundle());
  ASSERT_TRUE(arenas.has_value()) << arenas.error().message();
  ASSERT_EQ(arenas->size(), 7u);
  Presentation presentation;
  presentation.arenas = *arenas;
  // arena_by_key finds an arena by its key; 6 is no arena's key, so it gives null.
  ASSERT_EQ(presentation.arena_by_key(5), &presentation.arenas[0]);
  EXPECT_EQ(presentation.arena_by_key(6), nullptr);
  const ArenaRecord& arena5 = presentation.arenas[0];
  EXPECT_EQ(arena5.tiles, bank_bytes(0x36, 0x4000, 768));
  EXPECT_EQ(arena5.tile_offset, 0xB00u);
  EXPECT_EQ(presentation.arena_by_key(19)->player_variant, 1);

  // Arena 5: one unconditional map whose attribute rows start at row 3 (map address 0x9860).
  const AttrMap* map5 = arena5.entry_for(0);
  ASSERT_NE(map5, nullptr);
  // Arena 5's single entry is unconditional, so any key, even 200, gets the same map.
  EXPECT_EQ(arena5.entry_for(200), map5);
  EXPECT_EQ(map5->first_row, 3u);
  EXPECT_EQ(map5->attrs, bank_bytes(0x36, 0x5D50, 576));
  EXPECT_EQ(map5->bg_palettes, bank_bytes(0x26, 0x70DA, 64));
  EXPECT_EQ(map5->attr_at(0, 2), std::nullopt);
  EXPECT_EQ(map5->attr_at(0, 3), map5->attrs[0]);
  // Row 20 column 31 is (20 - 3) * 32 + 31 = 575, the last of the 576 bytes.
  EXPECT_EQ(map5->attr_at(31, 20), map5->attrs[575]);
  EXPECT_EQ(map5->attr_at(0, 21), std::nullopt) << "the 576 bytes end after row 20";

  // Arena 24: keys 6 and 7 give X (a copy and X), key 8 gives Z, key 9 nothing.
  const ArenaRecord& arena24 = presentation.arenas[6];
  EXPECT_EQ(arena24.key, 24);
  EXPECT_EQ(arena24.tile_offset, 0x900u);
  const AttrMap* x = arena24.entry_for(7);
  const AttrMap* z = arena24.entry_for(8);
  ASSERT_NE(x, nullptr);
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(arena24.entry_for(9), nullptr);
  // Key 6's entry is a separate copy of X, equal to it by value.
  EXPECT_EQ(*arena24.entry_for(6), *x);
  EXPECT_EQ(x->first_row, 14u);
  for (std::uint64_t row = 10; row < 14; ++row) {
    for (std::uint64_t column = 0; column < 32; ++column) EXPECT_EQ(x->attr_at(column, row), 3) << row;
  }
  EXPECT_EQ(x->attr_at(0, 14), x->attrs[0]);
  EXPECT_EQ(x->attr_at(0, 9), std::nullopt);
  EXPECT_TRUE(x->pieces.empty());
  EXPECT_EQ(x->tile_attrs, bank_bytes(0x36, 0x7554, 256));
  // Z has no attrs and no band, so every position gives none.
  for (std::uint64_t row = 0; row < 32; ++row) EXPECT_EQ(z->attr_at(row, row), std::nullopt) << row;
  ASSERT_EQ(z->pieces.size(), 2u);
  EXPECT_EQ(z->pieces[1].bytes, bank_bytes(0x36, 0x7006, 768));
  EXPECT_EQ(z->pieces[1].tile_offset, 0xD00u);
  EXPECT_EQ(z->tile_attrs, x->tile_attrs);

  // Z's palettes are X's with three patches.
  Bytes obj = x->obj_palettes;
  Bytes bg = x->bg_palettes;
  obj[0x1C] = 0xC8, obj[0x1D] = 0x02;
  obj[0x3A] = 0x5F, obj[0x3B] = 0x13, obj[0x3C] = 0xBF, obj[0x3D] = 0x3A;
  bg[0x22] = 0x33, bg[0x23] = 0x4A, bg[0x24] = 0xB0, bg[0x25] = 0x39;
  EXPECT_EQ(z->obj_palettes, obj);
  EXPECT_EQ(z->bg_palettes, bg);
}

TEST(ArenaRecords, Failures) {
  // A palette image the colour model refuses names the arena's key in the 0x form.
  auto arenas = build_arena_records(synthetic_bundle());
  ASSERT_TRUE(arenas.has_value());
  // Shortening arena 24's third entry (Z) to 63 object-palette bytes makes the colour model refuse
  // it.
  arenas->back().entries[2].map.obj_palettes.pop_back();
  EXPECT_EQ(check_arena_palettes(*arenas).error().message(),
            "Invalid Vivid presentation bundle: arena 0x18 palettes: VQX palette RAM needs 64 bytes; got 63");
  (*arenas)[0].entries[0].map.bg_palettes.clear();
  EXPECT_EQ(check_arena_palettes(*arenas).error().message(),
            "Invalid Vivid presentation bundle: arena 0x05 palettes: VQX palette RAM needs 64 bytes; got 0");

  struct Case {
    std::uint16_t word;
    std::optional<VividError> error;
  };
  // 0x3FFF and 0x7E01 lie just outside the accepted range, and 0x7E00 is its top.
  for (const Case& c : {Case{0x7E01, VividError::InvalidPointer{0x7E01, 8}}, Case{0x7E00, std::nullopt},
                        Case{0x3FFF, VividError::InvalidPointer{0x3FFF, 8}}}) {
    Bundle bundle = synthetic_bundle();
    // Bytes 12 and 13 hold the seventh arena's pointer, low byte first.
    bundle.arena_maps[12] = static_cast<std::uint8_t>(c.word);
    bundle.arena_maps[13] = static_cast<std::uint8_t>(c.word >> 8);
    auto tables = read_arena_metatiles(bundle);
    if (c.error) {
      ASSERT_FALSE(tables.has_value()) << c.word;
      EXPECT_EQ(tables.error(), *c.error) << c.word;
    } else {
      ASSERT_TRUE(tables.has_value()) << c.word;
      EXPECT_EQ(tables->size(), 7u);
      // At 0x7E00 the table's last byte is the last byte of bank 8.
      EXPECT_EQ(tables->back().metatiles[127].tiles[3], bundle.banks.at(8).back());
    }
  }
}

}  // namespace
}  // namespace orv2::vivid
