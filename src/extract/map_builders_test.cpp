/*
 * Tests the three blob builders and the route-patch document builder against in-memory images.
 * Blob tests use a patterned image, so each compared byte shows where it was read from. Size
 * sweeps check which text each builder gives as the image shrinks past its reads. Manifest tests
 * start from the synthetic cartridge, overwrite a few bytes or cut it short, and check both the
 * raw key order of the document and what map::OverworldManifest reads back from it.
 */
#include "extract/map_builders.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/map/overworld_manifest.hpp"
#include "tests/support/cartridge_builder.hpp"

namespace orv2::extract {
namespace {

using Bytes = std::vector<std::uint8_t>;

// An image whose every byte is its offset's low byte mixed with its bank.
Bytes patterned(std::size_t size) {
  // Adding (i >> 14) * 3 makes equal low offsets in different 16 KiB banks hold different bytes:
  // offset 0x4000 holds 0x03, not the 0x00 at offset 0. A read from the wrong bank therefore fails
  // the byte comparisons below.
  Bytes image(size);
  for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<std::uint8_t>(i + (i >> 14) * 3);
  return image;
}

// Each size sits just around one builder's read. 0x37BFF holds the first two hub quarters but not
// the third, and 0x38000 holds all four, so the first zone tilemap is what fails. 0x35800 is
// exactly the shared tiles plus one set, so the hub set passes and screen 1 fails. 0x48000 reaches
// screen 8's tiles but not the coin rooms at 0x64000.
TEST(MapBuilders, ShortImagesGiveTexts) {
  struct Case {
    const char* name;
    std::size_t size;
    std::string tilemaps;  // the error text, empty when built
    std::string tiles;
    std::string animations;
  };
  const std::vector<Case> cases = {
      {"0x37000 bytes", 0x37000, "truncated overworld1x1", "screen 1: truncated zone gfx at $38200",
       "truncated zone animation tiles"},
      {"0x37BFF bytes", 0x37BFF, "truncated overworld1x2", "screen 1: truncated zone gfx at $38200",
       "truncated zone animation tiles"},
      {"0x38000 bytes", 0x38000, "truncated tilemap at ROM $3B000", "screen 1: truncated zone gfx at $38200",
       "truncated zone animation tiles"},
      {"0x35800 bytes", 0x35800, "truncated overworld1x1", "screen 1: truncated zone gfx at $38200",
       "truncated zone animation tiles"},
      {"0x357FF bytes", 0x357FF, "truncated overworld1x1", "truncated overworld gfx", "truncated zone animation tiles"},
      {"0x48000 bytes", 0x48000, "", "screen 9: truncated coin-room gfx", ""},
      {"0x65000 bytes", 0x65000, "", "", ""},
  };
  for (const Case& c : cases) {
    const Bytes image = patterned(c.size);
    const auto tilemaps = build_map_tilemaps(image);
    const auto tiles = extract_overworld_tiles(image);
    const auto animations = extract_zone_animations(image);
    EXPECT_EQ(tilemaps ? std::string() : tilemaps.error(), c.tilemaps) << c.name;
    EXPECT_EQ(tiles ? std::string() : tiles.error(), c.tiles) << c.name;
    EXPECT_EQ(animations ? std::string() : animations.error(), c.animations) << c.name;
    // On success the blob must have its fixed size; on failure the fallback makes this comparison
    // pass, so only the error text above is tested.
    EXPECT_EQ(tilemaps ? tilemaps->size() : kMapTilemapsBytes, kMapTilemapsBytes) << c.name;
    EXPECT_EQ(tiles ? tiles->size() : kOverworldTilesBytes, kOverworldTilesBytes) << c.name;
    EXPECT_EQ(animations ? animations->size() : kZoneAnimationBytes, kZoneAnimationBytes) << c.name;
  }
}

TEST(MapBuilders, BlobLayouts) {
  const Bytes image = patterned(0x80000);
  const Bytes maps = *build_map_tilemaps(image);
  // The hub joined from four quarters.
  EXPECT_EQ(maps[0], image[0x37000]);
  // Column 63 of row 0 falls in the top-right quarter at its column 31; row 32 starts the
  // bottom-left quarter.
  EXPECT_EQ(maps[63], image[0x37400 + 31]);
  EXPECT_EQ(maps[32 * 64 + 0], image[0x37800]);
  EXPECT_EQ(maps[63 * 64 + 63], image[0x37C00 + 31 * 32 + 31]);
  // Zone blocks: 576 bytes of the screen's map, then zeros; screen 4's rows 24..31 are 0x7E but
  // for the very last byte.
  for (std::size_t screen = 1; screen <= 14; ++screen) {
    // Zone screen s's block starts at 4096 + 1024 * (s - 1), so screen 4's starts at 7168.
    const auto block = maps.begin() + static_cast<std::ptrdiff_t>(4096 + 1024 * (screen - 1));
    if (screen == 4) {
      EXPECT_TRUE(std::equal(block, block + 576, image.begin() + 0x3B480));
      EXPECT_TRUE(std::all_of(block + 576, block + 0x300, [](auto v) { return v == 0; }));
      // The fill is checked up to but not including 0x3FF, matching the half-open fill range in
      // the builder.
      EXPECT_TRUE(std::all_of(block + 0x300, block + 0x3FF, [](auto v) { return v == 0x7E; }));
      EXPECT_EQ(block[0x3FF], 0);
    } else {
      EXPECT_TRUE(std::all_of(block + 576, block + 1024, [](auto v) { return v == 0; })) << screen;
    }
  }
  // Screen 3's block begins with the byte at 0x3B6C0, which is screen 4's source 0x3B480 plus its
  // 576 bytes.
  EXPECT_EQ(maps[4096 + 2 * 1024], image[0x3B6C0]) << "row 3 lies after row 4 in the image";

  const Bytes tiles = *extract_overworld_tiles(image);
  EXPECT_TRUE(std::equal(tiles.begin(), tiles.begin() + 0x1800, image.begin() + 0x34000));
  // Screen 3's set is the 0x200 shared bytes from 0x34000 followed by its own 0x1600 bytes from
  // 0x35A00.
  EXPECT_TRUE(std::equal(tiles.begin() + 0x1800 * 3, tiles.begin() + 0x1800 * 3 + 0x200, image.begin() + 0x34000));
  EXPECT_TRUE(std::equal(tiles.begin() + 0x1800 * 3 + 0x200, tiles.begin() + 0x1800 * 4, image.begin() + 0x35A00));
  // The last set, screen 12, is a coin room: 0x800 bytes from 0x18000, then 0x1000 from 0x64000,
  // ending at 79872.
  EXPECT_TRUE(std::equal(tiles.begin() + 0x1800 * 12, tiles.begin() + 0x1800 * 12 + 0x800, image.begin() + 0x18000));
  EXPECT_TRUE(std::equal(tiles.begin() + 0x1800 * 12 + 0x800, tiles.end(), image.begin() + 0x64000));

  const Bytes animations = *extract_zone_animations(image);
  EXPECT_TRUE(std::equal(animations.begin(), animations.begin() + 0x300, image.begin() + 0x41300));
  // The third range lands at output offset 0x400 because the first two contribute 0x300 and 0x100
  // bytes.
  EXPECT_TRUE(std::equal(animations.begin() + 0x400, animations.end(), image.begin() + 0x39C00));
}

TEST(OverworldManifestBuilder, ReadsAsAManifest) {
  const test::SyntheticCartridge cartridge = test::CartridgeBuilder().build();
  auto document = build_overworld_manifest(cartridge.image);
  ASSERT_TRUE(document.has_value()) << document.error();
  std::vector<std::string> keys;
  for (const auto& [key, value] : document->items()) keys.push_back(key);
  // Keys come out in ascending order, so the top-level object lists cursor_poses first and screens
  // last.
  EXPECT_EQ(keys, (std::vector<std::string>{"cursor_poses", "dynamic_unlocks", "patches", "screens"}));
  EXPECT_EQ((*document)["screens"][0].begin().key(), "bg_palette");
  EXPECT_EQ(std::prev((*document)["screens"][0].end()).key(), "width");

  auto manifest = map::OverworldManifest::from_value(*document);
  ASSERT_TRUE(manifest.has_value()) << manifest.error().message;
  EXPECT_EQ(manifest->screens.size(), 15u);
  EXPECT_EQ(manifest->patches.size(), 58u);
  EXPECT_EQ(manifest->cursor_poses.size(), 16u);
  EXPECT_EQ(manifest->dynamic_unlocks.size(), 3u);
  EXPECT_EQ(manifest->screens[4].name, "astrel");
  EXPECT_EQ(manifest->screens[4].tilemap_offset, 4096u + 3 * 1024);
  EXPECT_EQ(manifest->screens[7].bg_palette, 0xE1);
  EXPECT_EQ(manifest->patches[2].ptr, "$7008");
  EXPECT_EQ(manifest->patches[2].tiles, (std::vector<map::PatchTile>{{2, 0, 0x62}}));
  EXPECT_EQ(manifest->cursor_poses[13].direction, "Down");
  EXPECT_EQ(manifest->cursor_poses[13].step, 1);
  EXPECT_EQ(manifest->cursor_poses[13].tiles[1].dx, 8);
  EXPECT_EQ(manifest->dynamic_unlocks[2].patches[1].patch_ids, (std::vector<std::uint64_t>{3}));
}

TEST(OverworldManifestBuilder, BrokenPatchesAndPoses) {
  const test::SyntheticCartridge cartridge = test::CartridgeBuilder().build();
  // Copies the whole cartridge image, then overwrites bytes at one offset, so each case changes
  // only what it names.
  const auto with = [&](std::uint32_t offset, Bytes bytes) {
    Bytes image = cartridge.image;
    std::ranges::copy(bytes, image.begin() + offset);
    return image;
  };
  struct Case {
    const char* name;
    Bytes image;
    std::string error;  // empty: built
  };
  const std::uint32_t patch3 = kRoutePatchPointers.entry_offset(3);
  const std::uint32_t pose5 = kCursorPosePointers.entry_offset(5);
  Bytes cut = cartridge.image;
  cut.resize(0x63000 + 4 * 57 + 2);  // patch 57's one record cut short
  // Pointer words are little-endian, so {0x00, 0x80} reads as $8000; a case with an empty error
  // text must build.
  const std::vector<Case> cases = {
      {"patch pointer above the window", with(patch3, {0x00, 0x80}),
       "route patches: patch 3: pointer $8000 outside bank window"},
      {"patch pointer below the window", with(patch3, {0x00, 0x3E}),
       "route patches: patch 3: pointer $3E00 outside bank window"},
      {"a stream that starts with its end byte", with(0x63000 + 12, {0xFF}), ""},
      {"a stream cut by the image's end", cut, "route patches: patch 57: stream truncated before $FF at $630E4"},
      {"pose pointer outside the window", with(pose5, {0xFF, 0xFF}),
       "cursor poses: cursor pose 5: pointer $FFFF outside bank window"},
  };
  for (const Case& c : cases) {
    auto document = build_overworld_manifest(c.image);
    EXPECT_EQ(document ? std::string() : document.error(), c.error) << c.name;
  }
  // The table above only checks that the empty-stream case succeeds; this re-runs it to check that
  // patch 3 keeps an empty tiles array rather than being dropped.
  auto empty_patch = build_overworld_manifest(with(0x63000 + 12, {0xFF}));
  ASSERT_TRUE(empty_patch.has_value());
  EXPECT_TRUE((*empty_patch)["patches"][3]["tiles"].empty());
}

}  // namespace
}  // namespace orv2::extract
