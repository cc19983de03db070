/*
 * Builds the castle asset files. One 384-tile buffer holds the castle's background tiles and the
 * sprite tiles of its figures, shards and banner, and a 32 x 24 tile map has gate cells that take
 * a given tile. The castle scripts start from castle_scripts_files, have the gate strip and the
 * congratulations tile map written over blobs already listed, then get the sprite-list table and
 * any bonus-room blob whose name isn't yet in the manifest appended. kit_castle_files writes the
 * manifest as JSON text and pairs each result with its asset-folder path.
 */
#include "tests/support/kit_castle.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/json/document.hpp"
#include "tests/support/bonus_room_fixture.hpp"
#include "tests/support/castle_fixture.hpp"
#include "tests/support/kit_art.hpp"
#include "tests/support/kit_front_end.hpp"
#include "tests/support/world_docs.hpp"

namespace orv2::test {
namespace {

constexpr std::size_t kColumns = 32;
constexpr std::size_t kRows = 24;
// 384 tiles of 16 bytes each: 6144 bytes.
constexpr std::size_t kCastleTiles = 384;

// Background tile numbers of the castle screen.
constexpr std::uint8_t kSky = 0x00;
constexpr std::uint8_t kBrick = 0x01;
constexpr std::uint8_t kBattlement = 0x02;
constexpr std::uint8_t kWindow = 0x03;
constexpr std::uint8_t kPortcullis = 0x04;
constexpr std::uint8_t kGateOpen = 0x05;
constexpr std::uint8_t kGround = 0x06;
constexpr std::uint8_t kEarth = 0x07;
constexpr std::uint8_t kCloud = 0x08;  // 2 x 1

// Sprite tile numbers.
constexpr std::uint8_t kFront = 0x00;      // 2 x 2, standing; 0x04 in mid-step
constexpr std::uint8_t kFrontStep = 0x04;
constexpr std::uint8_t kBack = 0x08;       // 2 x 2, seen from behind; 0x0C in mid-step
constexpr std::uint8_t kBackStep = 0x0C;
constexpr std::uint8_t kShard = 0x10;
constexpr std::uint8_t kSparkle = 0x11;
constexpr std::uint8_t kPlacedShard = 0x12;
constexpr std::uint8_t kBanner = 0x13;  // 2 x 1, and 0x15 the same lit

// The gate's cells: columns 8..11 of rows 10..14.
constexpr std::size_t kGateColumn = 8;
constexpr std::size_t kGateTop = 10;
constexpr std::size_t kGroundRow = 14;

assets::Bytes reveal_tiles() {
  assets::Bytes tiles(kCastleTiles * 16, 0);
  put_picture(tiles, background_slot(kBrick),
              {"22232222", "22232222", "22232222", "33333333", "32222222", "32222222", "32222222", "33333333"});
  put_picture(tiles, background_slot(kBattlement),
              {"33330000", "32230000", "32230000", "32233333", "32222222", "32222222", "32222222", "33333333"});
  put_picture(tiles, background_slot(kWindow),
              {"22333222", "23333322", "23333322", "33333333", "32333322", "32333322", "32222222", "33333333"});
  put_picture(tiles, background_slot(kPortcullis),
              {"31331331", "31331331", "11111111", "31331331", "31331331", "31331331", "11111111", "31331331"});
  put_picture(tiles, background_slot(kGateOpen),
              {"33333333", "33333333", "33333333", "33333333", "33333333", "33333333", "33333333", "33333333"});
  put_picture(tiles, background_slot(kGround),
              {"20200202", "22122212", "11111111", "11111111", "11121111", "11111111", "11111112", "11111111"});
  put_picture(tiles, background_slot(kEarth),
              {"22222222", "22232222", "22222222", "22222232", "23222222", "22222222", "22223222", "22222222"});
  put_picture(tiles, background_slot(kCloud),
              {"0000000000000000", "0000111100000000", "0011111111011000", "0111111111111110",
               "1111111111111111", "0111111111111110", "0000000000000000", "0000000000000000"});
  // The player in front of the gate, facing it (from behind) or the viewer.
  put_picture(tiles, kFront, figure_picture(false, false));
  put_picture(tiles, kFrontStep, figure_picture(false, true));
  put_picture(tiles, kBack, figure_picture(true, false));
  put_picture(tiles, kBackStep, figure_picture(true, true));
  put_picture(tiles, kShard,
              {"00033000", "00322300", "03211230", "32111123", "32111123", "03211230", "00322300", "00033000"});
  put_picture(tiles, kSparkle,
              {"00030000", "00030000", "00232000", "33323330", "00232000", "00030000", "00030000", "00000000"});
  put_picture(tiles, kPlacedShard,
              {"00033000", "00322300", "03222230", "32212223", "32221223", "03222230", "00322300", "00033000"});
  put_picture(tiles, kBanner,
              {"3333333333333333", "3222222222222223", "3233323332333223", "3232223232323223",
               "3232323232323223", "3233323332333223", "3222222222222223", "3333333333333333"});
  put_picture(tiles, kBanner + 2u,
              {"3333333333333333", "3111111111111113", "3133313331333113", "3131113131313113",
               "3131313131313113", "3133313331333113", "3111111111111113", "3333333333333333"});
  return tiles;
}

// The castle tile map; `gate` fills the gate's cells.
assets::Bytes reveal_tilemap(std::uint8_t gate) {
  // Every cell starts as sky. The later fills overwrite in order, so the battlement rows and the
  // windows replace bricks and the gate replaces whatever lies under it.
  assets::Bytes map(kColumns * kRows, kSky);
  const auto set = [&map](std::size_t column, std::size_t row, std::uint8_t tile) { map[row * kColumns + column] = tile; };
  set(1, 1, kCloud), set(2, 1, kCloud + 1), set(16, 2, kCloud), set(17, 2, kCloud + 1);
  for (std::size_t row = 3; row < kGroundRow; ++row) {
    // Two towers, in columns 4..5 and 14..15, run from row 3 down to row 13, just above the ground
    // row.
    for (const std::size_t column : {4u, 5u, 14u, 15u}) set(column, row, row == 3 ? kBattlement : kBrick);
  }
  for (const std::size_t column : {4u, 15u}) set(column, 6, kWindow);
  // The wall between the towers, columns 6..13, starts two rows lower, at row 5.
  for (std::size_t row = 5; row < kGroundRow; ++row) {
    for (std::size_t column = 6; column < 14; ++column) set(column, row, row == 5 ? kBattlement : kBrick);
  }
  set(7, 7, kWindow), set(12, 7, kWindow);
  for (std::size_t column = 0; column < kColumns; ++column) {
    set(column, kGroundRow, kGround);
    for (std::size_t row = kGroundRow + 1; row < kRows; ++row) set(column, row, kEarth);
  }
  // Drawn last, so the gate's 4 x 5 block replaces the wall's bricks in rows 10..13 and the ground
  // tile in row 14 under columns 8..11.
  for (std::size_t row = kGateTop; row <= kGroundRow; ++row) {
    for (std::size_t column = kGateColumn; column < kGateColumn + 4; ++column) set(column, row, gate);
  }
  return map;
}

// The gate's strip of ten 4-cell rows: five open rows over five barred ones, so that each
// opening step shows one more open row from the bottom.
assets::Bytes gate_windows() {
  // Bytes 0..19 are the open tile and bytes 20..39 the portcullis.
  assets::Bytes strip(40, kPortcullis);
  std::fill_n(strip.begin(), 20, kGateOpen);
  return strip;
}

TestSpriteLists castle_sprite_lists() {
  // A 16 x 16 figure standing on its origin, the origin at the middle of its feet.
  const auto figure = [](std::uint8_t first, bool mirrored) {
    // The tiles go top-left, top-right, bottom-left, bottom-right from `first`. When mirrored,
    // attribute 0x20 is set and each row's two tiles trade places, so the flipped halves land on
    // the correct sides.
    const std::uint8_t attr = mirrored ? 0x20 : 0x00;
    const std::uint8_t left = mirrored ? 1 : 0;
    const std::uint8_t right = mirrored ? 0 : 1;
    return std::vector<TestSprite>{{-24, -8, static_cast<std::uint8_t>(first + left), attr},
                                   {-24, 0, static_cast<std::uint8_t>(first + right), attr},
                                   {-16, -8, static_cast<std::uint8_t>(first + 2 + left), attr},
                                   {-16, 0, static_cast<std::uint8_t>(first + 2 + right), attr}};
  };
  const std::vector<TestSprite> shard{{0, 0, kShard, 0}};
  const std::vector<TestSprite> placed{{0, 0, kPlacedShard, 0}};
  // Lists 184..186 face the gate (standing, then mid-step either way) and 187..189 the viewer; 227
  // is the banner and 228 the lit banner.
  TestSpriteLists lists = {
      {184, figure(kBack, false)},  {185, figure(kBackStep, false)},  {186, figure(kBackStep, true)},
      {187, figure(kFront, false)}, {188, figure(kFrontStep, false)}, {189, figure(kFrontStep, true)},
      {196, placed},
      {197, {{-6, -6, kSparkle, 0}}},
      {198, {{6, 6, kSparkle, 0}}},
      {227, {{0, -8, kBanner, 0}, {0, 0, kBanner + 1, 0}}},
      {228, {{0, -8, kBanner + 2, 0}, {0, 0, kBanner + 3, 0}}},
  };
  // Lists 191..195 and 222..225 show the flying shard and 215..219 the placed one, each a single
  // tile at the origin.
  for (std::uint8_t list = 191; list <= 195; ++list) lists.push_back({list, shard});
  for (std::uint8_t list = 215; list <= 219; ++list) lists.push_back({list, placed});
  for (std::uint8_t list = 222; list <= 225; ++list) lists.push_back({list, shard});
  // The file select's lists share the castle's table.
  for (auto& entry : kit_file_select_sprite_lists()) lists.push_back(std::move(entry));
  // std::ranges::sort isn't stable, but the castle's numbers (184..198, 215..228) and the file
  // select's (0..17, 32..49, 201..214, 241) never meet. Each number therefore appears once, and
  // the order is fixed.
  std::ranges::sort(lists, {}, [](const auto& entry) { return entry.first; });
  return lists;
}

void append_blob(CastleScriptsFiles& files, const std::string& name, const assets::Bytes& bytes) {
  // The new blob starts where the bytes end so far, and total_len is updated after every append.
  const std::uint64_t offset = files.bytes.size();
  files.bytes.insert(files.bytes.end(), bytes.begin(), bytes.end());
  // Every appended blob gets the same addr, bank and kind; only len, name and offset differ.
  files.manifest["blobs"].push_back(
      {{"addr", "$5300"}, {"bank", 12}, {"kind", "fixed"}, {"len", bytes.size()}, {"name", name}, {"offset", offset}});
  files.manifest["total_len"] = files.bytes.size();
}

// Replaces the bytes of a blob already listed, at its length.
void replace_blob(CastleScriptsFiles& files, const std::string& name, const assets::Bytes& bytes) {
  // Every manifest entry with that name is written at its own offset. At most len bytes are
  // copied: longer data is cut, shorter data leaves the rest of the old blob in place, and a name
  // not listed changes nothing.
  for (const json::Value& meta : files.manifest["blobs"]) {
    if (meta["name"].get<std::string>() != name) continue;
    const auto offset = meta["offset"].get<std::size_t>();
    const auto len = meta["len"].get<std::size_t>();
    std::copy_n(bytes.begin(), std::min(len, bytes.size()), files.bytes.begin() + static_cast<std::ptrdiff_t>(offset));
  }
}

// The castle scripts of world_docs with the castle's gate strip and congratulations screen, the
// castle's and the file select's sprite lists, then the bonus rooms' scripts, tables and sprite
// lists (those not named already), so the coin and bell rooms run.
CastleScriptsFiles castle_scripts() {
  CastleScriptsFiles files = castle_scripts_files();
  // Both replacements run before any append. The barred map of kit_castle_files and the open
  // congratulations map differ only in the gate's 20 cells.
  replace_blob(files, "castle_row_windows", gate_windows());
  replace_blob(files, "castle_congrats_tilemap", reveal_tilemap(kGateOpen));
  append_blob(files, "sprite_metasprites", bank_sprite_table(castle_sprite_lists()));
  for (const NamedBlob& blob : bonus_room_blobs()) {
    bool named = false;
    // The check also sees blobs appended earlier in this loop, so when two bonus-room blobs share
    // a name, only the first is added.
    for (const json::Value& meta : files.manifest["blobs"]) named |= meta["name"].get<std::string>() == blob.name;
    if (!named) append_blob(files, blob.name, blob.bytes);
  }
  return files;
}

}  // namespace

std::map<std::string, assets::Bytes, std::less<>> kit_castle_files() {
  std::map<std::string, assets::Bytes, std::less<>> f;
  const CastleScriptsFiles castle = castle_scripts();
  f["map/castle_scripts.bin"] = castle.bytes;
  const std::string manifest = json::write_document(castle.manifest);
  f["map/castle_scripts.json"] = assets::Bytes(manifest.begin(), manifest.end());
  f["map/castle_reveal_tiles.bin"] = reveal_tiles();
  // Built with the gate barred, unlike the congratulations map inside the scripts.
  f["map/castle_reveal_tilemap.bin"] = reveal_tilemap(kPortcullis);
  return f;
}

}  // namespace orv2::test
