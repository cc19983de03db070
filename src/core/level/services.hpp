#pragma once

// What the level frame calls of the session's scene machinery: the scene-script step, scene
// transfers, tileset swaps and the ending scene. Each sits behind a small interface so that the
// session supplies the real one and tests supply their own; a level without a service skips
// that call as if it had nothing to do.

#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <vector>

#include "core/level_docs/level_manifest.hpp"
#include "core/level_docs/object_tables.hpp"

namespace orv2::player {
struct PlayerSim;
}
namespace orv2::camera {
class Camera;
}

namespace orv2::level {

// A tile transfer a scene script asked for: bytes to write at a console tile address.
struct SceneTransfer {
  std::vector<std::uint8_t> bytes;
  std::uint16_t destination = 0;  // console address of the first byte

  bool operator==(const SceneTransfer&) const = default;
};

// A transfer that does not fit the loaded tile blocks.
struct SceneTransferError {
  std::uint16_t destination = 0;  // console address asked for
  std::size_t length = 0;         // bytes asked for

  bool operator==(const SceneTransferError&) const = default;
};

// The scene-script state held in the level context. The frame reads the freeze byte and takes
// the pending transfer; the rest belongs to the script machine.
struct SceneScriptState {
  std::uint8_t freeze = 0;                        // non-zero freezes the level
  std::optional<SceneTransfer> pending_transfer;  // taken by the level frame each frame
  std::vector<std::uint8_t> machine;              // the script machine's own bytes

  bool operator==(const SceneScriptState&) const = default;
};

// Status and opcode of one scene-script step. Status 3 with opcode high nibble 0x40 (split
// scroll) or 0x60 (tileset swap) makes the level frame act.
struct SceneScriptResult {
  std::uint8_t status = 0;
  std::uint8_t opcode = 0;
};
inline constexpr std::uint8_t kScriptStatusAct = 3;
inline constexpr std::uint8_t kOpcodeSplitScroll = 0x40;
inline constexpr std::uint8_t kOpcodeTilesetSwap = 0x60;

// Result bytes of one ending-scene step; bytes 6 and 7, when non-zero, become the player's
// sound requests 1 and 2.
using EndingStepResult = std::array<std::uint8_t, 8>;

// Result byte of a tileset swap that did nothing.
inline constexpr std::uint8_t kNoTilesetSwap = 2;

class SceneScriptService {
 public:
  virtual ~SceneScriptService() = default;
  virtual SceneScriptResult step(SceneScriptState& state, player::PlayerSim& player, camera::Camera& camera,
                                 std::span<const std::uint8_t> script_table) = 0;
};

class SceneTransferService {
 public:
  virtual ~SceneTransferService() = default;
  // background: the working background block (console 0x8800 addressing); object_tiles: the
  // object tile block (console 0x8000 addressing), or none.
  virtual std::expected<void, SceneTransferError> apply(
      const SceneTransfer& transfer, std::span<std::uint8_t> background,
      std::optional<std::span<std::uint8_t>> object_tiles) = 0;
};

class TilesetSwapService {
 public:
  virtual ~TilesetSwapService() = default;
  // Swap `index` of the service's tileset record: may change the manifest's metatile table and
  // the object tile block. Returns the result byte ORed into the level's arena flag
  // (kNoTilesetSwap when nothing was swapped).
  virtual std::uint8_t apply(std::uint8_t index, level_docs::LevelManifest& manifest,
                             std::span<std::uint8_t> object_tiles) = 0;
};

class EndingService {
 public:
  virtual ~EndingService() = default;
  // One frame of the ending scene that runs inside the level.
  virtual EndingStepResult step(std::vector<std::uint8_t>& ending_bytes,
                                const level_docs::ObjectTables& tables) = 0;
};

// The services a level calls; null members are skipped. Non-owning: the session keeps them
// alive while the level runs.
struct LevelServices {
  SceneScriptService* scene_script = nullptr;
  SceneTransferService* scene_transfer = nullptr;
  TilesetSwapService* tileset_swap = nullptr;
  EndingService* ending = nullptr;
};

}  // namespace orv2::level
