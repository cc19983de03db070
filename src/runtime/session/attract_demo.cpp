// Attract demos: a level driven by a recorded tape while the title is left alone.

#include <array>

#include "core/joypad/joypad_byte.hpp"
#include "runtime/session/session.hpp"
#include "runtime/session/session_frame.hpp"

namespace orv2::session {
namespace {

// The level each demo plays, by demo number.
constexpr std::array<std::uint8_t, 4> kDemoLevels{0, 17, 14, 20};

// Demos always play the first character, at its colour movement handle when one is installed.
constexpr std::uint8_t kDemoCharacter = 0;

}  // namespace

bool Session::start_attract_demo(std::uint8_t demo) {
  const std::uint8_t index = demo & 3;
  const std::uint8_t level_id = kDemoLevels[index];
  auto level = prepare_level(level_id, false, LevelEntry{});  // lives 5, no coins, no power-up
  if (!level) return false;
  go_live_with_presentation(**level, kDemoCharacter);  // the demos play as the first character
  give_level_carry(level_carry, **level);
  auto playback = std::make_unique<DemoPlayback>();
  playback->level = std::move(*level);
  playback->tape = front_end::DemoTape::make(assets.front_end.demo_tape(index));
  playback->level_id = level_id;
  playback->demo_index = index;
  leave_live_level();
  enter_mode(std::move(playback));
  sound.music_request = audio::kStopMusic;
  return true;
}

void Session::step_attract_demo(Frame& frame, DemoPlayback& demo) {
  std::optional<front_end::DemoFrame> buttons;
  if (!frame.start_pressed) buttons = demo.tape.read_frame();
  if (!buttons) {
    const std::uint8_t next = static_cast<std::uint8_t>((demo.demo_index + 1) & 3);
    leave_live_level();
    enter_mode(TitleScreen{.next_demo = next});
    room_music.flag = 0;
    sound.music_request = audio::kStopMusic;
    return;
  }
  level::LevelContext& level = *demo.level;
  level.step(joypad::joypad_from_byte(buttons->buttons), (buttons->pressed & joypad::kPadA) != 0,
             (buttons->pressed & joypad::kPadB) != 0, false, false, frame.input.divider,
             assets.map_nodes.bytes());
  player::PlayerSim& player = level.player;
  if (player.sound_1 != 0) sound.pulse_request = player.sound_1;
  if (player.sound_2 != 0) sound.wave_request = player.sound_2;
  if (player.sound_3 != 0) sound.noise_request = player.sound_3;
  player.sound_1 = player.sound_2 = player.sound_3 = 0;
  player.music_request = 0;  // the demo plays without its level's music
  hand_sound_status(level, sound);
  take_level_carry(level, level_carry);
}

}  // namespace orv2::session
