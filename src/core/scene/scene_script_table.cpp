/*
 * Builds a table only from exactly kBytes bytes, copying them; the transfer blocks stay empty
 * until set_transfers.
 */
#include "core/scene/scene_script_table.hpp"

namespace orv2::scene {

std::optional<SceneScriptTable> SceneScriptTable::from_bytes(std::span<const std::uint8_t> bytes) {
  if (bytes.size() != kBytes) return std::nullopt;
  SceneScriptTable table;
  table.blob_ = assets::Bytes(bytes.begin(), bytes.end());
  return table;
}

}  // namespace orv2::scene
