#include "vivid/level_tile_banks.hpp"

#include <gtest/gtest.h>

#include "tests/support/vivid_level_fixture.hpp"

namespace orv2::vivid {
namespace {

constexpr std::size_t kSlot = 16;
constexpr std::size_t kPlayerBytes = 0x800;
constexpr std::size_t kAnimSlot = 0xA00 / kSlot;  // 160
constexpr std::size_t kObjectSlot = 0x300 / kSlot;  // 48

Bytes filled_slots(std::uint8_t first, std::size_t count) {
  Bytes bytes;
  for (std::size_t i = 0; i < count; ++i) bytes.insert(bytes.end(), kSlot, static_cast<std::uint8_t>(first + i));
  return bytes;
}

// Colour bytes: bank 0x26 from 0x4000 holds slots 0xC0, 0xC1, ...; from 0x4100 slots 0xD0, ...
struct Banks {
  Presentation presentation = *test::vivid_fixture_presentation();
  LevelPresentation level;
  PlayerGraphics player;
  Bytes initial = Bytes(0x1000, 0);
  Bytes live = Bytes(0x1000, 0);
  std::vector<scene::TilesetEntry> swaps;
  std::vector<scene::SceneTransferBlock> transfers;
  Bytes frames;

  Banks() {
    Bytes& bank = presentation.banks.at(0x26);
    const Bytes c = filled_slots(0xC0, 16);
    const Bytes d = filled_slots(0xD0, 16);
    std::copy(c.begin(), c.end(), bank.begin());
    std::copy(d.begin(), d.end(), bank.begin() + 0x100);
    for (std::size_t i = 0; i < presentation.palette_blocks.size(); ++i) {
      presentation.palette_blocks[i] = static_cast<std::uint8_t>(0x80 + i / 64);
    }
    level.tiles = Bytes(0x1000, 0x01);
    level.tiles_bank1 = Bytes(0x1000, 0x02);
    player.tiles_a = Bytes(kPlayerBytes, 0xA1);
    player.tiles_b = Bytes(kPlayerBytes, 0xA2);
    player.tiles_shared = Bytes(kPlayerBytes, 0xA3);
  }

  void put_live(std::size_t slot, std::span<const std::uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), live.begin() + static_cast<std::ptrdiff_t>(slot * kSlot));
  }

  LevelTileState state() const {
    LevelTileState s;
    s.initial = initial;
    s.live = live;
    s.swaps = swaps;
    s.transfers = transfers;
    s.anim_frames = frames;
    return s;
  }

  VividTileBanks build(const LevelTileState& s, const ArenaRecord* arena = nullptr, const AttrMap* entry = nullptr) const {
    VividTileBanks out;
    vivid_level_tile_banks(s, presentation, level, player, arena, entry, out);
    return out;
  }
  VividTileBanks build() const { return build(state()); }
};

// The fill byte of tile slot `slot` of the level part of bank 0 (all 16 bytes alike).
int slot_fill(const VividTileBanks& banks, std::size_t slot) {
  const auto* at = banks.bank0.data() + kPlayerBytes + slot * kSlot;
  return std::all_of(at, at + kSlot, [at](std::uint8_t b) { return b == at[0]; }) ? at[0] : -1;
}

scene::TilesetEntry swap_of(Bytes background, std::uint16_t address = 0x4000) {
  scene::TilesetEntry swap;
  swap.bg_bank = 0x26;
  swap.bg_addr = address;
  swap.bg_tiles = std::move(background);
  swap.obj_bank = 0x26;
  swap.obj_addr = 0x7000;
  return swap;
}

