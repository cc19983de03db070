#pragma once

// The music sequencer: four tracks (pulse 1, pulse 2, wave, noise) that read byte-coded command
// streams from the music bank and emit the music queue's register writes, once per frame.

#include <array>
#include <cstdint>
#include <vector>

#include "core/audio/music_bank.hpp"
#include "core/audio/queues/sound_writes.hpp"

namespace orv2::audio {

// The channels whose track a running sound effect silences this frame (pulse 2 never is).
struct MuteSet {
  bool pulse1 = false;
  bool wave = false;
  bool noise = false;
};

// Track channel numbers as the song header orders them.
namespace track_channel {
inline constexpr std::uint8_t kPulse1 = 1;
inline constexpr std::uint8_t kPulse2 = 2;
inline constexpr std::uint8_t kWave = 3;
inline constexpr std::uint8_t kNoise = 4;
}  // namespace track_channel

// Wave-fade modes of the player.
namespace wave_fade {
inline constexpr std::uint8_t kOff = 0;
inline constexpr std::uint8_t kArmed = 1;
inline constexpr std::uint8_t kDone = 2;
}  // namespace wave_fade

// Bytes plus list entries one track may read in one frame. Real songs read a handful; a bank
// whose lists jump round a cycle without a note would otherwise never let the frame finish.
inline constexpr int kTrackReadBudget = 8192;

// Fields of a track's instrument bytes.
// Pulse byte 2: the duty bits (6-7), kept in place for the duty/length register.
constexpr std::uint8_t instrument_duty(std::uint8_t byte2) {
  return byte2 & 0xC0;
}
// Wave byte 2: the output level bits (5-6), kept in place for the output-level register.
constexpr std::uint8_t instrument_wave_level(std::uint8_t byte2) {
  return byte2 & 0x60;
}
// Wave byte 2 bit 7: drop to half level six frames before the next read.
constexpr bool instrument_halves_early(std::uint8_t byte2) {
  return (byte2 & 0x80) != 0;
}
// Pulse byte 1 low nibble: which release envelope to use.
constexpr std::uint8_t release_selector(std::uint8_t byte1) {
  return byte1 & 0x0F;
}

class MusicPlayer;

struct MusicTrack {
  std::uint16_t list_pointer = 0;            // address of the next pattern-list entry
  std::uint16_t read_pointer = 0;            // address of the next pattern byte
  std::uint16_t loop_start = 0;              // address the loop-end command returns to
  std::uint8_t channel = 0;                  // 1 pulse 1, 2 pulse 2, 3 wave, 4 noise
  std::uint8_t countdown = 1;                // frames to the next read
  std::uint8_t length = 0;                   // frames per note
  std::uint8_t loop_counter = 0;             // passes of the loop body left
  std::array<std::uint8_t, 3> instrument{};  // the 0x9D command's three bytes
  std::uint16_t period = 0;                  // 11-bit period of the last note
  std::uint8_t release_frame = 0;            // frames after the note start at which it is released
  std::uint8_t frames_since_note = 0;        // frames since the note started (wraps)
  std::uint8_t hold2 = 0;                    // hold flag 2
  std::uint8_t fade_counter = 0;             // frames into the wave fade
  std::uint8_t hold1 = 0;                    // hold flag 1
  std::uint8_t active = 0;                   // 1 while the song gives this track a list
  std::uint8_t rest = 0;                     // 1 when the last event was a rest
  std::uint8_t ended = 0;                    // 1 once the list ended (the song stops)

  explicit MusicTrack(std::uint8_t track_channel) : channel(track_channel) {}

  // One frame of this track.
  void tick(MusicPlayer& player, const MusicBank& bank, bool muted, std::vector<queues::ApuWrite>& queue);
  // Starts a note, rest or noise instrument with the current length.
  void play_note(MusicPlayer& player, const MusicBank& bank, std::uint8_t note, bool muted,
                 std::vector<queues::ApuWrite>& queue);

 private:
  void sustain(MusicPlayer& player, const MusicBank& bank, bool muted, std::vector<queues::ApuWrite>& queue);
  void read_event(MusicPlayer& player, const MusicBank& bank, bool muted,
                  std::vector<queues::ApuWrite>& queue);
  bool next_pattern(const MusicBank& bank, int& budget);
  void set_length(const MusicPlayer& player, const MusicBank& bank, std::uint8_t command);
};

class MusicPlayer {
 public:
  std::uint16_t length_table = 0x5C61;  // address of the 16-byte length table in use
  std::array<MusicTrack, 4> tracks{MusicTrack{track_channel::kPulse1}, MusicTrack{track_channel::kPulse2},
                                   MusicTrack{track_channel::kWave}, MusicTrack{track_channel::kNoise}};
  std::uint8_t song_id = 0;                  // the playing song, 0 when none
  std::uint8_t transpose = 0;                // added to every note byte, read as signed
  std::uint8_t wave_fade = wave_fade::kOff;  // 0 off, 1 armed, 2 done
  std::uint8_t fast = 0;                     // 1: songs play raised and with their fast length tables

  // Starts song 1-42; any other id does nothing.
  void start_song(std::uint8_t id, const MusicBank& bank);
  // One frame of every track; nothing while no song plays.
  void tick(const MusicBank& bank, MuteSet mute, std::vector<queues::ApuWrite>& queue);
};

}  // namespace orv2::audio
