#pragma once

// The camera of a live level: which part of the level the console screen shows, the screen
// transitions across marked edges, the look-up/look-down nudge, auto-scroll, shake and the
// console scroll registers, and the clamp rectangles that wider views keep to.

#include <cstdint>
#include <vector>

#include "core/joypad/frame_input.hpp"
#include "core/level_docs/level_layout.hpp"

namespace orv2::player {
struct PlayerSim;
}

namespace orv2::camera {

// Edge-table bits of one screen.
inline constexpr std::uint8_t kEdgeRight = 0x01;
inline constexpr std::uint8_t kEdgeLeft = 0x02;
inline constexpr std::uint8_t kEdgeTop = 0x04;
inline constexpr std::uint8_t kEdgeBottom = 0x08;

// Transition byte values; also the moved flags a transition frame writes.
enum : std::uint8_t {
  kTransitionNone = 0,
  kTransitionRight = 1,
  kTransitionLeft = 2,
  kTransitionUp = 4,
  kTransitionDown = 8,
};

// Moved flags.
inline constexpr std::uint8_t kMovedRight = 0x10;
inline constexpr std::uint8_t kMovedLeft = 0x20;
inline constexpr std::uint8_t kMovedUp = 0x40;
inline constexpr std::uint8_t kMovedDown = 0x80;

// A clamp rectangle in level pixels.
struct ScreenRect {
  std::int32_t min_x = 0, min_y = 0, max_x = 0, max_y = 0;

  bool operator==(const ScreenRect&) const = default;
};

// The clamp rectangle of a frame, or the two rectangles and progress of a screen transition.
struct CameraBounds {
  static constexpr std::uint32_t kStill = 0;
  static constexpr std::uint32_t kTransition = 1;

  std::uint32_t kind = kStill;    // kStill or kTransition
  ScreenRect from;                // rectangle where the transition started
  ScreenRect to;                  // rectangle where it ends
  std::int32_t direction_x = 0;   // -1, 0 or +1
  std::int32_t direction_y = 0;   // -1, 0 or +1
  std::int32_t progress = 0;      // pixels scrolled so far
  std::int32_t steps = 0;         // 160, 144 or 136 (0 when still)
  ScreenRect current;             // from and to interpolated by progress / steps
  std::int32_t level_width = 0;   // width in screens x 256
  std::int32_t level_height = 0;  // height in screens x 256

  bool operator==(const CameraBounds&) const = default;
};

// The signals a scene script gives the level: raised when the refresh delay after a screen jump
// has run; the previous one is kept when a script ends or no script is selected.
struct ScriptSignals {
  std::uint8_t signal = 0;    // 1 after a script's refresh delay
  std::uint8_t previous = 0;  // the signal before the last reset
  std::uint8_t third = 0;     // the third script flag, cleared with the signal

  bool operator==(const ScriptSignals&) const = default;
};

class Camera {
 public:
  // A camera centred at (x, y) on a default 16 x 3 layout without edges.
  static Camera make(std::uint16_t x, std::uint16_t y);

  // Once per frame after the player.
  void step(player::PlayerSim& player);
  // Before the player step: B with Up or Down looks up or down.
  void nudge_vertical(const player::PlayerSim& player, const joypad::FrameInput& input);
  // Reads the scene byte of the screen under (x, y) into the pending scene byte.
  void scene_at(std::uint16_t x, std::uint16_t y);
  // The edge byte of the screen under (x, y).
  std::uint8_t edge_at(std::uint16_t x, std::uint16_t y) const;
  // The clamp rectangle of one camera position. A layout of width or height 0 has none: the
  // rectangle is empty (all zero).
  ScreenRect screen_bounds(std::uint16_t x, std::uint16_t y) const;
  // The bounds of this frame.
  CameraBounds bounds() const;
  // SCY and SCX from the position and the shake counter.
  void set_scroll_registers();

  std::vector<std::uint8_t> edge_table;   // per screen (row x width + column): edge bits
  std::vector<std::uint8_t> scene_table;  // per screen: scene byte
  level_docs::LayoutGeometry dims = level_docs::kFileLayoutGeometry;  // layout dimension word
  std::uint32_t player_screen_word = 0;  // player x - camera x + 0x60, not wrapped
  std::uint8_t lock_override = 0;        // 1: override_byte replaces every edge lookup
  std::uint8_t override_byte = 0;
  std::uint16_t x = 0, y = 0;  // centre; the screen's top-left is (x - 80, y - 72)
  std::uint8_t may_scroll_right = 0;
  std::uint8_t may_scroll_left = 0;
  std::uint8_t follow_mode = 0;         // widens the upward follow zone
  std::uint8_t room_request = 0;        // 1 when a transition ended with a room byte set
  std::uint8_t moved = 0;               // 0x10 right, 0x20 left, 0x40 up, 0x80 down
  std::uint8_t prev_player_y = 0;       // low byte of the player's y after the last step
  std::uint8_t player_screen_byte = 0;  // low byte of player_screen_word
  std::uint8_t auto_scroll = 0;
  std::uint8_t transition = kTransitionNone;  // 0 none, 1 right, 2 left, 4 up, 8 down
  std::uint8_t room = 0;                      // 1..15 boss room after the next transition; 16+ room mode
  std::uint8_t room_value = 0;                // room number of the next room change; 3 final walk
  std::uint8_t hold = 0;                      // 1..15 holds the camera still
  std::uint8_t pending_scene = 0;             // scene-script number, set by scene_at; 0 none
  std::uint8_t scene_marker = 0;              // 0xFF once scene_at ran
  std::uint8_t transition_end_counter = 0;    // 5 when a transition ends
  std::uint8_t shake_counter = 0;
  std::uint8_t shake_phase = 0;
  std::uint8_t shake_offset = 0;
  std::uint8_t scy = 0, scx = 0;  // console scroll registers
  std::uint8_t push_right = 0;    // pixels owed to the right (conveyors, objects)
  std::uint8_t push_left = 0;     // pixels owed to the left
  ScriptSignals script_signals;   // written by the scene scripts

 private:
  std::uint8_t edge_by_index(std::size_t index) const;
  std::size_t screen_index(std::uint16_t x, std::uint16_t y) const;
  void step_transition(player::PlayerSim& player);
  void step_horizontal(player::PlayerSim& player, std::uint8_t edge, std::uint8_t t_right,
                       std::uint8_t t_left);
  void step_vertical(player::PlayerSim& player, std::uint8_t edge);
};

}  // namespace orv2::camera
