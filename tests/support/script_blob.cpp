/*
 * Builds a scene script table's byte image. entry writes a little-endian address into the two-byte
 * slot for a script number, script copies code to address - kFirst and then adds its entry, and
 * table parses the bytes and attaches the transfers.
 */
#include "tests/support/script_blob.hpp"

#include <cstdlib>
#include <utility>

namespace orv2::test {

ScriptBlob::ScriptBlob() : bytes_(scene::SceneScriptTable::kBytes, 0) {}

ScriptBlob& ScriptBlob::script(std::uint8_t number, std::uint16_t address,
                               const std::vector<std::uint8_t>& code) {
  for (std::size_t i = 0; i < code.size(); ++i) {
    const std::size_t at = address - kFirst + i;
    // Bytes that fall past the image are dropped; an address below kFirst wraps to a huge offset
    // and is dropped too.
    if (at < bytes_.size()) bytes_[at] = code[i];
  }
  return entry(number, address);
}

ScriptBlob& ScriptBlob::entry(std::uint8_t number, std::uint16_t address) {
  // number * 2 + 1 must stay inside the image.
  const std::size_t at = std::size_t{number} * 2;
  // Low byte first, so 0x4123 is stored as 23 41.
  bytes_[at] = static_cast<std::uint8_t>(address & 0xFF);
  bytes_[at + 1] = static_cast<std::uint8_t>(address >> 8);
  return *this;
}

scene::SceneScriptTable ScriptBlob::table(scene::SceneTransferAssets transfers) const {
  auto table = scene::SceneScriptTable::from_bytes(bytes_);
  if (!table) std::abort();  // always 192 bytes
  table->set_transfers(std::move(transfers));
  return *std::move(table);
}

scene::SceneTransferAssets transfer_sources(std::vector<scene::SceneTransferBlock> blocks) {
  return {std::string(scene::kSceneTransfersSchema), std::move(blocks)};
}

}  // namespace orv2::test
