/*
 * Writes the cartridge header bytes and the ending's credits text and scene document.
 * build_ending_file checks the fixed tile and tile-map ranges, then hands them and three transfer
 * sources to ending::AssetFile in a chain of steps, each of which can fail. credits_text finds the
 * credits by scanning for their end byte. The image is checked before folders are created, except
 * that extract_ending checks the credits after making "ending".
 */
#include "extract/header_and_ending.hpp"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "core/ending/ending_assets.hpp"
#include "extract/cartridge_map.hpp"
#include "extract/documents.hpp"
#include "extract/output_files.hpp"
#include "extract/rom_reads.hpp"

namespace orv2::extract {
namespace {

// kCartridgeHeader is 0x0134, so 24 header bytes are written.
constexpr std::size_t kHeaderEnd = kCartridgeHeader + 24;  // 0x014C

// Where the ending's graphics lie.
constexpr std::uint32_t kEndingTiles = 0x45800;         // 6144 bytes
constexpr std::uint32_t kEndingTilemap = 0x6948E;       // 1024 bytes
constexpr std::uint32_t kTransferTiles = 0x68656;       // bank 0x1A, 0x4656: 2048 bytes
constexpr std::uint32_t kTransferTilemap = 0x69096;     // bank 0x1A, 0x5096: 1024 bytes
constexpr std::uint32_t kTransferBackground = 0x42000;  // bank 0x10, 0x6000: 4096 bytes

std::expected<std::vector<std::uint8_t>, ImportError> transfer_source(std::span<const std::uint8_t> image,
                                                                      std::uint32_t offset,
                                                                      std::size_t length) {
  // Testing the offset first keeps image.size() - offset from wrapping below zero; the message
  // names only the start of the range.
  if (offset > image.size() || length > image.size() - offset) {
    return std::unexpected(fmt::format("ending transfer source truncated at ROM ${:05X}", offset));
  }
  return owned_bytes(image.subspan(offset, length));
}

std::expected<ending::AssetFile, ImportError> build_ending_file(std::span<const std::uint8_t> image) {
  using ending::AssetFile;
  // The error texts spell out inclusive ends: 0x45800 + 6144 - 1 = 0x46FFF and 0x6948E + 1024 - 1
  // = 0x6988D.
  if (image.size() < kEndingTiles + AssetFile::kTileBytes) {
    return std::unexpected("ending tiles truncated at ROM $45800..$46FFF");
  }
  if (image.size() < kEndingTilemap + AssetFile::kTilemapBytes) {
    return std::unexpected("ending tilemap truncated at ROM $6948E..$6988D");
  }
  auto file = AssetFile::new_ending(owned_bytes(image.subspan(kEndingTiles, AssetFile::kTileBytes)),
                                    owned_bytes(image.subspan(kEndingTilemap, AssetFile::kTilemapBytes)));
  if (!file) return std::unexpected(file.error());
  // The transfer sources all end by 0x69496, below the tile map's end of 0x6988E, so an image long
  // enough for the tile map passes these reads.
  auto tiles = transfer_source(image, kTransferTiles, AssetFile::kTransferTileBytes);
  if (!tiles) return std::unexpected(tiles.error());
  auto tilemap = transfer_source(image, kTransferTilemap, AssetFile::kTransferTilemapBytes);
  if (!tilemap) return std::unexpected(tilemap.error());
  auto background = transfer_source(image, kTransferBackground, AssetFile::kTransferBackgroundBytes);
  if (!background) return std::unexpected(background.error());
  // The tile and tile-map transfer sources go in first, then the background; each call is made on
  // the moved file, and its error is passed on unchanged.
  auto with_sources = std::move(*file).with_transfer_sources(std::move(*tiles), std::move(*tilemap));
  if (!with_sources) return std::unexpected(with_sources.error());
  auto complete = std::move(*with_sources).with_background_transfer(std::move(*background));
  if (!complete) return std::unexpected(complete.error());
  return std::move(*complete);
}

// The credits text: from 0x696CE up to and including its first 0xFE.
std::expected<std::span<const std::uint8_t>, ImportError> credits_text(std::span<const std::uint8_t> image) {
  // At least one byte must lie at or after kCreditsText for the scan to start.
  if (image.size() <= kCreditsText) return std::unexpected("credits text truncated");
  const auto rest = image.subspan(kCreditsText);
  const auto end = std::ranges::find(rest, kCreditsEnd);
  if (end == rest.end()) return std::unexpected("credits text has no $FE terminator");
  // The count includes the end byte: a 0xFE right at kCreditsText gives a 1-byte text.
  return rest.first(static_cast<std::size_t>(end - rest.begin()) + 1);
}

}  // namespace

std::expected<void, ImportError> extract_cartridge_header(const ImportContext& context) {
  // Checked before the folder is made, so a short image leaves no output folder.
  if (context.image.size() < kHeaderEnd) {
    return std::unexpected("cartridge header truncated at ROM $0134..$014B");
  }
  if (auto made = create_folder_bare(context.output); !made) return made;
  return write_file_bare(context.output / "cartridge_header.bin",
                         context.image.subspan(kCartridgeHeader, kHeaderEnd - kCartridgeHeader));
}

std::expected<void, ImportError> extract_ending(const ImportContext& context) {
  // The scene is built, and all its ROM range checks are done, before anything is created on disk.
  const auto file = build_ending_file(context.image);
  if (!file) return std::unexpected(file.error());
  if (auto made = create_folder_bare(context.output / "ending"); !made) return made;
  // The credits are scanned after "ending" is made, so a missing 0xFE leaves that folder with
  // nothing written in it.
  const auto credits = credits_text(context.image);
  if (!credits) return std::unexpected(credits.error());
  if (auto written = write_file_bare(context.output / "ending" / "credits.bin", *credits); !written) {
    return written;
  }
  // This step's only progress line; it follows a successful credits write.
  context.lines(fmt::format("wrote ending/credits.bin: {} bytes", credits->size()));
  // The scene takes its end rule from kEndingSceneDocument, a line feed.
  const auto text = pretty_json_text(ending::write_json(*file), kEndingSceneDocument.end);
  if (!text) return std::unexpected(text.error());
  return write_file_bare(context.output / "ending" / "scene.json", text_bytes(*text));
}

}  // namespace orv2::extract
