/*
 * Drives the file-select screen one frame per step call: step dispatches on state to the drop-in,
 * standing, walking, block-hit, entering and popping-out handlers, then hands the frame's pulse
 * and noise requests to the outcome and clears them. All state round-trips through a fixed byte
 * layout. Hitting the block toggles erase mode, entering a slot erases it or returns its record,
 * and a walk past the block can switch the character.
 */
#include "core/front_end/file_select.hpp"

#include "core/joypad/joypad_byte.hpp"

namespace orv2::front_end {
namespace {


// Poses: sprite lists of the figure.
constexpr std::uint8_t kPoseFacingRight = 0;
constexpr std::uint8_t kPoseFacingLeft = 4;
constexpr std::uint8_t kPoseBlockHit = 9;
constexpr std::uint8_t kPoseFalling = 10;
constexpr std::uint8_t kPoseDropping = 16;
// The figure's poses while popping out, by (t / 8) & 3.
constexpr std::array<std::uint8_t, 4> kPopOutPoses{16, 0, 17, 4};

// Floor line and the x positions where the figure can stand.
constexpr std::uint8_t kFloorY = 124;
constexpr std::uint8_t kBlockX = 136;
constexpr std::uint8_t kRightEndX = 199;  // the last x from which the switch walk starts
constexpr std::uint8_t kLeftmostX = 47;   // walking left needs x above this
constexpr std::uint8_t kSlotsEndX = 128;  // slot entrances lie left of this

constexpr std::uint8_t kWalkFrames = 32;
constexpr std::uint8_t kSwitchWalkFrames = 64;
constexpr std::uint8_t kBlockHitFrames = 55;
constexpr std::uint8_t kEnterFrames = 64;
constexpr std::uint8_t kPopOutFrames = 128;
constexpr std::uint8_t kPopOutStartY = 144;
constexpr std::uint8_t kWalkPhases = 12;

// Sound effects.
constexpr std::uint8_t kPulseBlockHit = 1;
constexpr std::uint8_t kPulseEnter = 5;
constexpr std::uint8_t kPulseEraseToggle = 8;
constexpr std::uint8_t kPulseSwitch = 14;
constexpr std::uint8_t kNoiseErase = 5;
constexpr std::uint8_t kNoiseEraseTick = 4;

}  // namespace

FileSelect FileSelect::create(save::SaveImage& image) {
  return from_bytes(save::file_select_new(image));
}

FileSelect FileSelect::from_bytes(std::span<const std::uint8_t, save::kFileSelectStateBytes> b) {
  FileSelect s;
  // Bytes 0..3 hold the frame counter, low byte first, and bytes 4..24 one field each; to_bytes
  // writes the same order, so both must change together.
  s.frame_counter = std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
                    std::uint32_t{b[3]} << 24;
  s.state = b[4];
  s.timer = b[5];
  s.x = b[6];
  s.y = b[7];
  s.pose = b[8];
  s.hop_y = b[9];
  s.puff_y = b[10];
  s.puff_list = b[11];
  s.walk_phase = b[12];
  s.facing = b[13];
  s.slot = b[14];
  s.pulse_request = b[15];
  s.noise_request = b[16];
  s.music_request = b[17];
  s.switch_walk = b[18];
  s.behind = b[19];
  s.block = b[20];
  s.puff = b[21];
  s.erase_mode = b[22];
  s.easy_mode = b[23];
  s.switch_enabled = b[24];
  return s;
}

std::array<std::uint8_t, save::kFileSelectStateBytes> FileSelect::to_bytes() const {
  return {static_cast<std::uint8_t>(frame_counter),
          static_cast<std::uint8_t>(frame_counter >> 8),
          static_cast<std::uint8_t>(frame_counter >> 16),
          static_cast<std::uint8_t>(frame_counter >> 24),
          state,
          timer,
          x,
          y,
          pose,
          hop_y,
          puff_y,
          puff_list,
          walk_phase,
          facing,
          slot,
          pulse_request,
          noise_request,
          music_request,
          switch_walk,
          behind,
          block,
          puff,
          erase_mode,
          easy_mode,
          switch_enabled};
}

std::uint8_t FileSelect::facing_pose() const {
  return facing == kFacingRight ? kPoseFacingRight : kPoseFacingLeft;
}

void FileSelect::send_back_from_right_end() {
  // The walk back covers the distance to the block at one pixel a frame: from x 200 the timer is
  // 64, ending on x 136. At or left of the block the figure just stands.
  timer = x >= kBlockX ? static_cast<std::uint8_t>(x - kBlockX) : 0;
  state = x > kBlockX ? kFileSelectWalkingLeft : kFileSelectStanding;
  switch_walk = x > kBlockX ? kSwitchReturning : kSwitchIdle;
}

void FileSelect::set_switch_enabled(bool enabled) {
  switch_enabled = enabled ? 1 : 0;
  // Idle (2) and the walk back (odd values) need nothing.
  if (enabled || switch_walk == kSwitchIdle || (switch_walk & 1) != 0) return;
  send_back_from_right_end();
}

void FileSelect::walk(std::int8_t direction) {
  facing = direction > 0 ? kFacingRight : kFacingLeft;
  // The phase runs 0..11, so walk_phase / 4 gives poses 1..3 walking right and 5..7 walking left.
  walk_phase = static_cast<std::uint8_t>(walk_phase + 1);
  if (walk_phase == kWalkPhases) walk_phase = 0;
  pose = static_cast<std::uint8_t>(walk_phase / 4 + (direction > 0 ? 1 : 5));
  x = static_cast<std::uint8_t>(x + direction);
  // The timer holds the pixels left; at zero the figure stands, and a finished leftward walk back
  // sets the switch walk idle.
  timer = static_cast<std::uint8_t>(timer - 1);
  if (timer != 0) return;
  state = kFileSelectStanding;
  if (direction < 0 && switch_walk == kSwitchReturning) switch_walk = kSwitchIdle;
}

// The standing rules, first match wins. Returns false when the frame skips the erase-mode tick.
bool FileSelect::step_standing(std::uint8_t held, std::uint8_t pressed, FileSelectOutcome& outcome) {
  const std::uint8_t walk_pose = static_cast<std::uint8_t>((walk_phase / 4) & 3);
  // A due switch is served before any input, on the first standing frame after the 64-pixel walk
  // right ends.
  if (switch_walk == kSwitchDue) {
    send_back_from_right_end();
    pose = facing_pose();
    pulse_request = kPulseSwitch;
    outcome.kind = FileSelectKind::CharacterSwitched;
    return true;
  }
  // Select must be the only button newly pressed; in erase mode it changes nothing but still ends
  // the frame's rules.
  if (pressed == joypad::kPadSelect) {
    if (erase_mode == 0) {
      easy_mode ^= 1;
      pose = facing_pose();
    }
    return true;
  }
  const std::uint8_t sideways = held & (joypad::kPadRight | joypad::kPadLeft);
  // Right alone walks 32 pixels left of the block, or 64 pixels from the block up to x 199 with
  // the switch enabled, marking the switch due; holding both directions matches neither side.
  if (sideways == joypad::kPadRight) {
    if (x < kBlockX) {
      state = kFileSelectWalkingRight;
      timer = kWalkFrames;
      pose = static_cast<std::uint8_t>(walk_pose + 1);
      return true;
    }
    if (x <= kRightEndX && switch_enabled != 0) {
      state = kFileSelectWalkingRight;
      timer = kSwitchWalkFrames;
      pose = static_cast<std::uint8_t>(walk_pose + 1);
      switch_walk = kSwitchDue;
      return true;
    }
  }
  if (sideways == joypad::kPadLeft && x > kLeftmostX) {
    state = kFileSelectWalkingLeft;
    timer = kWalkFrames;
    pose = static_cast<std::uint8_t>(walk_pose + 5);
    return true;
  }
  if (pressed == joypad::kPadA) {
    if (x == kBlockX) {
      state = kFileSelectBlockHit;
      timer = kBlockHitFrames;
      pulse_request = kPulseBlockHit;
      return false;
    }
    pose = facing_pose();
    return true;
  }
  if (pressed == joypad::kPadDown || pressed == joypad::kPadStart) {
    if (x < kSlotsEndX) {
      state = kFileSelectEntering;
      timer = kEnterFrames;
      pulse_request = kPulseEnter;
    } else {
      pose = facing_pose();
    }
    return true;
  }
  pose = facing_pose();
  return true;
}

// The jump into the block. Returns false on the frames that skip the erase-mode tick.
bool FileSelect::step_block_hit() {
  pose = kPoseBlockHit;
  timer = static_cast<std::uint8_t>(timer - 1);
  const std::uint8_t t = timer;
  // Counting from 54: t 54..43 rises 2 pixels a frame (24 in all), t 42..11 holds with the block
  // flag set, t 10..1 falls 2 a frame, and t 0 snaps back to the floor.
  if (t > 43) {
    y = static_cast<std::uint8_t>(y - 2);
  } else if (t == 43) {
    // Turning erase mode on also clears easy mode; the figure faces left after either toggle.
    erase_mode ^= 1;
    facing = kFacingLeft;
    pulse_request = kPulseEraseToggle;
    if (erase_mode != 0) easy_mode = 0;
    y = static_cast<std::uint8_t>(y - 2);
  } else if (t >= 11) {
    block = 1;
  } else if (t >= 1) {
    y = static_cast<std::uint8_t>(y + 2);
  } else {
    y = kFloorY;
    state = kFileSelectStanding;
  }
  // Only the landing frame skips the erase tick.
  return t == 0;
}

void FileSelect::step_entering(save::SaveImage& image, FileSelectOutcome& outcome) {
  behind = 1;
  pose = kPoseDropping;
  y = static_cast<std::uint8_t>(y + 1);
  timer = static_cast<std::uint8_t>(timer - 1);
  if (timer != 0) return;
  // Slots are 32 pixels wide: x 40 gives (1 & 3) - 1 = 0 and x 100 gives 2, while x below 32 wraps
  // to 255 and fails the slot check.
  const auto chosen = static_cast<std::uint8_t>(((x / 32) & 3) - 1);
  if (chosen >= save::kSlotCount) return;
  slot = chosen;
  outcome.slot = chosen;
  if (erase_mode != 0) {
    // Erasing overwrites the slot in the image with defaults and starts the pop-out from y 144
    // with erase mode off.
    image.slots[chosen] = save::SaveSlot::make_default();
    state = kFileSelectPoppingOut;
    timer = kPopOutFrames;
    erase_mode = 0;
    hop_y = kPopOutStartY;
    noise_request = kNoiseErase;
    outcome.kind = FileSelectKind::SlotErased;
  } else {
    outcome.kind = FileSelectKind::ResumeSlot;
    outcome.record = image.slots[chosen];
  }
}

void FileSelect::step_popping_out() {
  timer = static_cast<std::uint8_t>(timer - 1);
  const std::uint8_t t = timer;
  if (t == 0) {
    y = kFloorY;
    state = kFileSelectStanding;
    puff = 0;
    erase_mode = 0;
    return;
  }
  // t counts 127 down, so puff_list steps 214, 213, 212, 211 through the four 32-frame quarters.
  puff_list = static_cast<std::uint8_t>(t / 32 + 211);
  behind = 1;
  puff = t >= 64 ? 1 : 0;
  if (puff != 0) puff_y = static_cast<std::uint8_t>(t / 4 + 112);
  // hop_y moves by 4 - t / 16 each frame: at t 127 it drops 3, at t 64..79 it holds, at t 63 it
  // gains 1.
  hop_y = static_cast<std::uint8_t>(hop_y - t / 16 + 4);
  if (t < 64 && hop_y >= kFloorY) {
    hop_y = kFloorY;
    y = kFloorY;
    pose = kPoseDropping;
    state = kFileSelectStanding;
    behind = 0;
    puff = 0;
    erase_mode = 0;
    return;
  }
  y = hop_y;
  pose = kPopOutPoses[(t / 8) & 3];
}

FileSelectOutcome FileSelect::step(save::SaveImage& image, std::uint8_t held, std::uint8_t pressed) {
  FileSelectOutcome outcome;
  const std::uint32_t frame = frame_counter++;
  // These per-frame flags start cleared and are set again only by the handlers that need them.
  behind = 0;
  block = 0;
  bool erase_tick = true;
  switch (state) {
    case kFileSelectDropIn:
      pose = kPoseDropping;
      behind = 1;
      // Drop-in descends 2 a frame behind the scenery until y passes 47, then falls 2 a frame up
      // to y 61 and 3 after, snapping to the floor at 124 once past 123.
      if (y <= 47) {
        y = static_cast<std::uint8_t>(y + 2);
      } else {
        pose = kPoseFalling;
        behind = 0;
        if (y <= 123) {
          y = static_cast<std::uint8_t>(y + (y <= 61 ? 2 : 3));
        } else {
          y = kFloorY;
          facing = kFacingRight;
          state = kFileSelectStanding;
        }
      }
      break;
    case kFileSelectStanding:
      erase_tick = step_standing(held, pressed, outcome);
      break;
    case kFileSelectWalkingRight:
      walk(+1);
      break;
    case kFileSelectWalkingLeft:
      walk(-1);
      break;
    case kFileSelectBlockHit:
      erase_tick = step_block_hit();
      break;
    case kFileSelectEntering:
      step_entering(image, outcome);
      break;
    case kFileSelectPoppingOut:
      step_popping_out();
      break;
    default:
      break;
  }
  // In erase mode a tick noise sounds on odd frames, except when the standing or block-hit rules
  // skipped it.
  if (erase_tick && (frame & 1) != 0 && erase_mode != 0) noise_request = kNoiseEraseTick;
  outcome.pulse_effect = pulse_request;
  outcome.noise_effect = noise_request;
  pulse_request = 0;
  noise_request = 0;
  return outcome;
}

}  // namespace orv2::front_end
