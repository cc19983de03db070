/*
 * Advances one scene script by at most one opcode per call of step. The frame after the camera
 * selects a script only looks up its start address. Each later frame either spends one frame of a
 * transfer or refresh delay, or decodes the opcode at address and applies it to the camera and
 * player. $Bx sends tile bytes from the table's transfer blocks out through burst_output, one
 * burst per frame, and $4x raises the camera's script signal after its delay. Both count down
 * burst_frames, and no opcode is read until it reaches zero.
 */
#include "core/scene/scene_script.hpp"

#include <algorithm>

#include "core/camera/camera.hpp"
#include "core/player/player_sim.hpp"
#include "core/scene/script_opcodes.hpp"

namespace orv2::scene {
namespace {

// $2x: the camera enters a boss room after its next transition while the player waits.
constexpr std::uint8_t kBossDoorRoom = 0x0F;
constexpr std::uint16_t kBossDoorCountdown = 352;
// $8x keeps its low nibble as the camera's hold once the next transition ends.
constexpr std::uint8_t kLockPending = 0xF0;

// Frames of the refresh delay after $4x, by the camera's transition direction.
std::uint8_t refresh_frames(std::uint8_t transition) {
  // A downward transition gives 4 frames; kTransitionNone or any other value gives 1.
  switch (transition) {
    case camera::kTransitionRight:
    case camera::kTransitionLeft:
    case camera::kTransitionUp:
      return 3;
    case camera::kTransitionDown:
      return 4;
    default:
      return 1;
  }
}

// Example: with_low_byte(0x0148, 0x20) is 0x0120.
std::uint16_t with_low_byte(std::uint16_t word, std::uint8_t low) {
  return static_cast<std::uint16_t>((word & 0xFF00) | low);
}

std::uint16_t with_high_byte(std::uint16_t word, std::uint8_t high) {
  return static_cast<std::uint16_t>((high << 8) | (word & 0x00FF));
}

}  // namespace

void SceneScript::record(std::uint8_t opcode) {
  // Only a value not yet listed is added, so an opcode met every frame appears once.
  if (std::find(unapplied.begin(), unapplied.end(), opcode) == unapplied.end()) unapplied.push_back(opcode);
}

// Leaves failed, failed_script and unapplied as they are; a raised signal ends up in previous
// before signal is cleared.
void SceneScript::reset_for_idle(camera::Camera& camera) {
  camera.script_signals.previous = camera.script_signals.signal;
  camera.script_signals.signal = 0;
  camera.script_signals.third = 0;
  burst_frames = 0;
  transfer.state = video::kTransferNone;
  address = 0;
  signal_pending = 0;
  running = 0;
}

ScriptStep SceneScript::step(player::PlayerSim& player, camera::Camera& camera,
                             const SceneScriptTable& table) {
  // Cleared first so that a frame without a burst never shows the last burst's bytes.
  burst_output.clear();
  if (!table.has_blob()) return {ScriptStatus::NoTable, 0};

  const std::uint8_t number = camera.pending_scene;
  if (number == 0) {
    reset_for_idle(camera);
    return {ScriptStatus::NoScript, 0};
  }

  const ScriptBlobView blob(table.blob());
  if (!running) {
    burst_frames = 0;
    signal_pending = 0;
    running = 1;
    transfer.state = video::kTransferNone;
    failed = 0;
    // An unresolved entry gives address 0, which lies outside the blob, so the next frame fails.
    address = blob.start_address(number).value_or(0);
    return {ScriptStatus::Running, 0};
  }

  if (burst_frames != 0) {
    transfer_burst(table.transfers());
    --burst_frames;
    if (burst_frames == 0 && signal_pending) {
      camera.script_signals.signal = 1;
      signal_pending = 0;
    }
    return {ScriptStatus::Running, 0};
  }

  const auto opcode_byte = blob.at(address);
  // address stays put, so every later frame fails the same way until pending_scene goes to 0.
  if (!opcode_byte) {
    failed = 1;
    failed_script = number;
    return {ScriptStatus::OutsideBlob, 0};
  }
  const std::uint8_t opcode = *opcode_byte;
  if (opcode == kScriptEnd) {
    address = static_cast<std::uint16_t>(address + 1);
    camera.script_signals.previous = camera.script_signals.signal;
    camera.pending_scene = 0;
    camera.script_signals.signal = 0;
    camera.script_signals.third = 0;
    running = 0;
    return {ScriptStatus::Ended, opcode};
  }

  const OpcodeInfo& info = opcode_info(opcode);
  // Not advancing the address holds the script on this opcode, so it reports Invalid each frame.
  if (info.effect == OpcodeEffect::Invalid) {
    record(opcode);
    return {ScriptStatus::Invalid, opcode};
  }

  // Arguments past the blob read as 0 instead of failing; only the transfer checks its own
  // argument bytes.
  const std::uint8_t arg1 = blob.at_or_zero(address + 1u);
  const std::uint8_t arg2 = blob.at_or_zero(address + 2u);
  ScriptStatus status = ScriptStatus::Applied;
  switch (info.effect) {
    case OpcodeEffect::BossDoor:
      camera.room = kBossDoorRoom;
      player.timer = kBossDoorCountdown;
      player.tile_anim_value = 0;
      break;
    case OpcodeEffect::MoveY:
      // A nonzero parameter adds the unsigned bytes with carry ($3F with 0xC0 takes 0x0148 to
      // 0x0208); parameter 0 replaces only the low bytes.
      if (opcode_parameter(opcode) != 0) {
        camera.y = static_cast<std::uint16_t>(camera.y + arg1);
        player.y = static_cast<std::uint16_t>(player.y + arg2);
      } else {
        camera.y = with_low_byte(camera.y, arg1);
        player.y = with_low_byte(player.y, arg2);
      }
      break;
    case OpcodeEffect::JumpScreen: {
      // arg1 0x21 gives column 1 and row 2, so camera x 0x0350 becomes 0x0150 and camera y 0x0148
      // becomes 0x0248.
      const auto column = static_cast<std::uint8_t>(arg1 & 0x0F);
      const auto row = static_cast<std::uint8_t>(arg1 >> 4);
      camera.x = with_high_byte(camera.x, column);
      player.x = with_high_byte(player.x, column);
      camera.y = with_high_byte(camera.y, row);
      player.y = with_high_byte(player.y, row);
      burst_frames = refresh_frames(camera.transition);
      signal_pending = 1;
      break;
    }
    case OpcodeEffect::TilesetSwap:
      player.tileset = opcode_parameter(opcode);
      break;
    case OpcodeEffect::CameraLock:
      camera.hold = static_cast<std::uint8_t>(opcode | kLockPending);
      break;
    case OpcodeEffect::TileTransfer:
      // Its burst frames were already set, so the script still waits them out with no output.
      if (!start_transfer(opcode, table)) {
        record(opcode);
        status = ScriptStatus::Recorded;
      }
      break;
    case OpcodeEffect::Recorded:
    case OpcodeEffect::Invalid:
      record(opcode);
      status = ScriptStatus::Recorded;
      break;
  }
  // Recorded opcodes also skip their arguments, for example seven for $0x.
  address = static_cast<std::uint16_t>(address + 1 + info.arguments);
  return {status, opcode};
}

bool SceneScript::start_transfer(std::uint8_t opcode, const SceneScriptTable& table) {
  const TransferKind kind = transfer_kind(opcode);
  // Set before any check, so a failed start still waits; clearing signal_pending keeps a transfer
  // from raising the $4x signal.
  burst_frames = kind.burst_frames;
  signal_pending = 0;

  const ScriptBlobView blob(table.blob());
  const auto bank = blob.at(address + 1u);
  const auto low = blob.at(address + 2u);
  const auto high = blob.at(address + 3u);
  if (!bank || !low || !high) return false;
  const auto source = static_cast<std::uint16_t>(*high << 8 | *low);
  if (!table.transfers().find_source(*bank, source, kind.length)) return false;

  transfer = SceneTransfer::begin(*bank, source, kind.destination, kind.length);
  // The first burst leaves in the opcode's own frame, so when the kind's frames match its bursts,
  // the last frame finds the transfer finished and outputs nothing.
  transfer_burst(table.transfers());
  return true;
}

void SceneScript::transfer_burst(const SceneTransferAssets& transfers) {
  burst_output.clear();
  if (!transfer.running()) return;
  const std::uint16_t size = transfer.burst_size();
  // The start found the whole range, so every part of it is there.
  if (const auto bytes = transfers.find_source(transfer.bank, transfer.source, size)) {
    burst_output.assign(bytes->begin(), bytes->end());
    burst_destination = transfer.destination;
  }
  transfer.advance(size);
}

}  // namespace orv2::scene
