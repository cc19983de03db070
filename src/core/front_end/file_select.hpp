#pragma once

// The file-select screen: the player's figure drops in, walks past the three slot entrances and
// the block, enters a slot to resume (or, in erase mode, wipe) it, hits the block to switch the
// erase mode, toggles the easy-mode choice with Select and, while the character switch is
// enabled, walks off the right edge to switch the character.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "core/save/file_select_start.hpp"
#include "core/save/save_image.hpp"
#include "core/save/save_slot.hpp"

namespace orv2::front_end {

// Values of FileSelect::state.
enum : std::uint8_t {
  kFileSelectDropIn = 0,
  kFileSelectStanding = 1,
  kFileSelectWalkingRight = 2,
  kFileSelectWalkingLeft = 3,
  kFileSelectBlockHit = 4,
  kFileSelectEntering = 5,
  kFileSelectPoppingOut = 6,
};

// Values of FileSelect::switch_walk.
enum : std::uint8_t {
  kSwitchDue = 0,       // the figure has walked to the right end: the switch happens next
  kSwitchReturning = 1, // the figure walks back from the right end
  kSwitchIdle = 2,
};

// Values of FileSelect::facing.
inline constexpr std::uint8_t kFacingRight = 0x01;
inline constexpr std::uint8_t kFacingLeft = 0xFF;

// What a step asks of the session.
enum class FileSelectKind : std::uint8_t {
  None = 0,
  ResumeSlot = 1,       // play from `record`
  SlotErased = 2,       // the slot in the save image was reset: the save file is due
  CharacterSwitched = 3,
};

struct FileSelectOutcome {
  FileSelectKind kind = FileSelectKind::None;
  std::uint8_t slot = 0;                 // 0..2 with ResumeSlot and SlotErased
  std::optional<save::SaveSlot> record;  // the chosen slot's record with ResumeSlot
  std::uint8_t pulse_effect = 0;         // this frame's pulse-channel effect, 0 none
  std::uint8_t noise_effect = 0;         // this frame's noise-channel effect, 0 none

  bool operator==(const FileSelectOutcome&) const = default;
};

// The screen's 25 state bytes. Coordinates are sprite coordinates (screen x + 8, screen y + 16)
// and wrap at 256.
struct FileSelect {
  std::uint32_t frame_counter = 0;  // +0  +1 per step, little-endian
  std::uint8_t state = 0;           // +4  kFileSelectDropIn..kFileSelectPoppingOut
  std::uint8_t timer = 0;           // +5  frames left in states 2..6
  std::uint8_t x = 0;               // +6  the figure's x
  std::uint8_t y = 0;               // +7  the figure's y
  std::uint8_t pose = 0;            // +8  the figure's sprite list
  std::uint8_t hop_y = 0;           // +9  the figure's y while popping out
  std::uint8_t puff_y = 0;          // +10 y of the puff while popping out
  std::uint8_t puff_list = 0;       // +11 sprite list of the puff, 211..214
  std::uint8_t walk_phase = 0;      // +12 0..11 while walking
  std::uint8_t facing = 0;          // +13 kFacingRight or kFacingLeft
  std::uint8_t slot = 0;            // +14 the slot entered, 0..2
  std::uint8_t pulse_request = 0;   // +15 pulse-channel effect, 0 none
  std::uint8_t noise_request = 0;   // +16 noise-channel effect, 0 none
  std::uint8_t music_request = 0;   // +17 the screen's music, taken when the screen opens
  std::uint8_t switch_walk = 0;     // +18 kSwitchDue, kSwitchReturning or kSwitchIdle
  std::uint8_t behind = 0;          // +19 the figure is drawn behind the background
  std::uint8_t block = 0;           // +20 the figure shows the block-hit pose
  std::uint8_t puff = 0;            // +21 the puff is drawn
  std::uint8_t erase_mode = 0;      // +22 entering a slot erases it
  std::uint8_t easy_mode = 0;       // +23 the easy-mode choice, toggled by Select
  std::uint8_t switch_enabled = 0;  // +24 the character switch may be used

  // The screen as it opens on `image`, after every slot that fails SaveSlot::is_valid was
  // reset to the default slot.
  static FileSelect create(save::SaveImage& image);
  static FileSelect from_bytes(std::span<const std::uint8_t, save::kFileSelectStateBytes> bytes);
  std::array<std::uint8_t, save::kFileSelectStateBytes> to_bytes() const;

  // One frame with the held and newly pressed joypad bytes. Erasing writes the default slot
  // into `image`.
  FileSelectOutcome step(save::SaveImage& image, std::uint8_t held, std::uint8_t pressed);

  // Written before every frame by the host: whether the character switch may be used. When it
  // may not and the figure stands at the right end with the switch due, the figure is sent back
  // without a switch.
  void set_switch_enabled(bool enabled);

  bool operator==(const FileSelect&) const = default;

 private:
  bool step_standing(std::uint8_t held, std::uint8_t pressed, FileSelectOutcome& outcome);
  bool step_block_hit();
  void step_entering(save::SaveImage& image, FileSelectOutcome& outcome);
  void step_popping_out();
  void walk(std::int8_t direction);
  void send_back_from_right_end();
  std::uint8_t facing_pose() const;
};

}  // namespace orv2::front_end
