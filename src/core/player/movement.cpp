// The vertical half of the player's frame: pipe travel, abilities, the cells under the body,
// landing, walls, ducking, jumping, ear flaps and the vertical tables.

#include "core/player/movement.hpp"

#include <optional>

#include "core/player/cells.hpp"
#include "core/player/metatiles.hpp"
#include "core/player/physics_tables.hpp"

namespace orv2::player {
namespace {

constexpr std::uint8_t kSoundJump = 0x01;
constexpr std::uint8_t kSoundSwim = 0x03;
constexpr std::uint8_t kSoundPound = 0x0E;
constexpr std::uint8_t kSoundFloat = 0x12;
constexpr std::uint8_t kSoundEarFlap = 0x06;

// Vertical indexes count down through the arc, one per airborne frame; any value above kApexIndex
// means rising.
constexpr std::uint8_t kFullJump = 0x4B;
constexpr std::uint8_t kLowJump = 0x30;
constexpr std::uint8_t kLowJumpSlow = 0x48;
constexpr std::uint8_t kSwimStroke = 0x34;
constexpr std::uint8_t kLeaveWater = 0x46;
constexpr std::uint8_t kWalkOffLedge = 0x1C;
constexpr std::uint8_t kShortJumpCut = 0x20;
// Glide frames that each landing refills.
constexpr std::uint8_t kGlideBudget = 50;
constexpr std::uint8_t kEarFloatFrames = 8;
constexpr std::uint8_t kEarFlapFrames = 12;

// Gives no value outside the layout, and each caller picks its own meaning for that: land treats
// it as floor, the head check as a brick, and pipe travel as not yet clear.
std::optional<std::uint8_t> cell(const PlayerSim& p, const StepInput& in, int px, int py) {
  return cell_at(p.overrides, in.layout, p.dims, px, py);
}

bool walking_speed(std::uint8_t speed) {
  return speed >= kWalkMin && speed <= kWalkMax;
}

// Down or up through a pipe: y moves 2 a frame until the body has left the pipe's solid cells
// and both feet cells are clear.
void travel_vertical(PlayerSim& p, const StepInput& in, int probe_offset_small, int probe_offset_big) {
  // The probe position is stored on the player. A powered body probes 10 pixels higher than a
  // small one (20 against 30 going down, 16 against 26 going up).
  p.probe_x = static_cast<std::int16_t>(u16(p.x + 16));
  p.probe_y = static_cast<std::int16_t>(u16(p.y + (p.power != 0 ? probe_offset_big : probe_offset_small)));
  const int py = static_cast<std::uint16_t>(p.probe_y);
  const auto middle = cell(p, in, p.x + 8, py - 16);
  // A missing or solid cell 16 pixels above the probe keeps the travel going.
  if (!middle || is_solid(*middle)) return;
  const auto left = cell(p, in, p.x + 4, py);
  const auto right = cell(p, in, p.x + 12, py);
  if (!left || !right) return;
  // The travel ends only when both feet cells are kCellCoin or above, which is no floor cell.
  if (*left >= kCellCoin && *right >= kCellCoin) p.pipe_state = 0;
}

// Sideways through a pipe: both side probes clear end the travel.
void travel_sideways(PlayerSim& p, const StepInput& in, int first_probe) {
  // Either side probe blocked keeps the travel going.
  if (p.probe_side(in.layout, u16(p.x + first_probe)).blocked) return;
  if (p.probe_side(in.layout, u16(p.x + 11)).blocked) return;
  p.pipe_state = 0;
}

int vertical_step(const PlayerSim& p, std::size_t row, std::uint8_t index) {
  // A character table, when set, replaces the shared steps, with each row starting at its offset.
  // An index past the rows or past the table gives a step of 0.
  if (p.character_table && index < kVerticalEntries) {
    const std::size_t at = kCharacterVerticalOffsets[row] + index;
    const auto& table = *p.character_table;
    return at < table.size() ? signed_byte(table[at]) : 0;
  }
  return index < kVerticalEntries ? signed_byte(kVerticalSteps[row][index]) : 0;
}

}  // namespace

void advance_animation(PlayerSim& p, int steps) {
  p.animation_counter = u8(p.animation_counter + steps);
  // The counter runs 0..11 and then wraps, so 12 steps make one cycle.
  if (p.animation_counter > 11) p.animation_counter = 0;
}

bool travel_pipe(PlayerSim& p, const StepInput& in) {
  // States below kPipeDown are not travel. For any travel state the function returns true, even
  // when the direction matches no case and nothing moves.
  if (p.pipe_state < kPipeDown) return false;
  // Swapping the nibbles turns state 0x10 into direction 1 and 0x40 into 4. A nonzero low nibble
  // gives a value above 15, which falls to the default case.
  const std::uint8_t direction = u8((p.pipe_state >> 4) | (p.pipe_state << 4));
  switch (direction) {
    case 1:
      p.y = u16(p.y + 2);
      travel_vertical(p, in, 30, 20);
      break;
    case 2:
      p.y = u16(p.y - 2);
      travel_vertical(p, in, 26, 16);
      break;
    case 3:
      p.x = u16(p.x + 2);
      // x_delta records the one-pixel step as 1 or as 0xFF.
      p.x_delta = 1;
      advance_animation(p, 1);
      travel_sideways(p, in, 22);
      break;
    case 4:
      p.x = u16(p.x - 2);
      p.x_delta = 0xFF;
      advance_animation(p, 1);
      travel_sideways(p, in, 18);
      break;
    default:
      break;
  }
  return true;
}

void use_abilities(PlayerSim& p, const StepInput& in) {
  // With no flags at all the function returns here, so the last branch runs only for flags that
  // are none of space, water or glide.
  if (p.flags == 0 || p.auto_walk != 0) return;
  const bool a_held = in.held(joypad::FrameInput::kA);
  const bool in_air = p.on_ground == 0;
  if (p.flags & kFlagSpace) {
    if (a_held && in_air) {
      if (in.a_pressed) p.sound_1 = kSoundFloat;
      // Raising the index lengthens the rise. The cap keeps it at or below the full-jump start:
      // 0x47 + 4 = 0x4B at most.
      if (p.vertical_index < 0x48) p.vertical_index = u8(p.vertical_index + 4);
    }
  } else if (p.flags & kFlagWater) {
    if (in.a_pressed) {
      // Each A press restarts the stroke at 0x34. The sound plays only when swim_stroke is 0, and
      // this code then sets swim_stroke to 8.
      p.vertical_index = kSwimStroke;
      if (p.swim_stroke == 0) {
        p.swim_stroke = 8;
        p.sound_1 = kSoundSwim;
      }
    }
  } else if (p.flags & kFlagGlide) {
    if (!in_air) {
      // Touching ground refills the 50 glide frames; releasing A in the air gives up what is left
      // until the next landing.
      p.glide_budget = kGlideBudget;
    } else if (!a_held) {
      p.glide_budget = 0;
    } else if (p.glide_budget != 0) {
      --p.glide_budget;
      if (p.vertical_index < 0x4A) p.vertical_index = u8(p.vertical_index + 2);
    }
  } else if (a_held && in_air) {
    if (in.a_pressed) p.sound_1 = kSoundFloat;
    // The cap allows at most 0x49 + 2 = 0x4B.
    if (p.vertical_index < 0x4A) p.vertical_index = u8(p.vertical_index + 2);
  }
}

std::uint8_t test_body_cells(PlayerSim& p, const StepInput& in) {
  const std::uint8_t was_slow = p.in_slow_cell;
  p.in_slow_cell = 0;
  // The body cell is 8 pixels right of and 12 below the position. The head cell, 6 below, is
  // tested only for a powered player who is not ducking.
  const auto body = cell(p, in, p.x + 8, p.y + 12);
  bool hazard = body && is_hazard(*body);
  if (p.power != 0 && p.ducking == 0) {
    const auto head = cell(p, in, p.x + 8, p.y + 6);
    hazard = hazard || (head && is_hazard(*head));
  }

  if (hazard) {
    // Low on the screen a hazard is a pit: it kills whatever the power.
    if (static_cast<std::int8_t>(u8(p.y - p.camera_y + 98)) < 0) return kHurtKilled;
    // Higher up the screen, a star or blink time makes the hazard harmless.
    if (p.star_high != 0 || p.blink_timer != 0) return kHurtNone;
    return kHurtHurt;
  }
  if (body && is_exit(*body)) {
    p.timer_warning = 0;
    // Only the 0x4B cell marks secret_exit with 0xFF.
    p.secret_exit = *body == kCellSecretExit ? 0xFF : 0;
    p.music_request = 3;
    p.sound_1 = p.sound_2 = p.sound_3 = 0;
    p.level_clear = 1;
    // This countdown of 0xC0 frames runs before the level counts as finished.
    p.timer = 0xC0;
    p.checkpoint = 0;
    p.tile_anim_value = 0;
  } else if (body && is_slow(*body)) {
    // Entering a slow cell raises a falling index to the apex. Staying in one with the index below
    // the apex ends the jumping state.
    if (was_slow == 0) {
      if (p.vertical_index < kApexIndex) p.vertical_index = kApexIndex;
    } else if (p.vertical_index < kApexIndex) {
      p.jumping = 0;
    }
    p.in_slow_cell = 1;
    p.flags &= ~kFlagWater;
  } else if (body && is_water(*body)) {
    p.hop_flag = 0;
    // The 0xF9 mask clears flag bits 0x02 and 0x04 before the water flag is set.
    p.flags = u8((p.flags & 0xF9) | kFlagWater);
  } else {
    // Leaving water clamps speed into the walking range and launches a jump at kLeaveWater.
    // Holding up sets lift_flag, which stops move_vertically from cutting the jump short when A is
    // released.
    const bool left_water = (p.flags & kFlagWater) != 0;
    p.flags &= ~kFlagWater;
    if (left_water) {
      if (p.speed < kWalkMin) p.speed = kWalkMin;
      if (p.speed > kWalkMax) p.speed = kWalkMax;
      p.vertical_index = kLeaveWater;
      p.jumping = 1;
      if (in.held(joypad::FrameInput::kUp)) p.lift_flag = 1;
    }
  }
  return kHurtNone;
}

void land(PlayerSim& p, const StepInput& in) {
  // Only a falling or apex index can land.
  if (p.vertical_index >= kFirstRisingIndex) return;
  p.lift_flag = 0;
  if (p.on_platform != 0) {
    p.on_ground = 1;
    return;
  }
  // A floor is looked for only when the feet are in the first 5 pixels of a 16-pixel row. Example:
  // y = 0x46 gives 0x52 & 15 = 2, so a floor is searched for, and on landing y is lowered to 0x45.
  // It moves one pixel per frame until (y + 12) & 15 is 0.
  if (((p.y + 12) & 15) < 5) {
    p.probe_x = static_cast<std::int16_t>(u16(p.x + 12));
    p.probe_y = static_cast<std::int16_t>(u16(p.y + 44));
    std::optional<std::uint8_t> floor;
    bool found = false;
    // The left foot is tried first, and the first floor or missing cell wins.
    for (const int dx : {4, 12}) {
      const auto c = cell(p, in, p.x + dx, p.y + 28);
      if (!c) {
        floor = kCellBrick;  // the layout's edge holds the player like a floor
        found = true;
        break;
      }
      if (is_floor(*c)) {
        floor = c;
        found = true;
        break;
      }
    }
    if (found) {
      const std::uint8_t c = *floor;
      p.last_cell = c;
      // Conveyors move the player one pixel, on odd sub_frame values only. A camera push is
      // counted only when speed is on the conveyor's side of 0x80.
      if (p.sub_frame & 1) {
        if (c == kCellConveyorLeft) {
          p.x = u16(p.x - 1);
          p.push_direction = 0xFF;
          if (p.speed <= 0x80) p.camera_push_left = u8(p.camera_push_left + 1);
        } else if (c == kCellConveyorRight) {
          p.x = u16(p.x + 1);
          p.push_direction = 1;
          if (p.speed >= 0x80) p.camera_push_right = u8(p.camera_push_right + 1);
        }
      }
      // A pound landing bumps the cell. If the block bounces, the player jumps again instead of
      // landing, at full height when A is held.
      if (p.pound != 0) {
        p.bump_block(c);
        if (p.block_bounce != 0) {
          p.vertical_index = in.held(joypad::FrameInput::kA) ? kFullJump : kLowJump;
          p.on_ground = 0;
          p.jumping = 1;
          return;
        }
      }
      p.on_ground = 1;
      if (is_pipe_top(c)) p.pipe_state = kPipeAtTop;
      if (((p.y + 12) & 15) != 0) p.y = u16(p.y - 1);
      return;
    }
  }
  // Walking off a ledge at a speed outside the walking range starts the fall at 0x1C; inside that
  // range the index is kept.
  if (p.on_ground != 0 && !walking_speed(p.speed)) p.vertical_index = kWalkOffLedge;
  p.on_ground = 0;
}

void push_out_of_walls(PlayerSim& p, const StepInput& in) {
  // A blocked probe at x + 11 pushes the player one pixel right. Otherwise a blocked probe at x +
  // 20 pushes one pixel left, so only one side moves per frame.
  SideProbe probe = p.probe_side(in.layout, u16(p.x + 11));
  if (probe.blocked) {
    p.x = u16(p.x + 1);
    p.x_delta = u8(p.x_delta + 1);
  } else {
    probe = p.probe_side(in.layout, u16(p.x + 20));
    if (!probe.blocked) return;
    p.x = u16(p.x - 1);
    p.x_delta = u8(p.x_delta - 1);
  }
  // The cell of the probe that blocked decides whether a pipe side is next to the player.
  if (is_pipe_side(probe.cell)) p.pipe_state = kPipeAtSide;
  p.pushed = 1;
}

void duck_and_pound(PlayerSim& p, const StepInput& in) {
  if (!in.held(joypad::FrameInput::kDown)) {
    p.ducking = 0;
    p.pound = 0;
    return;
  }
  // Ducking needs ground and no auto-walk. Pounding needs power 1 or 3, the air, and none of the
  // low four flag bits. The sound plays only on the first pound frame, since pound stays 0xFF
  // afterward.
  p.ducking = (p.on_ground != 0 && p.auto_walk == 0) ? 1 : 0;
  if ((p.power == 1 || p.power == 3) && p.on_ground == 0 && (p.flags & 0x0F) == 0) {
    if (p.pound == 0) p.sound_1 = kSoundPound;
    p.pound = 0xFF;
  } else {
    p.pound = 0;
  }
}

void jump(PlayerSim& p, const StepInput& in) {
  // Power 2 jumps with A merely held, so it jumps again on every landing frame.
  const bool button = in.a_pressed || (p.power == 2 && in.held(joypad::FrameInput::kA));
  // In a slow cell a jump can start even in the air.
  if (p.shake_copy != 0 || (p.on_ground == 0 && p.in_slow_cell == 0) || p.auto_walk != 0 || !button) {
    return;
  }
  p.jump_started = 1;
  if (p.flags == 0) {
    p.sound_1 = p.in_slow_cell ? kSoundSwim : kSoundJump;
  } else {
    p.sound_1 = (p.flags & kFlagWater) ? kSoundSwim : kSoundFloat;
  }
  p.on_ground = 0;
  p.jumping = 1;
  p.hop_flag = 0;
  // Every jump starts at kFullJump. With up not held and speed in the walking range it is lowered
  // to kLowJump, or kLowJumpSlow in slow cells. Holding up keeps the full jump and silences its
  // sound, except at power 2.
  p.vertical_index = kFullJump;
  const bool up = in.held(joypad::FrameInput::kUp);
  if (up && p.power != 2) {
    p.sound_1 = 0;
  } else if (!up && walking_speed(p.speed)) {
    p.vertical_index = p.in_slow_cell ? kLowJumpSlow : kLowJump;
  }
}

void flap_ears(PlayerSim& p, const StepInput& in) {
  // Flapping needs power 2 with no flags, no auto-walk and no shake, and an index below 0x48.
  if (p.power != 2 || p.flags != 0 || p.auto_walk != 0 || p.shake_copy != 0 || p.vertical_index >= 0x48) {
    return;
  }
  bool flap = false;
  if (in.a_pressed) {
    p.hop_flag = 1;
    flap = true;
  } else if (in.held(joypad::FrameInput::kA) && p.on_ground == 0 && p.hop_flag != 0) {
    p.ear_flap_counter = u8(p.ear_flap_counter + 1);
    if (p.ear_flap_counter >= kEarFlapFrames) {
      p.ear_flap_counter = 0;
      flap = true;
    }
  }
  if (!flap) return;
  // A flap sets the index to the apex and holds y for 8 frames.
  p.ear_float = kEarFloatFrames;
  p.vertical_index = kApexIndex;
  p.sound_2 = kSoundEarFlap;
}

void move_vertically(PlayerSim& p, const StepInput& in) {
  // While ear_float counts down, y is held unless the player is in water.
  if (p.ear_float != 0) {
    --p.ear_float;
    if ((p.flags & kFlagWater) == 0) return;
  }
  if (p.on_ground != 0) return;

  // Releasing A while the index is above 0x20 cuts it to 0x20 at once, unless lift_flag is set.
  if (!in.held(joypad::FrameInput::kA) && p.lift_flag == 0 && p.vertical_index > kShortJumpCut) {
    p.vertical_index = kShortJumpCut;
  } else if (p.vertical_index != 0) {
    --p.vertical_index;
    // A held full jump skips the slow top of the arc; floating physics keep it.
    if (p.vertical_index == 0x30) p.vertical_index = p.flags != 0 ? 0x2F : kApexIndex;
  }

  // The slow row wins over the flags row, and the normal row applies only with no flags.
  const std::size_t row = p.in_slow_cell ? kVerticalSlow : p.flags != 0 ? kVerticalFlags : kVerticalNormal;
  const std::uint16_t old_y = p.y;
  p.y = u16(p.y + vertical_step(p, row, p.vertical_index));
  // The head is tested only on rising frames.
  if (p.vertical_index <= kApexIndex) return;

  p.probe_x = static_cast<std::int16_t>(u16(p.x + 16));
  p.probe_y = static_cast<std::int16_t>(u16(p.y + (p.power != 0 ? 18 : 28)));
  const auto head = cell(p, in, p.x + 8, static_cast<std::uint16_t>(p.probe_y) - 16);
  // Cells from the platforms upward, except the solid block, let the head pass.
  if (head && *head >= kCellFirstPlatform && *head != kCellSolidBlock) {
    if (p.y >= 0xFF00) p.y = 0;  // above the level
    return;
  }
  // A missing cell blocks like a brick. A blocked head restores the old y, ends the rise at the
  // apex, gives up the glide and bumps the cell; a pipe bottom overhead sets kPipeAtBottom.
  const std::uint8_t c = head.value_or(kCellBrick);
  p.y = old_y;
  p.glide_budget = 0;
  p.vertical_index = kApexIndex;
  p.last_cell = c;
  p.bump_block(c);
  if (is_pipe_bottom(c)) p.pipe_state = kPipeAtBottom;
}

}  // namespace orv2::player
