// Session::tick: the frame order around the mode steps.

#include <algorithm>
#include <array>

#include "core/joypad/joypad_byte.hpp"
#include "runtime/render/level_picture_motion.hpp"
#include "runtime/render/view.hpp"
#include "runtime/session/session.hpp"
#include "runtime/session/session_frame.hpp"

namespace orv2::session {

// Packs the held buttons into one byte and returns in newly the bits that are set now but were
// clear last frame: last 0x01, now 0x03 gives newly 0x02.
std::uint8_t Session::read_joypad(const Joypad& held, std::uint8_t& newly) {
  const std::uint8_t byte = joypad::joypad_byte(held);
  newly = static_cast<std::uint8_t>(byte & ~previous.joypad_byte);
  previous.joypad_byte = byte;
  return byte;
}

// Advances frame_byte and the tile animation counter according to the mode. Neither moves during
// the loading interlude, only frame_byte moves in a level or attract demo, both move on the other
// screens, and on the overworld both move unless the map is held still.
void Session::count_frame() {
  const auto both = [this] {
    ++frame_byte;
    ++level_carry.tile_anim.counter;
  };
  switch (mode()) {
    case SessionMode::LoadingFileSelect:
      return;
    case SessionMode::Level:
    case SessionMode::AttractDemo:
      ++frame_byte;  // the level counts its own tile animation
      return;
    case SessionMode::Overworld:
      break;
    default:
      both();
      return;
  }
  // While a level start is pending, both count only inside a window after the animated frames:
  // with animated_frames 10 and kind 1, counter+1 must lie in 11..78.
  if (pending_start) {
    const std::uint32_t c = pending_start->counter + 1u;
    const std::uint32_t low = animated_frames(*pending_start);
    if (low < c && c <= pending_start->kind * 64u + low + 4u) both();
    return;
  }
  // The bell-room exit stops counting until its counter is within 2 of the limit, and the room
  // pause stops it only for its first 7 counts.
  const bool paused = transition.has_value() || interludes.arrival.flag != 0 ||
                      (interludes.bell_room_exit.flag != 0 &&
                       interludes.bell_room_exit.counter + 2u < interludes.bell_room_exit_limit) ||
                      (interludes.room_pause.flag != 0 && interludes.room_pause.counter < 7);
  if (!paused) both();
}

void Session::write_view_geometry(level::LevelContext& level) const {
  const render::ViewGeometry geometry{static_cast<int>(view.width), static_cast<int>(view.height)};
  const int lift = geometry.lift();
  objects::ViewState& objects_view = level.objects.view;
  objects_view.view_margin_x = static_cast<std::uint16_t>(std::max(geometry.margin_x(), 0));
  objects_view.view_margin_y = static_cast<std::uint16_t>(std::max(geometry.margin_y(), 0));
  objects_view.camera_lift = static_cast<std::uint16_t>(lift);
  const render::ViewPoint origin =
      render::camera_origin(geometry, level.camera.x, level.camera.y, 0, level.camera.bounds());
  // Maps level coordinates to the view: with width 160 the offset is 80 plus the camera origin's x
  // minus the camera's x, and the y offset also adds the lift.
  objects_view.view_offset_x = static_cast<std::int16_t>(geometry.width / 2 + origin.x - level.camera.x);
  objects_view.view_offset_y =
      static_cast<std::int16_t>(lift + geometry.height / 2 + origin.y - level.camera.y);
}

void Session::go_live_pending_start() {
  // Waits until the counter reaches the limit; moving pending_start out clears it, so the level
  // goes live only once.
  if (!pending_start || pending_start->counter < pending_start->limit) return;
  const std::unique_ptr<PendingLevelStart> start = std::move(pending_start);
  go_live_with_presentation(*start->level, settings.character);
  // The carry and the fifth save byte reach the new level before enter_mode takes ownership of it.
  give_level_carry(level_carry, *start->level);
  start->level->handed_on.fifth_save_byte = level_carry.fifth_save_byte;
  enter_mode(std::move(start->level));
}

void Session::request_room_music() {
  const map_sim::MapSim* map = overworld();
  if (map == nullptr) {
    room_music.flag = 0;
    return;
  }
  // Music is requested only when the screen changes. Leaving the map clears the flag, so the same
  // screen asks again on return, and a table value of 0 requests nothing.
  if (room_music.flag != 0 && room_music.value == map->screen) return;
  room_music = {1, map->screen};
  const std::uint8_t music = room_music_of(map->screen);
  if (music != 0) sound.music_request = music;
}

void Session::store_save(Frame& frame, const save::SaveSlot& record) {
  // The image is written only when a slot was chosen; the record still goes out and save_due is
  // set either way.
  if (chosen_slot.flag != 0) save_image.store_slot(chosen_slot.value, record.to_bytes());
  frame.out.saves.push_back(record);
  frame.out.save_due = true;
}

TickOutput Session::tick(const TickInput& input) {
  // The live level's drawn positions before this frame's step, and its carry.
  if (level::LevelContext* level = live_level()) {
    motion = render::motion_snapshot(*level);
    take_level_carry(*level, level_carry);
  } else {
    motion.reset();
  }
  // Only a Level-mode level gets view geometry, not an attract demo's level.
  if (auto* level = std::get_if<std::unique_ptr<level::LevelContext>>(&state)) write_view_geometry(**level);
  count_frame();
  ++tick_count;

  TickOutput out;
  Frame frame{input, out};
  const Joypad& pad = input.joypad;
  // A button counts as pressed only on the frame it goes down; the previous flags are updated
  // afterwards, so the next frame compares against this one.
  frame.a_pressed = pad.a && previous.a == 0;
  frame.b_pressed = pad.b && previous.b == 0;
  frame.start_pressed = pad.start && previous.start == 0;
  frame.select_pressed = pad.select && previous.select == 0;
  previous.a = pad.a ? 1 : 0;
  previous.b = pad.b ? 1 : 0;
  previous.start = pad.start ? 1 : 0;
  previous.select = pad.select ? 1 : 0;

  switch (mode()) {
    case SessionMode::Title:
      step_title(frame, std::get<TitleScreen>(state));
      break;
    case SessionMode::LoadingFileSelect:
      step_loading(frame, std::get<LoadingInterlude>(state));
      break;
    case SessionMode::FileSelect:
      step_file_select(frame, std::get<front_end::FileSelect>(state));
      break;
    case SessionMode::AttractDemo:
      step_attract_demo(frame, *std::get<std::unique_ptr<DemoPlayback>>(state));
      break;
    case SessionMode::Overworld:
      step_overworld(frame, *std::get<std::unique_ptr<map_sim::MapSim>>(state));
      break;
    case SessionMode::Level:
      step_level(frame, *std::get<std::unique_ptr<level::LevelContext>>(state));
      break;
    case SessionMode::CastleReveal:
      step_castle_reveal(frame, std::get<castle::CastleDoor>(state));
      break;
    case SessionMode::GameOver:
      step_game_over(frame, *std::get<std::unique_ptr<GameOverScreen>>(state));
      break;
  }
  // A start that goes live here already has a level in state for the status copies below.
  go_live_pending_start();
  request_room_music();
  sound.tick();
  if (frame.deferred_pulse != 0) sound.pulse_request = frame.deferred_pulse;
  if (auto* level = std::get_if<std::unique_ptr<level::LevelContext>>(&state)) {
    // The driver's status byte; the player's copy is the one the level's steps read.
    (*level)->sound_status.driver_status = sound.current_song;
    (*level)->player.current_music = sound.current_song;
  }
  // Notes the session queued come before any messages the mode step wrote, and the queue is then
  // emptied.
  out.messages.insert(out.messages.begin(), std::make_move_iterator(notes_.begin()),
                      std::make_move_iterator(notes_.end()));
  notes_.clear();
  return out;
}

}  // namespace orv2::session
