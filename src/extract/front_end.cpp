/*
 * Builds the title and file-select screen assets and the attract-demo tapes from fixed ROM ranges,
 * then writes them as five raw files under "frontend". Each range goes through checked_range,
 * which turns an out-of-bounds read into a labelled error instead of a slice.
 * build_front_end_assets does all reading and assembly in memory. extract_front_end calls it first
 * and only then creates the folder and writes, so a range failure leaves nothing on disk.
 */
#include "extract/front_end.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include <fmt/format.h>

#include "extract/cartridge_map.hpp"
#include "extract/output_files.hpp"
#include "extract/rom_reads.hpp"

namespace orv2::extract {
namespace {

// 2048 bytes: the player's graphics fill the first 0x800 bytes of the file-select block, and the
// first piece below starts right after them.
constexpr std::size_t kPlayerGfxBytes = 0x800;

struct ImageRange {
  std::uint32_t offset;  // image offset
  std::uint32_t length;  // bytes
};

// Each offset is the bank times 0x4000 plus the address minus 0x4000: 0x14000 + 0x1E5 = 0x141E5.
constexpr ImageRange kTitleGfx{0x141E5, 0x1800};          // bank 0x05, 0x41E5
constexpr ImageRange kTitleTilemap{0x159E5, 0x400};       // bank 0x05, 0x59E5
constexpr ImageRange kFileSelectTilemap{0x30A52, 0x400};  // bank 0x0C, 0x4A52
constexpr ImageRange kDemoTapes{0x17C00, 0x400};          // bank 0x05, 0x7C00

// The file-select tile data after the player's graphics. Columns: source, position in the block.
struct FileSelectPiece {
  ImageRange source;
  std::uint32_t at;
};
// The pieces tile the block with no gaps: 0x800+0x300 = 0xB00, 0xB00+0x380 = 0xE80, 0xE80+0x380 =
// 0x1200, and 0x1200+0x600 = 0x1800, the 6144 bytes the file-select file is expected to hold.
constexpr std::array<FileSelectPiece, 4> kFileSelectPieces{{
    {{0x6F000, 0x300}, 0x0800},  // bank 0x1B, 0x7000 -> 0x8800
    {{0x32ACA, 0x380}, 0x0B00},  // bank 0x0C, 0x6ACA -> 0x8B00
    {{0x1EA00, 0x380}, 0x0E80},  // bank 0x07, 0x6A00 -> 0x8E80
    {{0x1DE00, 0x600}, 0x1200},  // bank 0x07, 0x5E00 -> 0x9200
}};

std::expected<std::span<const std::uint8_t>, ImportError> checked_range(std::span<const std::uint8_t> image,
                                                                        ImageRange range,
                                                                        std::string_view label) {
  // The end is summed in 64 bits so offset + length cannot wrap around; it is exclusive, so a
  // short image reports kTitleGfx as $141E5..$159E5.
  const std::uint64_t end = std::uint64_t{range.offset} + range.length;
  if (end > image.size()) {
    return std::unexpected(fmt::format("{}: truncated at ROM ${:05X}..${:05X}", label, range.offset, end));
  }
  return image.subspan(range.offset, range.length);
}

}  // namespace

std::expected<front_end::FrontEndAssets, ImportError> build_front_end_assets(
    std::span<const std::uint8_t> image, std::span<const std::uint8_t> player_gfx) {
  using front_end::FrontEndAssets;
  // The size check comes before any ROM read, so a wrong-sized player block is reported even when
  // the image is also short.
  if (player_gfx.size() != kPlayerGfxBytes) {
    return std::unexpected(
        fmt::format("gfx/vello.2bpp is {} bytes, expected {}", player_gfx.size(), kPlayerGfxBytes));
  }
  const auto title_vram = checked_range(image, kTitleGfx, "title gfx");
  if (!title_vram) return std::unexpected(title_vram.error());
  const auto title_tilemap = checked_range(image, kTitleTilemap, "title tilemap");
  if (!title_tilemap) return std::unexpected(title_tilemap.error());

  // Zero-filled first, then overwritten in place by the player's graphics at 0 and by each piece
  // at its `at` offset.
  assets::Bytes file_select_vram(FrontEndAssets::kVramBytes, 0);
  std::ranges::copy(player_gfx, file_select_vram.begin());
  for (const FileSelectPiece& piece : kFileSelectPieces) {
    const auto bytes = checked_range(image, piece.source, "file-select gfx");
    if (!bytes) return std::unexpected(bytes.error());
    std::ranges::copy(*bytes, file_select_vram.begin() + piece.at);
  }
  const auto file_select_tilemap = checked_range(image, kFileSelectTilemap, "file-select tilemap");
  if (!file_select_tilemap) return std::unexpected(file_select_tilemap.error());
  const auto demo_tapes = checked_range(image, kDemoTapes, "demo tapes");
  if (!demo_tapes) return std::unexpected(demo_tapes.error());

  // The four checked slices become owned blocks and the assembled block is moved in; create's
  // result is returned directly.
  return FrontEndAssets::create(owned_bytes(*title_vram), owned_bytes(*title_tilemap),
                                std::move(file_select_vram), owned_bytes(*file_select_tilemap),
                                owned_bytes(*demo_tapes));
}

std::expected<void, ImportError> extract_front_end(const ImportContext& context) {
  // kPlayerGfx is where the player's block lies (0x18000 in the test); it is bounds-checked here
  // because subspan itself does no bounds check.
  if (context.image.size() < kPlayerGfx + kPlayerGfxBytes)
    return std::unexpected("GFX_Vello is outside the ROM");
  const auto assets =
      build_front_end_assets(context.image, context.image.subspan(kPlayerGfx, kPlayerGfxBytes));
  if (!assets) return std::unexpected(assets.error());

  const auto folder = context.output / "frontend";
  // The folder is made only after every block is built; a write failure stops the loop and leaves
  // the files already written.
  if (auto made = create_folder_bare(folder); !made) return made;
  const std::array<std::pair<const char*, std::span<const std::uint8_t>>, 5> files{{
      {"title_vram.bin", assets->title_vram()},
      {"title_tilemap.bin", assets->title_tilemap()},
      {"file_select_vram.bin", assets->file_select_vram()},
      {"file_select_tilemap.bin", assets->file_select_tilemap()},
      {"demo_tapes.bin", assets->demo_tapes()},
  }};
  for (const auto& [name, bytes] : files) {
    if (auto written = write_file_bare(folder / name, bytes); !written) return written;
  }
  return {};
}

}  // namespace orv2::extract
