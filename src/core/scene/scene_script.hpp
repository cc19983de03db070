#pragma once

// The interpreter of the scene scripts that some screens of a level run when the camera enters
// them: they move the camera and the player, lock the camera, ask for a tileset swap and copy
// cartridge tiles into tile memory. One opcode runs per frame at most.

#include <cstdint>
#include <vector>

#include "core/scene/scene_script_table.hpp"
#include "core/video/vram_transfer.hpp"

namespace orv2::camera {
class Camera;
}
namespace orv2::player {
struct PlayerSim;
}

namespace orv2::scene {

// The running tile transfer of a $Bx opcode.
using SceneTransfer = video::VramTransfer;

// What one step did.
enum class ScriptStatus : std::uint8_t {
  NoTable = 0,      // no script blob was loaded
  NoScript = 1,     // the camera's scene-script number is 0
  Running = 2,      // a script started, or transfer bursts or a refresh delay ran
  Applied = 3,      // the opcode took effect
  Ended = 4,        // 0xFF ended the script
  Recorded = 5,     // the opcode had no effect here and was recorded
  Invalid = 6,      // an invalid opcode stops the script
  OutsideBlob = 7,  // the script's address left the blob
};

struct ScriptStep {
  ScriptStatus status = ScriptStatus::NoTable;
  std::uint8_t opcode = 0;  // the opcode byte; meaningful for Applied to Invalid

  bool operator==(const ScriptStep&) const = default;
};

struct SceneScript {
  std::vector<std::uint8_t> unapplied;     // every opcode recorded or invalid, each value once
  std::vector<std::uint8_t> burst_output;  // this frame's transfer burst; empty when none
  std::uint16_t burst_destination = 0;     // console address of burst_output
  SceneTransfer transfer;                  // the tile transfer of the last $Bx
  std::uint8_t failed = 0;                 // 1 after the script's address left the blob
  std::uint8_t failed_script = 0;          // the script number at that moment
  std::uint16_t address = 0;               // console address of the next opcode
  std::uint8_t signal_pending = 0;         // the refresh delay of $4x is running
  std::uint8_t running = 0;                // a script was started and has not ended
  std::uint8_t burst_frames = 0;           // frames of bursts or refresh delay still to run

  bool operator==(const SceneScript&) const = default;

  // One frame of the script that the camera's scene-script number selects.
  ScriptStep step(player::PlayerSim& player, camera::Camera& camera, const SceneScriptTable& table);

  // Starts the transfer of the $Bx opcode at `address`: sets the burst frames of its kind
  // whatever follows, then looks up its source and runs the first burst. False when the
  // arguments leave the blob or no transfer block holds the source.
  bool start_transfer(std::uint8_t opcode, const SceneScriptTable& table);
  // One burst of a running transfer into burst_output; nothing when it is not running.
  void transfer_burst(const SceneTransferAssets& transfers);

 private:
  void record(std::uint8_t opcode);
  void reset_for_idle(camera::Camera& camera);
};

}  // namespace orv2::scene
