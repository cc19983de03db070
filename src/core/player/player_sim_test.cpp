/*
 * Tests that fireball positions sit in the slot's bytes 1 to 4, low byte first, and that
 * character_flag is 1 only for character 1 with a non-null table.
 */
#include "core/player/player_sim.hpp"

#include <cstring>

#include <gtest/gtest.h>

namespace orv2::player {
namespace {

TEST(PlayerSim, FireballPositionsAreLittleEndianBytes) {
  FireballSlot ball;
  ball.set_y(0x1234);
  ball.set_x(0x0ABC);
  std::uint8_t bytes[16];
  std::memcpy(bytes, &ball, sizeof bytes);
  EXPECT_EQ(bytes[1], 0x34);
  EXPECT_EQ(bytes[2], 0x12);
  EXPECT_EQ(bytes[3], 0xBC);
  EXPECT_EQ(bytes[4], 0x0A);
  EXPECT_EQ(ball.y(), 0x1234);
  EXPECT_EQ(ball.x(), 0x0ABC);
}

TEST(PlayerSim, CharacterFlagFollowsTheTableOfCharacterOne) {
  PlayerSim p;
  const auto table = std::make_shared<const std::vector<std::uint8_t>>(484, 0);
  p.set_character(1, table);
  EXPECT_EQ(p.character_flag, 1);
  p.set_character(0, table);
  EXPECT_EQ(p.character_flag, 0);
  // A null table clears the flag even for character 1, and set_character stores it as given.
  p.set_character(1, nullptr);
  EXPECT_EQ(p.character_flag, 0);
  EXPECT_FALSE(p.character_table);
}

}  // namespace
}  // namespace orv2::player
