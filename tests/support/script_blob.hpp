#pragma once

// Scene-script blobs built script by script: 192 bytes seen at console 0x4125..0x41E4, the
// start-address table at their front and each script's bytes where the test puts them.

#include <cstdint>
#include <vector>

#include "core/assets/asset_source.hpp"
#include "core/scene/scene_script_table.hpp"
#include "core/scene/scene_transfer.hpp"

namespace orv2::test {

class ScriptBlob {
 public:
  // The blob's first and last console addresses.
  static constexpr std::uint16_t kFirst = 0x4125;
  static constexpr std::uint16_t kLast = 0x41E4;

  // 192 zero bytes: every table entry is 0, so no script has a usable start.
  ScriptBlob();

  // Puts `code` at console address `address` (bytes past the blob's end are dropped) and points
  // table entry `number` at it.
  ScriptBlob& script(std::uint8_t number, std::uint16_t address, const std::vector<std::uint8_t>& code);
  // Points table entry `number` at `address`, inside the blob or not.
  ScriptBlob& entry(std::uint8_t number, std::uint16_t address);

  const assets::Bytes& bytes() const { return bytes_; }
  // The table of these bytes with `transfers` set.
  scene::SceneScriptTable table(scene::SceneTransferAssets transfers = {}) const;

 private:
  assets::Bytes bytes_;
};

// A checked transfer document holding `blocks`.
scene::SceneTransferAssets transfer_sources(std::vector<scene::SceneTransferBlock> blocks);

}  // namespace orv2::test
