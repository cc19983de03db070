// The session's fixed screens: the title, the loading interlude, the file select and the
// game-over screen.

#include <fmt/format.h>

#include "core/joypad/joypad_byte.hpp"
#include "runtime/session/session.hpp"
#include "runtime/session/session_frame.hpp"

namespace orv2::session {
namespace {


// The title ignores input while its timer's high byte is above 4 (its first 64 frames); the
// attract demo starts when the high byte reaches 0.
constexpr std::uint8_t kTitleInputHighByte = 4;

}  // namespace

void Session::step_title(Frame& frame, TitleScreen& title) {
  std::uint8_t newly = 0;
  const std::uint8_t held = read_joypad(frame.input.joypad, newly);
  ++title.frame_count;
  // A demo that failed to load is tried again every frame; the timer then stays at 0, so the
  // title goes on taking input instead of wrapping into another quiet stretch.
  if (title.timer != 0) --title.timer;
  const std::uint8_t high = static_cast<std::uint8_t>(title.timer >> 8);
  if (high > kTitleInputHighByte) return;
  if (high == 0) {
    const std::uint8_t demo = title.next_demo & 3;
    if (start_attract_demo(demo)) return;
    frame.out.messages.push_back(fmt::format("front end: attract demo {} could not load", demo));
  }
  if ((held & joypad::kPadUp) != 0 && (newly & joypad::kPadSelect) != 0) {
    const std::uint8_t demo = held & 3;  // A gives demo 1, B demo 2, both demo 3
    title.next_demo = demo;
    if (!start_attract_demo(demo)) {
      frame.out.messages.push_back(fmt::format("front end: attract demo {} could not load", demo));
    }
    return;
  }
  if ((newly & joypad::kPadStart) != 0) enter_mode(LoadingInterlude{});
}

void Session::step_loading(Frame& frame, LoadingInterlude& loading) {
  if (loading.started == 0) {
    std::uint8_t newly = 0;
    read_joypad(frame.input.joypad, newly);
    loading.started = 1;
  }
  const std::uint32_t before = loading.budget;
  loading.budget = before > kCyclesPerFrame ? before - kCyclesPerFrame : 0;
  if (before <= kCyclesPerFrame) start_file_select();
}

void Session::start_file_select() {
  front_end::FileSelect file_select = front_end::FileSelect::create(save_image);
  sound.music_request = file_select.music_request;
  leave_live_level();
  enter_mode(file_select);
}

void Session::step_file_select(Frame& frame, front_end::FileSelect& file_select) {
  std::uint8_t newly = 0;
  const std::uint8_t held = read_joypad(frame.input.joypad, newly);
  const save::SaveImage before = save_image;
  const front_end::FileSelectOutcome outcome = file_select.step(save_image, held, newly);
  if (outcome.pulse_effect != 0) sound.pulse_request = outcome.pulse_effect;
  if (outcome.noise_effect != 0) sound.noise_request = outcome.noise_effect;
  switch (outcome.kind) {
    case front_end::FileSelectKind::None:
      return;
    case front_end::FileSelectKind::SlotErased:
      if (save_image != before) frame.out.save_due = true;
      return;
    case front_end::FileSelectKind::CharacterSwitched:
      settings.character ^= 1;
      return;
    case front_end::FileSelectKind::ResumeSlot:
      break;
  }
  chosen_slot = {1, outcome.slot};
  easy_mode = file_select.easy_mode;
  save::SaveSlot record = outcome.record.value_or(save::SaveSlot::make_default());
  const auto bytes = record.to_bytes();
  if (!save::SaveSlot::is_valid(bytes)) {
    record = map_sim::MapSim::make().to_save_slot(save::kDefaultLives, 0, 0);  // a new game
  }
  if (resume_from_save_slot(record.to_bytes())) {
    room_music.flag = 0;
  } else {
    frame.out.messages.emplace_back("front end: the loaded record was rejected");
  }
}

void Session::step_game_over(Frame& frame, GameOverScreen& screen) {
  player::PlayerSim& player = screen.player;
  ++player.frame_counter;
  std::uint8_t newly = 0;
  read_joypad(frame.input.joypad, newly);
  const std::uint16_t countdown = player.timer;
  if (player.game_over != 0 && player.timer != 0) --player.timer;
  if (countdown <= 1 && newly == joypad::kPadStart) {
    player.game_over = 0;
    player.music_request = audio::kStopMusic;
    reset_to_title();
  }
}

void Session::reset_to_title() {
  leave_live_level();
  enter_mode(TitleScreen{});
  room_music.flag = 0;
  chosen_slot.flag = 0;
  sound.music_request = audio::kStopMusic;
}

}  // namespace orv2::session
