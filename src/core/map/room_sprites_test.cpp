#include "core/map/room_sprites.hpp"

#include <array>
#include <vector>

#include <gtest/gtest.h>

namespace orv2::map {
namespace {

void put_le16(assets::Bytes& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<std::uint8_t>(value);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// A table read from console address `base` whose list 0 starts right after the 64 addresses
// and holds `entries` entries (y offset n, x offset 10, tile n, attribute 0x20), then the end.
assets::Bytes table_bytes(std::uint16_t base, std::size_t entries, std::uint8_t end_y,
                          std::uint8_t end_tile) {
  assets::Bytes bytes(128, 0);
  put_le16(bytes, 0, static_cast<std::uint16_t>(base + 128));
  for (std::size_t i = 0; i < entries; ++i) {
    const auto n = static_cast<std::uint8_t>(i);
    bytes.insert(bytes.end(), {n, 10, n, 0x20});
  }
  bytes.insert(bytes.end(), {end_y, 0, end_tile, 0});
  return bytes;
}

TEST(PackedSprite, FieldsRoundTrip) {
  const PackedSprite s = pack_sprite(1, 2, 3, 4);
  EXPECT_EQ(s, 0x04030201u);
  EXPECT_EQ(sprite_x(s), 1);
  EXPECT_EQ(sprite_y(s), 2);
  EXPECT_EQ(sprite_tile(s), 3);
  EXPECT_EQ(sprite_attr(s), 4);
}

TEST(RoomSpriteTable, ListsEndAtTileFFOrForty) {
  const RoomSpriteTable table(0xC000, table_bytes(0xC000, 3, 0, 0xFF));
  const auto list = table.sprites(0, 250, 100);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list.entries[0], pack_sprite(4, 100, 0, 0x20)) << "x 250 + 10 wraps to 4";
  EXPECT_EQ(list.entries[2], pack_sprite(4, 102, 2, 0x20));

  EXPECT_EQ(RoomSpriteTable(0xC000, table_bytes(0xC000, 41, 0, 0xFF)).sprites(0, 0, 0).size(), 40u);
  // A y offset of 0x80 ends only bank lists.
  EXPECT_EQ(RoomSpriteTable(0xC000, table_bytes(0xC000, 2, 0x80, 5)).sprites(0, 0, 0).size(), 3u);
}

TEST(RoomSpriteTable, OutOfRangeGivesEmptyOrShortLists) {
  const assets::Bytes bytes = table_bytes(0xC000, 3, 0, 0xFF);
  struct Case {
    const char* name;
    std::uint16_t base;
    assets::Bytes bytes;
    std::uint8_t n;
    std::size_t size;
  };
  assets::Bytes truncated = bytes;
  truncated.resize(128 + 4 * 2 + 3);  // the third entry runs past the end
  assets::Bytes below = bytes;
  put_le16(below, 0, 0xBFFF);
  const Case cases[] = {
      {"list 64", 0xC000, bytes, 64, 0},
      {"table under 128 bytes", 0xC000, assets::Bytes(127, 0), 0, 0},
      {"address below base", 0xC000, below, 0, 0},
      {"entry past the end", 0xC000, truncated, 0, 2},
      {"address past the end", 0xC000, assets::Bytes(128, 0xFF), 1, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RoomSpriteTable(c.base, c.bytes).sprites(c.n, 0, 0).size(), c.size) << c.name;
  }
}

// A bank with list n at 0x4000 + 484 holding `entries` entries, then the 0x80 terminator.
assets::Bytes bank_bytes(std::uint8_t n, std::size_t entries) {
  assets::Bytes bank(484, 0);
  put_le16(bank, 2 * std::size_t{n}, 0x4000 + 484);
  for (std::size_t i = 0; i < entries; ++i) bank.insert(bank.end(), {1, 2, 0xFF, 3});
  bank.insert(bank.end(), {0x80, 0, 0, 0});
  return bank;
}

TEST(RoomSpritesInBank, ListsEndAtY80) {
  struct Case {
    const char* name;
    assets::Bytes bank;
    std::uint8_t n;
    std::size_t size;
  };
  assets::Bytes low = bank_bytes(0, 2);
  put_le16(low, 0, 0x3FFF);
  const Case cases[] = {
      {"list 0", bank_bytes(0, 2), 0, 2},  // tile 0xFF does not end a bank list
      {"last list", bank_bytes(241, 1), 241, 1},
      {"list 242", bank_bytes(0, 2), 242, 0},
      {"address 0x3FFF", low, 0, 0},
      {"41 entries", bank_bytes(0, 41), 0, 40},
      {"bank under 484 bytes", assets::Bytes(483, 0), 0, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(room_sprites_in_bank(c.bank, c.n, 0, 0).size(), c.size) << c.name;
  const auto list = room_sprites_in_bank(bank_bytes(0, 1), 0, 0xFF, 0xFF);
  EXPECT_EQ(list.entries[0], pack_sprite(1, 0, 0xFF, 3));
}

}  // namespace
}  // namespace orv2::map
