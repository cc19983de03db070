#pragma once

// The joypad of one tick: the player's bound actions, or the desktop driving the game for them
// (walking the file-select figure to a clicked target, pressing Start for the title menu's Play).

#include <cstdint>

#include "core/joypad/frame_input.hpp"
#include "desktop/input/input_state.hpp"
#include "runtime/session/session.hpp"

namespace orv2::desktop::app {

// What the tick input needs to know of the session's screen.
struct ModeProbe {
  std::uint8_t title_gate = 0;         // 1 on the title once its quiet start is over
  std::uint8_t file_select_flag = 0;   // 0 title, 1 file select, 2 any other screen
  std::uint8_t phase = 0;              // file select: the figure's state (1 stands and takes input)
  std::uint8_t x = 0;                  // file select: the figure's x position

  friend bool operator==(const ModeProbe&, const ModeProbe&) = default;
};

ModeProbe probe_session(const session::Session& session);

// Where a click on the file-select screen sends the figure.
struct FileSelectTarget {
  // kind 0: walk to x = value, then press Down; kind 1: walk to x = 136, then press A; kind 2 or
  // more: walk right until x >= 136; kNone: no target.
  static constexpr std::uint8_t kNone = 0xFF;
  std::uint8_t kind = kNone;
  std::uint8_t value = 0;

  bool active() const { return kind != kNone; }
  friend bool operator==(const FileSelectTarget&, const FileSelectTarget&) = default;
};

// The x position at which the figure stands in front of the block.
inline constexpr std::uint8_t kFileSelectBlockX = 136;

struct TickOutcome {
  bool drive_finished = false;  // the file-select target is reached, or the player took over
  bool start_pressed = false;   // Start was pressed for the title menu's Play
};

struct TickJoypad {
  joypad::Joypad joypad;
  TickOutcome outcome;
};

// The eight action states of a tick in joypad form (the spin jump is applied by the caller).
joypad::Joypad joypad_of(const input::ActionStates& states);

// The tick's joypad from the probe, the player's states, the file-select target and whether the
// title menu's Play waits for Start. No side effects.
TickJoypad build_tick_input(const ModeProbe& probe, const joypad::Joypad& states, FileSelectTarget target,
                            bool start_requested);

}  // namespace orv2::desktop::app
