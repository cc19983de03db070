/*
 * Checks build_level_presentation and decode_level_layout against a synthetic bundle and a zeroed
 * bundle from the test support. The first test copies the bundle, changes one field per case, and
 * expects either a given VividError or a built record. Most cases sit a bound apart: graphics set
 * 3 against 4, extra pointer 0x7C80 against 0x7C81, tile-set address 0x7A00 against 0x7A01. The
 * layout test writes a pointer and a stream into bank 0x0B, then checks chosen positions and the
 * count of metatile 5 in the whole layout.
 */
#include "vivid/level_presentation.hpp"

#include <functional>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/vivid_image.hpp"

namespace orv2::vivid {
namespace {

using test::poke;
using test::poke_word;

// Returns the shared bundle by reference; callers copy it into a local Bundle before editing, so
// no case sees another case's edit.
const Bundle& synthetic_bundle() { return test::vivid_bundle().bundle; }

// Writes the word low byte first, so 0x7C81 becomes 0x81 at index and 0x7C at index + 1. The index
// is a byte offset into the table, so the enemy-set cases pass 4 * 4 + 2 to reach the address of
// level 4's four-byte entry.
void put_word(Bytes& table, std::size_t index, std::uint16_t word) {
  table[index] = static_cast<std::uint8_t>(word);
  table[index + 1] = static_cast<std::uint8_t>(word >> 8);
}

// In these cases the configuration byte's high nibble is the graphics set, so 0x45 names set 4 and
// 0x31 names set 3. The "enemy bank not carried" error reports 0x4000 + 0x380 * 4, the address
// level 4 would read in the absent bank.
TEST(LevelPresentation, ConfigurationAndPieceBounds) {
  struct Case {
    const char* name;
    std::size_t level;
    std::function<void(Bundle&)> edit;
    std::optional<VividError> error;  // none: the record builds
  };
  const std::vector<Case> cases = {
      {"graphics set 4", 3, [](Bundle& b) { b.level_config[3] = 0x45; },
       VividError::invalid_bundle("level 3 graphics set 4 is outside the $0763 table")},
      {"graphics set 3", 3, [](Bundle& b) { b.level_config[3] = 0x31; }, std::nullopt},
      {"extra pointer 0x7C81", 0, [](Bundle& b) { put_word(b.extra_pointers, 0, 0x7C81); },
       VividError::InvalidPointer{0x7C81, 7}},
      {"extra pointer 0x7C80", 0, [](Bundle& b) { put_word(b.extra_pointers, 0, 0x7C80); }, std::nullopt},
      {"extra pointer 0x3FFF", 0, [](Bundle& b) { put_word(b.extra_pointers, 0, 0x3FFF); },
       VividError::InvalidPointer{0x3FFF, 7}},
      {"enemy address 0x7C81", 4, [](Bundle& b) { put_word(b.enemy_sets, 4 * 4 + 2, 0x7C81); },
       VividError::InvalidPointer{0x7C81, 0x09}},
      {"enemy bank not carried", 4, [](Bundle& b) { b.enemy_sets[4 * 4] = 0x16; },
       VividError::InvalidPointer{0x4000 + 0x380 * 4, 0x16}},
      {"tile-set address 0x7A01", 2, [](Bundle& b) { put_word(b.tile_sets, 4 * 2 + 2, 0x7A01); },
       VividError::InvalidPointer{0x7A01, 0x0A}},
      {"tile-set address 0x7A00", 2, [](Bundle& b) { put_word(b.tile_sets, 4 * 2 + 2, 0x7A00); }, std::nullopt},
      {"metatile table reaching past bank 8", 7, [](Bundle& b) { put_word(b.level_headers, 20 * 7 + 11, 0x7E01); },
       VividError::InvalidPointer{0x7E01, 8}},
      {"status-row pointer below the window", 9, [](Bundle& b) { poke_word(b, 0x24, 0x6000 + 2 * 9, 0x0100); },
       VividError::InvalidPointer{0x0100, 0x24}},
      {"spawn stream with an early end byte", 10, [](Bundle& b) { b.spawn_streams[10] = {0xFF, 1, 2, 0xFF}; },
       VividError::invalid_bundle("level 0A spawn stream")},
  };
  for (const Case& c : cases) {
    Bundle bundle = synthetic_bundle();
    c.edit(bundle);
    auto record = build_level_presentation(bundle, c.level);
    if (c.error) {
      ASSERT_FALSE(record.has_value()) << c.name;
      EXPECT_EQ(record.error(), *c.error) << c.name << ": " << record.error().message();
    } else {
      EXPECT_TRUE(record.has_value()) << c.name << ": " << record.error().message();
    }
  }
}

// Bit 1 of 0x02 sets player_variant, while 0x31 has bits 1-3 clear. The spawn stream holds two
// three-byte records and then the 0xFF end byte, giving two spawns. The two pieces start at 0x3000
// and 0x3900 in bank 0x1B, which are 0x900 apart: three times the 0x300 bytes compared.
TEST(LevelPresentation, VariantAndSpawns) {
  Bundle bundle = synthetic_bundle();
  bundle.level_config[0] = 0x02;
  bundle.level_config[1] = 0x31;
  bundle.spawn_streams[0] = {0x01, 0x02, 0x03, 0x11, 0x12, 0x13, 0xFF};
  auto variant = build_level_presentation(bundle, 0);
  ASSERT_TRUE(variant.has_value()) << variant.error().message();
  EXPECT_TRUE(variant->player_variant);
  EXPECT_EQ(variant->spawns.size(), 2u);
  EXPECT_EQ(Bytes(variant->tiles.begin(), variant->tiles.begin() + 0x300),
            Bytes(bundle.banks.at(0x1B).begin() + 0x3000, bundle.banks.at(0x1B).begin() + 0x3300))
      << "graphics set 0's bank-0x1B piece";
  auto plain = build_level_presentation(bundle, 1);
  ASSERT_TRUE(plain.has_value()) << plain.error().message();
  EXPECT_FALSE(plain->player_variant);
  EXPECT_EQ(Bytes(plain->tiles.begin(), plain->tiles.begin() + 0x300),
            Bytes(bundle.banks.at(0x1B).begin() + 0x3900, bundle.banks.at(0x1B).begin() + 0x3C00))
      << "graphics set 3's bank-0x1B piece";
}

// Layout 0 of bank 0x0B, its stream at `start`.
TEST(LevelLayout, RunsAndClipping) {
  struct Case {
    const char* name;
    std::uint16_t start;
    Bytes stream;                  // then zeros: one metatile 0 each
    std::vector<std::pair<std::size_t, std::uint8_t>> expect;  // (position, value) checks
    std::size_t fives;             // metatiles 0x05 in the whole layout
    std::optional<VividError> error;
  };
  // 0x2FFE zeros become metatile 0 at positions 0..0x2FFD. The 0x85 puts 5 at 0x2FFE, and only one
  // of its ten extra copies fits, at 0x2FFF, so two fives remain.
  Bytes late_run(0x2FFE, 0);
  late_run.insert(late_run.end(), {0x85, 0x0A});
  // A start of 0x7F00 over zero bytes leaves 0x100 single metatiles before the read at 0x8000
  // fails. A start of 0x7FFF holds 0x85, whose count byte would be at 0x8000.
  const std::vector<Case> cases = {
      {"a run of three more", 0x4400, {0x85, 0x03}, {{0, 5}, {3, 5}, {4, 0}}, 4, std::nullopt},
      {"count 0 means 256", 0x4400, {0x85, 0x00}, {{256, 5}, {257, 0}}, 257, std::nullopt},
      {"a single metatile", 0x4400, {0x05, 0x06}, {{0, 5}, {1, 6}, {2, 0}}, 1, std::nullopt},
      {"a run clipped at the end", 0x4400, late_run, {{0x2FFD, 0}, {0x2FFE, 5}, {0x2FFF, 5}}, 2, std::nullopt},
      {"a stream running off its bank", 0x7F00, {}, {}, 0, VividError::InvalidPointer{0x8000, 0x0B}},
      {"a count byte past the bank", 0x7FFF, {0x85}, {}, 0, VividError::InvalidPointer{0x8000, 0x0B}},
  };
  for (const Case& c : cases) {
    Bundle bundle = test::zero_bundle();
    // Layout n's pointer is the word at 0x42F0 + 2n in the bank, as the layout-15 check at the end
    // shows with 0x42F0 + 30. Every byte not poked reads as zero.
    poke_word(bundle, 0x0B, 0x42F0, c.start);
    poke(bundle, 0x0B, c.start, c.stream);
    auto layout = decode_level_layout(bundle, 0x0B, 0);
    if (c.error) {
      ASSERT_FALSE(layout.has_value()) << c.name;
      EXPECT_EQ(layout.error(), *c.error) << c.name << ": " << layout.error().message();
      continue;
    }
    ASSERT_TRUE(layout.has_value()) << c.name << ": " << layout.error().message();
    ASSERT_EQ(layout->size(), 0x3000u) << c.name;
    for (const auto& [position, value] : c.expect) EXPECT_EQ((*layout)[position], value) << c.name << " @" << position;
    // Counting fives over all 0x3000 bytes catches copies written outside the positions that were
    // checked.
    EXPECT_EQ(std::ranges::count(*layout, 5), static_cast<std::ptrdiff_t>(c.fives)) << c.name;
  }
  // The pointer itself must be readable: layout 15 of a bank that is not carried.
  EXPECT_EQ(decode_level_layout(test::zero_bundle(), 0x16, 15).error(),
            VividError(VividError::InvalidPointer{0x42F0 + 30, 0x16}));
}

}  // namespace
}  // namespace orv2::vivid
