/*
 * Tests the castle step on images from CartridgeBuilder: how blobs are cut and measured, the
 * files, lines and manifest extract_castle writes, and how the bell-room preview reads signed tile
 * numbers and shades pixels. Patches are placed at image offsets worked out from each blob's bank
 * and address.
 */
#include "extract/castle.hpp"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/json/document.hpp"
#include "extract/bell_preview.hpp"
#include "extract/output_files.hpp"
#include "platform/file.hpp"
#include "tests/support/cartridge_builder.hpp"
#include "tests/support/golden.hpp"
#include "tests/support/temp_dir.hpp"

namespace orv2::extract {
namespace {

namespace fs = std::filesystem;

std::string text_of(const fs::path& path) {
  return test::read_text(path);
}

TEST(CastleScripts, BlobsFollowTheirKindsAndSumUp) {
  test::CartridgeBuilder builder;
  // bell_slots_1 is bank 0x18, 0x4A2F, which maps to 0x60000 + 0x0A2F. coin_room_9_sprites (bank
  // 0x0F, 0x66D4) maps to 0x3C000 + 0x26D4 = 0x3E6D4.
  builder.patch(0x60A2F, {0xFF});                    // bell_slots_1: the end byte first
  builder.patch(0x3E6D4, {0xFF, 0, 0, 0xFF, 0, 0});  // coin_room_9_sprites: two empty lists
  // coin_room_12_sprites: a list of three records (the end record included), then one of one.
  builder.patch(0x3E6EC, {0x01, 0, 0, 0x02, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0});
  const auto cartridge = builder.build();
  const auto scripts = build_castle_scripts(cartridge.image);
  ASSERT_TRUE(scripts) << scripts.error();
  ASSERT_EQ(scripts->blobs.size(), 21u);

  // The offsets must form a running sum of the lengths, and their total must equal the joined
  // file's size.
  std::uint32_t position = 0;
  for (const CutBlob& blob : scripts->blobs) {
    EXPECT_EQ(blob.offset, position) << blob.name;
    position += blob.length;
    if (blob.kind == BlobKind::SpriteList) {
      EXPECT_EQ(blob.length % 3, 0u) << blob.name;
    }
  }
  EXPECT_EQ(position, scripts->bytes.size());
  const auto length_of = [&](std::string_view name) {
    return std::ranges::find(scripts->blobs, name, &CutBlob::name)->length;
  };
  EXPECT_EQ(length_of("castle_row_windows"), 40u);
  // 0x526A − 0x4000 = 0x126A = 4714.
  EXPECT_EQ(length_of("sprite_metasprites"), 4714u);
  EXPECT_EQ(length_of("bell_slots_0"), 3u);
  EXPECT_EQ(length_of("bell_slots_1"), 1u);
  EXPECT_EQ(length_of("coin_room_9_sprites"), 6u);
  // The first list has three records (9 bytes) and the second has only its end record (3 bytes).
  EXPECT_EQ(length_of("coin_room_12_sprites"), 9u + 3u);

  // bell_metasprites (0x622E6..0x629A6) reaches furthest: an image ending with it holds every
  // blob, one byte less does not.
  EXPECT_TRUE(build_castle_scripts(std::span(cartridge.image).first(0x629A6)));
  // One byte short of bell_metasprites' end at 0x629A6; the error names the blob's start offset.
  const auto cut = build_castle_scripts(std::span(cartridge.image).first(0x629A5));
  ASSERT_FALSE(cut);
  EXPECT_EQ(cut.error(), "bell_metasprites: truncated at ROM $622E6");
}

TEST(CastleStep, WritesTheRoomFilesManifestAndPreviews) {
  const auto cartridge = test::CartridgeBuilder().build();
  test::TempDir dir;
  std::vector<std::string> lines;
  const LineSink sink = [&](std::string_view line) { lines.emplace_back(line); };
  ASSERT_TRUE(extract_castle({cartridge.image, dir / "out", sink}));
  // Seven lines: three ranges, the scripts, the bell tiles and two previews.
  EXPECT_EQ(lines.size(), 7u);

  const auto manifest = json::parse_document(text_of(dir / "out/map/castle_scripts.json"));
  ASSERT_TRUE(manifest);
  EXPECT_EQ((*manifest)["total_len"], fs::file_size(dir / "out/map/castle_scripts.bin"));
  const json::Value& first = (*manifest)["blobs"][0];
  EXPECT_EQ(first.dump(),
            R"({"addr":"$4A2A","bank":12,"kind":"fixed","len":40,"name":"castle_row_windows","offset":0})");

  // Each preview must be 256 × 144 pixels and use only the four grey shades.
  for (const char* name : {"bell_bonus_a", "bell_bonus_b"}) {
    const auto png = test::read_bytes(dir / "out/map" / (std::string(name) + ".png"));
    ASSERT_FALSE(png.empty()) << name;
    const auto frame = test::decode_grey_png(png);
    EXPECT_EQ(frame.width, 256) << name;
    EXPECT_EQ(frame.height, 144) << name;
    for (const std::uint8_t gray : frame.pixels) {
      ASSERT_TRUE(gray == 0xFF || gray == 0xAA || gray == 0x55 || gray == 0x00) << name;
    }
  }
}

// Tile numbers are signed: 0x80 is the set's first tile, 0x00 its 129th, 0x7F its last.
TEST(BellPreview, TileNumbersAreSignedAndShadesFollowThePalette) {
  test::CartridgeBuilder builder;
  builder.patch(0x47800, {0x80, 0x00, 0x7F});
  // A tile row is two bytes, with the even byte the low bit plane and the odd byte the high.
  // colour3 sets both planes, colour1 only the low one and colour2 only the high one.
  assets::Bytes colour3(16, 0xFF), colour1(16, 0), colour2(16, 0);
  for (std::size_t row = 0; row < 8; ++row) {
    colour1[2 * row] = 0xFF;
    colour2[2 * row + 1] = 0xFF;
  }
  // With signed numbers, tile 0x80 sits at 0x65000, tile 0x00 at 0x65000 + 128 × 16 = 0x65800, and
  // tile 0x7F at 0x65000 + 255 × 16 = 0x65FF0.
  builder.patch(0x65000, colour3).patch(0x65800, colour1).patch(0x65FF0, colour2);
  const auto cartridge = builder.build();
  const auto picture = draw_bell_room(cartridge.image, 13);
  ASSERT_TRUE(picture) << picture.error();
  ASSERT_EQ(picture->size(), 256u * 144u);
  EXPECT_EQ((*picture)[0], 0x00);                 // colour 3
  EXPECT_EQ((*picture)[8], 0xAA);                 // colour 1
  // The third tile starts at x 16; its last pixel is row 7, column 7.
  EXPECT_EQ((*picture)[16 + 7 * 256 + 7], 0x55);  // colour 2, the tile's last pixel

  EXPECT_EQ(draw_bell_room(cartridge.image, 12).error(), "no tilemap spec for screen 12");
  EXPECT_EQ(draw_bell_room(std::span(cartridge.image).first(0x47C7F), 14).error(),
            "truncated tilemap at ROM $47A40");
  // The tile set needs 0x65000 + 0x1000 = 0x66000 bytes, so cutting the image at 0x65FFF is one
  // byte short.
  EXPECT_EQ(draw_bell_room(std::span(cartridge.image).first(0x65FFF), 13).error(),
            "truncated bell-room tileset");

  test::TempDir dir;
  const auto missing = dir / "no folder" / "x.png";
  // Writing into a folder that does not exist must fail, with the error led by the displayed path.
  const auto written = write_gray_png(missing, 256, 144, *picture);
  ASSERT_FALSE(written);
  EXPECT_TRUE(written.error().starts_with(display_path(missing) + ": ")) << written.error();
}

}  // namespace
}  // namespace orv2::extract