TEST(VividTileBanks, ThreeOfFourMatchingSlotsAreATransfer) {
  struct Case {
    const char* name;
    std::size_t matching;
    std::array<int, 4> expected;
  };
  const Case cases[] = {
      {"three of four", 3, {0xC0, 0xC1, 0xC2, 0x77}},  // the odd slot keeps its monochrome bytes
      {"two of four", 2, {0x50, 0x51, 0x77, 0x77}},    // not recognised: all monochrome
  };
  for (const Case& c : cases) {
    Banks b;
    b.swaps = {swap_of(filled_slots(0x50, 4))};
    const Bytes source = filled_slots(0x50, 4);
    for (std::size_t i = 0; i < 4; ++i) {
      b.put_live(kAnimSlot + i, i < c.matching ? std::span(source).subspan(i * kSlot, kSlot)
                                               : std::span<const std::uint8_t>(filled_slots(0x77, 1)));
    }
    const VividTileBanks banks = b.build();
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(slot_fill(banks, kAnimSlot + i), c.expected[i]) << c.name << " " << i;
    EXPECT_EQ(slot_fill(banks, kAnimSlot + 4), 0x01) << c.name;  // untouched colour tiles
  }
}

TEST(VividTileBanks, TransferShowingTheStartingStateIsSkipped) {
  Banks b;
  b.swaps = {swap_of(filled_slots(0x50, 4))};
  b.put_live(kAnimSlot, filled_slots(0x50, 4));
  b.initial = b.live;
  b.put_live(5, filled_slots(0x99, 1));
  const VividTileBanks banks = b.build();
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(slot_fill(banks, kAnimSlot + i), 0x01) << i;
  EXPECT_EQ(slot_fill(banks, 5), 0x99);
}

TEST(VividTileBanks, LongerCandidateWinsAndEqualLengthsKeepTheirOrder) {
  // A two-slot scene block listed first, a four-slot swap after it: the swap's colours win on the
  // two slots both cover. Two equal blocks: the first listed wins.
  Banks b;
  b.swaps = {swap_of(filled_slots(0x50, 4))};
  b.transfers = {{0x26, 0x4100, filled_slots(0x50, 2)}, {0x26, 0x4000, filled_slots(0x50, 2)}};
  b.put_live(kAnimSlot, filled_slots(0x50, 4));
  const std::vector<TransferRange> candidates = transfer_candidates(b.state());
  ASSERT_EQ(candidates.size(), 7u);
  EXPECT_EQ(candidates[0].source.size(), 64u);  // the swap's background tiles
  EXPECT_EQ(candidates[0].destination, 0xA00u);
  const VividTileBanks banks = b.build();
  EXPECT_EQ(slot_fill(banks, kAnimSlot), 0xC0);
  EXPECT_EQ(slot_fill(banks, kAnimSlot + 1), 0xC1);

  Banks e;
  e.transfers = {{0x26, 0x4100, filled_slots(0x50, 2)}, {0x26, 0x4000, filled_slots(0x50, 2)}};
  e.put_live(kAnimSlot, filled_slots(0x50, 2));
  const VividTileBanks equal = e.build();
  EXPECT_EQ(slot_fill(equal, kAnimSlot), 0xD0);
  EXPECT_EQ(slot_fill(equal, kAnimSlot + 1), 0xD1);
}

TEST(VividTileBanks, SceneBlockIsFoundAtBothDestinations) {
  Banks b;
  b.transfers = {{0x26, 0x4000, filled_slots(0x50, 2)}};
  b.put_live(kAnimSlot, filled_slots(0x50, 2));
  b.put_live(kObjectSlot, filled_slots(0x50, 2));
  const VividTileBanks banks = b.build();
  EXPECT_EQ(slot_fill(banks, kAnimSlot + 1), 0xC1);
  EXPECT_EQ(slot_fill(banks, kObjectSlot), 0xC0);
  EXPECT_EQ(slot_fill(banks, kObjectSlot + 1), 0xC1);
}

