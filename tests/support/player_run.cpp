/*
 * Drives a fixture level's player frame by frame. flat_ground and buttons build the level and
 * inputs. PlayerRun::frame derives fresh presses from the previous frame's buttons, moves the
 * camera, runs the level timer, then the physics or the death fall, and copies player state into
 * the object world before absorbing its events. Tests set object_on_block and the mailbox between
 * frames.
 */
#include "tests/support/player_run.hpp"

namespace orv2::test {

joypad::Joypad buttons(bool right, bool left, bool up, bool down, bool a, bool b) {
  joypad::Joypad j;
  j.right = right;
  j.left = left;
  j.up = up;
  j.down = down;
  j.a = a;
  j.b = b;
  return j;
}

LevelFixture flat_ground(std::uint16_t screens, std::uint16_t player_x) {
  LevelFixture f;
  f.size(screens, 1);
  // The floor runs across every one of screens * 16 columns.
  for (std::size_t c = 0; c < std::size_t{screens} * 16; ++c) f.cell(c, kFloorRow, kFloorCell);
  f.player_start(player_x, kStandingY);
  // Starts the camera 0x10 left of the player, the same distance as follow_offset's default.
  f.camera_start(static_cast<std::uint16_t>(player_x - 0x10), 0x48);
  return f;
}

PlayerRun::PlayerRun(const LevelFixture& fixture) : context_(fixture.context()) {
  camera_x = context_.camera.x;
  camera_y = context_.camera.y;
  // The run plays the player alone: the level's starting song request is not part of it.
  context_.player.music_request = 0;
}

void PlayerRun::frame(const joypad::Joypad& held) {
  using joypad::FrameInput;
  player::PlayerSim& p = context_.player;
  objects::ObjectWorld& w = context_.objects;
  // A held A counts as pressed only on the frame it goes down.
  const bool a_pressed = held.a && !last_.a;
  const bool b_pressed = held.b && !last_.b;
  last_ = held;

  // The subtraction wraps in 16 bits when the player is within follow_offset of x = 0.
  if (follow) camera_x = static_cast<std::uint16_t>(p.x - follow_offset);
  p.camera_x = camera_x;
  p.camera_y = camera_y;
  // sub_frame cycles 0..7.
  p.sub_frame = (p.sub_frame + 1) & 7;
  p.frame_counter = static_cast<std::uint8_t>(p.frame_counter + 1);

  joypad::FrameInput input = FrameInput::from(held, a_pressed, b_pressed, false, false);
  // While the timer is 2 or more, the buttons are ignored.
  if (p.timer >= 2) input = joypad::FrameInput{};
  if (!p.paused && !p.death_flag && !p.level_clear) p.tick_level_timer();
  // Death, level clear or pause only count the timer down and skip the rest of the frame.
  if ((p.death_flag | p.level_clear | p.paused) != 0) {
    if (p.timer > 0) --p.timer;
    return;
  }

  const bool dying = p.hurt == player::kHurtDying;
  if (!dying) {
    p.step(input, input.pressed(FrameInput::kPressedA), input.pressed(FrameInput::kPressedB),
           context_.layout_view());
    // Only bump_1 collects a coin; the other bump and fireball flags are dropped each frame.
    if (p.bump_1.flag) {
      p.bump_1.flag = 0;
      p.collect_coin(object_on_block);
    }
    p.bump_2.flag = 0;
    p.fireball_hit_1.flag = 0;
    p.fireball_hit_2.flag = 0;
  } else {
    ++dying_frames;
    p.scripted_vertical_move(camera_y);
  }
  // The object step keeps the snapshot, and its contact pass copies of the player's flags byte
  // and blink timer.
  w.snapshot.flags = p.flags;
  w.snapshot.blink_timer = p.blink_timer;
  w.mailbox.shield_bits = p.flags;
  w.mailbox.guard = p.blink_timer;
  p.absorb_object_events(w, held.a);
  if (!dying) {
    p.pose(p.animation_counter);
    p.step_effects();
  }
}

void PlayerRun::frames(const joypad::Joypad& held, int count) {
  for (int i = 0; i < count; ++i) frame(held);
}

}  // namespace orv2::test
