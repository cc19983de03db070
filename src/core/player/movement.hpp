#pragma once

// The stages of PlayerSim::step, in the order the frame runs them. Each works on the player
// record; the frame keeps the values that pass from one stage to the next.

#include <cstdint>

#include "core/joypad/frame_input.hpp"
#include "core/level_docs/layout_view.hpp"
#include "core/player/player_sim.hpp"

namespace orv2::player {

struct StepInput {
  const joypad::FrameInput& input;
  bool a_pressed = false;
  bool b_pressed = false;
  const level_docs::LayoutView& layout;

  bool held(joypad::FrameInput::Held b) const { return input.held(b); }
};

constexpr std::uint16_t u16(int v) {
  return static_cast<std::uint16_t>(v & 0xFFFF);
}
constexpr std::uint8_t u8(int v) {
  return static_cast<std::uint8_t>(v & 0xFF);
}
constexpr int signed_byte(std::uint8_t v) {
  return static_cast<std::int8_t>(v);
}

// Flags byte bits.
inline constexpr std::uint8_t kFlagSpace = 0x01;
inline constexpr std::uint8_t kFlagWater = 0x02;
inline constexpr std::uint8_t kFlagShield = 0x04;
inline constexpr std::uint8_t kFlagGlide = 0x08;

// Pipe states.
inline constexpr std::uint8_t kPipeAtTop = 1;
inline constexpr std::uint8_t kPipeAtBottom = 2;
inline constexpr std::uint8_t kPipeAtSide = 3;
inline constexpr std::uint8_t kPipeAtSideLeft = 4;
inline constexpr std::uint8_t kPipeDown = 0x10;
inline constexpr std::uint8_t kPipeUp = 0x20;
inline constexpr std::uint8_t kPipeRight = 0x30;
inline constexpr std::uint8_t kPipeLeft = 0x40;

// The animation counter runs 0..11.
void advance_animation(PlayerSim& p, int steps);

// Pipe travel; true when the player is inside a pipe and the frame ends there.
bool travel_pipe(PlayerSim& p, const StepInput& in);
void use_abilities(PlayerSim& p, const StepInput& in);
// Hazard, exit, slow and water cells under the body; returns the hurt value a hazard gives.
std::uint8_t test_body_cells(PlayerSim& p, const StepInput& in);
void land(PlayerSim& p, const StepInput& in);
void push_out_of_walls(PlayerSim& p, const StepInput& in);
void duck_and_pound(PlayerSim& p, const StepInput& in);
void jump(PlayerSim& p, const StepInput& in);
void flap_ears(PlayerSim& p, const StepInput& in);
void move_vertically(PlayerSim& p, const StepInput& in);

void steer(PlayerSim& p, const StepInput& in);
void apply_friction(PlayerSim& p);
void move_horizontally(PlayerSim& p, const StepInput& in);
void clamp_to_view(PlayerSim& p);
void enter_pipe(PlayerSim& p, const StepInput& in);

void take_hurt(PlayerSim& p, std::uint8_t hazard_hurt);
// Applies the collected item; returns the item that acted (0 none).
std::uint8_t take_item(PlayerSim& p);
void throw_fireball(PlayerSim& p, const StepInput& in, std::uint8_t item_taken);
void move_fireballs(PlayerSim& p, const StepInput& in);
void list_fireballs(PlayerSim& p);

// Takes the first free effect slot for `kind` at probe point (px, py); false when none is free.
bool start_effect(PlayerSim& p, std::uint8_t kind, int px, int py);

}  // namespace orv2::player
