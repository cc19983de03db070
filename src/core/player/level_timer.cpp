// The level time and the death fall.

#include "core/bcd/bcd.hpp"
#include "core/player/effect_tables.hpp"
#include "core/player/movement.hpp"

namespace orv2::player {
namespace {

constexpr std::uint8_t kSoundTimeUp = 0x0F;
constexpr std::uint8_t kSoundTimeWarning = 0x0E;
constexpr std::uint8_t kMusicHurry = 9;
constexpr std::uint8_t kMusicStar = 4;
constexpr std::uint8_t kMusicDeath = 2;
// Songs 0x20..0x23 have their hurried versions four songs on.
constexpr std::uint8_t kHurriedOffset = 4;
constexpr std::uint8_t kDeathCountdown = 0xC0;

}  // namespace

// Nothing counts while timer_stop, any hurt state or the auto-walk is set. second_counter counts
// frames down; a tick is due only on the frame where it was 1, and that frame reloads
// kSecondFrames (48 in the tests).
void PlayerSim::tick_level_timer() {
  if (timer_stop != 0 || hurt != kHurtNone || auto_walk != 0) return;
  const std::uint8_t before = second_counter;
  second_counter = u8(second_counter - 1);
  if (before != 1) return;
  second_counter = kSecondFrames;

  if (time_high == 0 && time_low == 0) {
    timer_warning = 0;
    hurt = kHurtKilled;
    sound_1 = kSoundTimeUp;
    return;
  }
  // BCD borrow: 300 becomes 299 by setting the low byte to 0x99 and lowering the high byte.
  if (time_low == 0) {
    time_low = 0x99;
    time_high = u8(time_high - 1);
  } else {
    time_low = bcd::decrement(time_low);
  }
  if (time_high == 1 && time_low == 0) music_request = kMusicHurry;
  if (time_high != 0) return;
  // From 010 down, each due tick warns again. Below 100, every due tick asks for a song again
  // unless a pipe travel is running.
  if (time_low <= 0x10) {
    timer_warning = 1;
    sound_2 = kSoundTimeWarning;
  }
  if (pipe_state < kPipeDown) {
    // Songs 0x20..0x23 switch to their hurried version even while a star runs; for example, 0x21
    // asks for 0x25.
    if ((level_music & 0xFC) == 0x20) {
      music_request = u8(level_music + kHurriedOffset);
    } else if (star_high != 0) {
      music_request = kMusicStar;
    } else {
      music_request = level_music;
    }
  }
}

void PlayerSim::scripted_vertical_move(std::uint16_t camera_y_now) {
  // An index past the end of the fall table uses the table's last step.
  const std::size_t index = vertical_index < kDeathFall.size() ? vertical_index : kDeathFall.size() - 1;
  const int delta = kDeathFall[index];
  if (virtual_y_flag == 0) {
    virtual_y = y;
    virtual_y_flag = 1;
  }
  virtual_y = u16(virtual_y + delta);
  // Only the low byte moves: the console keeps the fall on the screen it started on.
  y = static_cast<std::uint16_t>((y & 0xFF00) | u8(y + delta));

  bool ended = false;
  if (arena_mode != 0) {
    ended = static_cast<int>(virtual_y) >= arena_y + arena_height + 6;
  } else {
    ended = (u8((y & 0xFF) - (camera_y_now & 0xFF) + 0x62) & 0xF0) == 0xB0;
  }
  if (!ended) {
    // The index never goes below 1, so the fall ends up repeating the step at index 1.
    if (vertical_index > 1) --vertical_index;
    return;
  }
  music_request = kMusicDeath;
  death_flag = 1;
  timer = kDeathCountdown;
  power = 0;
  blink_timer = 0;
}

}  // namespace orv2::player
