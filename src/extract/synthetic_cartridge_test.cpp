// The synthetic cartridge of tests/support read back through the importer's own readers: what
// the whole import relies on is in place.

#include <set>

#include <gtest/gtest.h>

#include "extract/cartridge_map.hpp"
#include "extract/graphics_labels.hpp"
#include "extract/level_rle.hpp"
#include "extract/level_tilemap.hpp"
#include "extract/rom_identity.hpp"
#include "extract/rom_reads.hpp"
#include "tests/support/cartridge_builder.hpp"
#include "tests/support/level_docs.hpp"

namespace orv2::extract {
namespace {

// The default image is 0x80000 bytes and is identified by the allow list built with it. A builder
// given another length yields an image that only its own list recognises, not the default one.
TEST(SyntheticCartridge, PassesIdentificationWithItsOwnRow) {
  const auto cartridge = test::CartridgeBuilder().build();
  ASSERT_EQ(cartridge.image.size(), 0x80000u);
  const auto found = identify_rom(cartridge.image, cartridge.allow_list);
  ASSERT_TRUE(std::holds_alternative<RomKnown>(found));
  EXPECT_EQ(std::get<RomKnown>(found).row.sha1, cartridge.sha1);
  EXPECT_EQ(std::get<RomKnown>(found).row.revision, "ue-v1.0");

  test::CartridgeBuilder shorter;
  shorter.length = 0x6988E;
  const auto cut = shorter.build();
  EXPECT_EQ(cut.image.size(), 0x6988Eu);
  EXPECT_TRUE(std::holds_alternative<RomKnown>(identify_rom(cut.image, cut.allow_list)));
  // The default list has no row for the cut image, so the same bytes come out unknown.
  EXPECT_TRUE(std::holds_alternative<RomUnknown>(identify_rom(cut.image, cartridge.allow_list)));
}

// For each level the header, RLE layout, graphics labels and spawn pointer are read with the
// importer's readers at the offsets it uses.
TEST(SyntheticCartridge, LevelsReadBackThroughTheImportersReaders) {
  const auto cartridge = test::CartridgeBuilder().build();
  const auto& image = cartridge.image;
  std::set<std::pair<std::uint8_t, std::uint8_t>> bank_and_layout;
  for (std::size_t l = 0; l < kLevelCount; ++l) {
    const auto header =
        rom_slice(image, static_cast<std::uint32_t>(kLevelHeaders + kLevelHeaderBytes * l), 20, "h");
    ASSERT_TRUE(header);
    EXPECT_EQ((*header)[10], l);
    // Header bytes 11 and 12 form a little-endian word: 0x34 then 0x12 gives 0x1234, which
    // level_tilemap_index must accept.
    EXPECT_TRUE(level_tilemap_index(static_cast<std::uint16_t>((*header)[11] | (*header)[12] << 8))) << l;
    const std::uint8_t bank = (*header)[13];
    // Byte 13 must name the bank that holds the level's data, e.g. an offset of two and a half
    // banks gives bank 2.
    EXPECT_EQ(bank, kLevelDataOffsets[l] / kBankBytes) << l;
    // The pair of bank and the low nibble of byte 18 is collected so distinct pairs can be counted
    // after the loop.
    bank_and_layout.insert({bank, (*header)[18] & 0x0F});

    const auto layout = decompress_level_rle(std::span(image).subspan(kLevelDataOffsets[l]));
    ASSERT_TRUE(layout) << l << ": " << layout.error();
    // Each level's layout is built from its own seed, 0x58 + l, so levels 0 and 1 use 0x58 and
    // 0x59.
    EXPECT_EQ(*layout, test::layout_bytes(static_cast<std::uint8_t>(0x58 + l))) << l;

    EXPECT_TRUE(lookup_gfx_label(image, kTilesetGfxTable, l)) << l;
    EXPECT_TRUE(lookup_gfx_label(image, kEnemyGfxTable, l)) << l;
    const auto stream = read_rom_word(image, kSpawnStreamPointers.entry_offset(l));
    ASSERT_TRUE(stream);
    EXPECT_TRUE(in_bank_window(*stream));
  }
  // The set drops duplicates, so a size equal to kLevelCount means every level's pair differs.
  EXPECT_EQ(bank_and_layout.size(), kLevelCount) << "no two levels share a screen map";
  EXPECT_TRUE(bank_and_layout.contains({0x13, 3})) << "one level is checked against the arena";
  const auto arena = read_rom_word(image, kArenaLayoutPointers.entry_offset(kArenaLayoutEntry));
  // The arena pointer is a bank-window word; combined with bank 0x13 it must land on the synthetic
  // arena level's data.
  EXPECT_EQ(banked_offset(0x13, *arena), kLevelDataOffsets[test::kSyntheticArenaLevel]);
}

// spawn_pack and encode_level_rle build the bytes the readers decode. Fixed packs and a round trip
// through decompress_level_rle check that they invert the readers.
TEST(SyntheticCartridge, SpawnPacksAndLayoutCodeInvertTheReaders) {
  // The worked pack: x 0xF28, y 0x118, anim 0x47, skipped in easy mode.
  EXPECT_EQ(test::spawn_pack(0xF28, 0x118, 0x47, true), (test::SpawnPack{0x1F, 0xE5, 0xA3}));
  EXPECT_EQ(test::spawn_pack(0x208, 0x50, 0x6A, false), (test::SpawnPack{0xB2, 0x41, 0x0A}));

  // Filler 0x05 broken at index 0 and index 300 makes runs start, stop and restart inside the
  // layout.
  std::vector<std::uint8_t> decoded(kLevelLayoutBytes, 0x05);
  decoded[0] = 0x7F;
  decoded[300] = 0x01;
  const auto encoded = test::encode_level_rle(decoded);
  EXPECT_EQ(decompress_level_rle(encoded), decoded);
}

}  // namespace
}  // namespace orv2::extract
