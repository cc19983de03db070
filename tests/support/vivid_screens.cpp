/*
 * Builds the synthetic image's presentation once per process and makes small colour inputs. These
 * are palette RAM whose 32 colours all differ, and an asset store whose castle scripts gain a
 * congratulation tile blob.
 */
#include "tests/support/vivid_screens.hpp"

#include <cstdlib>
#include <string>

#include <fmt/format.h>

#include "tests/support/vivid_image.hpp"

namespace orv2::test {

const vivid::Presentation& vivid_presentation() {
  // The function-local static builds on the first call and is shared after that; a failed build
  // aborts the process.
  static const std::shared_ptr<const vivid::Presentation> made = [] {
    auto built = vivid::Presentation::build(vivid_bundle().bundle, vivid_bundle().image.sha256);
    if (!built) std::abort();
    return *built;
  }();
  return *made;
}

vivid::Presentation vivid_presentation_copy() { return vivid_presentation(); }

vivid::Bytes distinct_palette_ram(std::uint8_t seed) {
  vivid::Bytes ram(64);
  for (std::size_t i = 0; i < 32; ++i) {
    // Red counts the entry, green the seed, blue the palette.
    const auto word = static_cast<std::uint16_t>((i & 31) | (seed & 31) << 5 | ((i / 4) & 31) << 10);
    // Words are stored low byte first: entry 5 with seed 2 is 5 | 2 << 5 | 1 << 10 = 0x0445,
    // giving bytes 0x45, 0x04.
    ram[2 * i] = static_cast<std::uint8_t>(word);
    ram[2 * i + 1] = static_cast<std::uint8_t>(word >> 8);
  }
  return ram;
}

asset_store::AssetStore with_congrats_tiles(asset_store::AssetStore store) {
  const castle::CastleScripts& scripts = store.castle_scripts;
  assets::Bytes bytes(scripts.bytes().begin(), scripts.bytes().end());
  std::string blobs;
  for (const castle::ScriptBlobMeta& b : scripts.manifest().blobs) {
    blobs += fmt::format(R"({{"name":"{}","bank":{},"addr":"{}","offset":{},"len":{},"kind":"{}"}},)", b.name, b.bank,
                         b.addr, b.offset, b.len, b.kind);
  }
  // The new blob starts where the existing bytes end. This last entry also closes off the comma
  // written after each existing blob.
  blobs += fmt::format(R"({{"name":"castle_congrats_tiles","bank":5,"addr":"$41E5","offset":{},"len":4096,"kind":"fixed"}})",
                       bytes.size());
  // The added bytes follow i * 7 + 3 modulo 256.
  for (std::size_t i = 0; i < 4096; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 7 + 3));
  const std::string manifest = fmt::format(R"({{"blobs":[{}],"total_len":{}}})", blobs, bytes.size());
  auto loaded = castle::CastleScripts::load(std::move(bytes), manifest);
  if (!loaded) std::abort();
  store.castle_scripts = std::move(*loaded);
  return store;
}

}  // namespace orv2::test
