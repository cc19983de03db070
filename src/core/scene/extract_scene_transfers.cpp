/*
 * Copies out of the ROM image each distinct block that a tile-transfer opcode in the script blob
 * names. For each of the 32 table entries that has a start address, it steps through the script
 * until the end opcode, an invalid opcode or a byte the blob cannot supply. It reads the bank and
 * the 16-bit address, requires the range to lie in the 0x4000..0x7FFF window, and maps it into the
 * image. Any truncated or out-of-range transfer fails the whole extraction.
 */
#include "core/scene/extract_scene_transfers.hpp"

#include <algorithm>
#include <vector>

#include "core/scene/script_opcodes.hpp"

namespace orv2::scene {
namespace {

// The start-address table has room for this many scripts.
constexpr std::uint8_t kTableEntries = 32;
constexpr std::uint32_t kBankBytes = 0x4000;
constexpr std::uint32_t kBankWindowStart = 0x4000;
constexpr std::uint32_t kBankWindowEnd = 0x8000;

bool same_source(const SceneTransferBlock& a, const SceneTransferBlock& b) {
  return a.bank == b.bank && a.address == b.address && a.bytes == b.bytes;
}

}  // namespace

std::expected<SceneTransferAssets, std::string> extract_scene_transfers(
    std::span<const std::uint8_t> image, std::span<const std::uint8_t> script_blob) {
  SceneTransferAssets assets;
  assets.schema = kSceneTransfersSchema;
  const ScriptBlobView blob(script_blob);
  for (std::uint8_t entry = 0; entry < kTableEntries; ++entry) {
    const auto start = blob.start_address(entry);
    // Entries without a start address are skipped rather than ending the scan.
    if (!start) continue;
    std::uint32_t address = *start;
    while (const auto opcode = blob.at(address)) {
      if (*opcode == kScriptEnd) break;
      const OpcodeInfo& info = opcode_info(*opcode);
      if (info.effect == OpcodeEffect::Invalid) break;
      if (info.effect == OpcodeEffect::TileTransfer) {
        const auto bank = blob.at(address + 1);
        const auto low = blob.at(address + 2);
        const auto high = blob.at(address + 3);
        if (!bank || !low || !high) return std::unexpected("truncated tile transfer");
        // The address is little-endian: the low byte is at +2 and the high byte at +3. For
        // example, low 0x00 and high 0x52 give 0x5200.
        const std::uint32_t source = std::uint32_t{*high} << 8 | *low;
        const std::uint32_t length = transfer_kind(*opcode).length;
        // The whole transfer must fit in the window. For example, source 0x7F00 with length 0x200
        // ends at 0x8100, past 0x8000, and is refused.
        if (source < kBankWindowStart || source + length > kBankWindowEnd) {
          return std::unexpected("scene transfer source crosses its ROM bank");
        }
        // Bank 3 at source 0x5200 maps to 3·0x4000 + 0x1200 = 0xD200 in the image.
        const std::size_t offset = std::size_t{*bank} * kBankBytes + (source & 0x3FFF);
        if (offset + length > image.size()) return std::unexpected("scene transfer ROM source missing");
        SceneTransferBlock block{
            *bank, static_cast<std::uint16_t>(source),
            std::vector<std::uint8_t>(image.begin() + offset, image.begin() + offset + length)};
        // A block equal in bank, address and bytes to an earlier one is kept only once, in order
        // of first use.
        const bool known = std::any_of(assets.blocks.begin(), assets.blocks.end(),
                                       [&](const SceneTransferBlock& b) { return same_source(b, block); });
        if (!known) assets.blocks.push_back(std::move(block));
      }
      // The address moves past the opcode byte and its argument count, whatever the opcode's
      // effect.
      address += 1u + info.arguments;
    }
  }
  return assets;
}

}  // namespace orv2::scene
