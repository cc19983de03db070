/*
 * Tests that builder failures name their part, that each blob reader refuses a wrong length, and
 * how banks are laid out as an image.
 */
#include "vivid/overworld_presentation.hpp"

#include <gtest/gtest.h>

#include "tests/support/vivid_image.hpp"

namespace orv2::vivid {
namespace {

// A bundle that carries only the banks up to `last`, all zero: the map builders see a short image.
Bundle banks_up_to(std::uint8_t last) {
  Bundle bundle = test::zero_bundle();
  // Dropping every bank above `last` makes the image end after it: last 0x0D leaves 14 banks.
  std::erase_if(bundle.banks, [&](const auto& entry) { return entry.first > last; });
  return bundle;
}

TEST(OverworldPresentation, BuilderFailuresNameTheirPart) {
  struct Case {
    const char* name;
    Bundle bundle;
    const char* message;
  };
  // With a short image the maps or tiles builder fails first. The full zero bundle gets past both,
  // since its failure is reported under patches.
  const std::vector<Case> cases = {
      {"banks up to 0x0D end inside the zone tile maps", banks_up_to(0x0D),
       "Invalid Vivid presentation bundle: overworld maps: truncated tilemap at ROM $3B000"},
      {"banks up to 0x11 end before the coin-room tiles", banks_up_to(0x11),
       "Invalid Vivid presentation bundle: overworld tiles: screen 9: truncated coin-room gfx"},
      {"zero route-patch pointers", test::zero_bundle(),
       "Invalid Vivid presentation bundle: overworld patches: route patches: patch 0: pointer $0000 outside bank "
       "window"},
  };
  for (const Case& c : cases) {
    auto overworld = build_overworld_presentation(c.bundle);
    ASSERT_FALSE(overworld.has_value()) << c.name;
    EXPECT_EQ(overworld.error().message(), c.message) << c.name;
  }
}

TEST(OverworldPresentation, BlobsOfTheWrongLength) {
  const Bytes short_blob(100);
  struct Case {
    VividResult<void> result;
    const char* message;
  };
  // Collapses results of different blob types into VividResult<void> so all four fit one vector.
  const auto drop = [](auto result) -> VividResult<void> {
    if (!result) return std::unexpected(result.error());
    return {};
  };
  const std::vector<Case> cases = {
      {drop(read_overworld_blob<map::MapTilemaps>("maps", short_blob)),
       "Invalid Vivid presentation bundle: overworld maps: wrong length"},
      {drop(read_overworld_blob<map::MapTiles>("tiles", short_blob)),
       "Invalid Vivid presentation bundle: overworld tiles: wrong length"},
      {drop(read_overworld_blob<map::BellRoomTiles>("bell tiles", short_blob)),
       "Invalid Vivid presentation bundle: overworld bell tiles: wrong length"},
      {drop(read_overworld_blob<map::RoomCommonTiles>("room tiles", short_blob)),
       "Invalid Vivid presentation bundle: overworld room tiles: wrong length"},
  };
  for (const Case& c : cases) {
    ASSERT_FALSE(c.result.has_value()) << c.message;
    EXPECT_EQ(c.result.error().message(), c.message);
  }
  // 2048 bytes, the size that RoomCommonTiles is read with, is accepted.
  EXPECT_TRUE(read_overworld_blob<map::RoomCommonTiles>("room tiles", Bytes(2048)).has_value());
}

TEST(OverworldPresentation, BanksLaidOutAsAnImage) {
  Bundle bundle = test::zero_bundle();
  // Poking the last byte of bank 0x3A makes the image 59 banks long and puts 0xAB at its final
  // byte. Bank 5's first byte lands at 5 × 0x4000 = 0x14000.
  test::poke(bundle, 0x3A, 0x7FFF, {0xAB});
  test::poke(bundle, 0x05, 0x4000, {0xCD});
  const Bytes image = banks_as_image(bundle);
  ASSERT_EQ(image.size(), 59u * 0x4000);
  EXPECT_EQ(image.back(), 0xAB);
  EXPECT_EQ(image[0x14000], 0xCD);
  bundle.banks.clear();
  // With no bank carried the image is still one zero bank rather than empty.
  EXPECT_EQ(banks_as_image(bundle), Bytes(0x4000)) << "no bank carried";
}

}  // namespace
}  // namespace orv2::vivid