TEST(VividTileBanks, TransferWithoutColourBytesShowsItsMonochromeTiles) {
  Banks b;
  b.transfers = {{0x16, 0x4000, filled_slots(0x50, 2)}};  // bank 0x16 is not in the colour image
  b.put_live(kAnimSlot, filled_slots(0x50, 2));
  const VividTileBanks banks = b.build();
  EXPECT_EQ(slot_fill(banks, kAnimSlot), 0x50);
  EXPECT_EQ(slot_fill(banks, kAnimSlot + 1), 0x51);
}

TEST(VividTileBanks, AnimatedTilesAreFoundFromTheExpectedFrame) {
  // Frames: block k (64 bytes at 64k) filled with k; the colour blocks with 0x80 + k.
  struct Case {
    const char* name;
    std::uint8_t counter;
    std::uint8_t set;
    std::uint8_t live_block;  // the block the live tiles show
    int expected;             // fill of slots 160..163, -1: the live bytes stay
  };
  const Case cases[] = {
      {"counter 0 is frame 15", 0, 1, 4 + 15, 0x80 + 19},
      {"expected frame", 3, 5, 4 + 2, 0x80 + 6},  // set 5 counts as set 1
      {"a later frame", 9, 1, 4 + 2, 0x80 + 6},   // expected frame 8 does not match, frame 2 does
      {"no frame matches", 1, 0, 63, -1},         // frame 63 is not in set 0's sixteen
  };
  for (const Case& c : cases) {
    Banks b;
    b.frames.resize(0x1000);
    for (std::size_t i = 0; i < b.frames.size(); ++i) b.frames[i] = static_cast<std::uint8_t>(i / 64);
    const Bytes shown(64, c.live_block);
    b.put_live(kAnimSlot, shown);
    b.initial = b.live;  // no transfer work: the animation is still replaced
    LevelTileState s = b.state();
    s.anim_enabled = 1;
    s.anim_set = c.set;
    s.anim_counter = c.counter;
    const VividTileBanks banks = b.build(s);
    const int want = c.expected < 0 ? 0x01 : c.expected;  // live equals initial: colour tiles stay
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(slot_fill(banks, kAnimSlot + i), want) << c.name;
  }
}

TEST(VividTileBanks, BanksAreAssembledFromPlayerLevelAndArenaTiles) {
  Banks b;
  // Colour tiles of another length than the live data are used as they are.
  b.level.tiles = Bytes(0x800, 0x01);
  b.put_live(kAnimSlot, filled_slots(0x50, 1));
  LevelTileState s = b.state();
  s.second_player_block = true;
  ArenaRecord arena;
  arena.tiles = Bytes(32, 0xE1);
  arena.tile_offset = 0x1800 - 32;  // fits exactly at the end of bank 1
  AttrMap entry;
  entry.pieces = {{Bytes(16, 0xE2), 0x10}, {Bytes(16, 0xE3), 0x800 + 0x800 - 8}};  // the second passes the end
  const VividTileBanks banks = b.build(s, &arena, &entry);
  ASSERT_EQ(banks.bank0.size(), kPlayerBytes + 0x800);
  ASSERT_EQ(banks.bank1.size(), kPlayerBytes + 0x1000);
  EXPECT_EQ(banks.bank0[0], 0xA2);  // the second player block
  EXPECT_EQ(banks.bank0[0x10], 0xE2);
  EXPECT_EQ(banks.bank0[0x800], 0x01);
  EXPECT_EQ(banks.bank0.back(), 0x01);  // the patch that does not fit is left out
  EXPECT_EQ(banks.bank1[0], 0xA3);
  EXPECT_EQ(banks.bank1[0x800], 0x02);
  EXPECT_EQ(banks.bank1[0x1800 - 32], 0xE1);
  EXPECT_EQ(banks.bank1.back(), 0xE1);

  arena.tile_offset = 0x1800 - 31;  // one byte too far: left out
  const VividTileBanks out = b.build(s, &arena, nullptr);
  EXPECT_EQ(out.bank1.back(), 0x02);
  EXPECT_EQ(out.bank0[0x10], 0xA2);
}

}  // namespace
}  // namespace orv2::vivid
