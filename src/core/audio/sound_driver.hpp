#pragma once

// The game's sound driver, run once per frame at the end of the session's frame. The game leaves
// request bytes here; the tick turns them, the running music and the running sound effects into
// the frame's sound-register writes, collected in four queues for the sound-chip model.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/audio/effects/noise_effect.hpp"
#include "core/audio/effects/pulse_effect.hpp"
#include "core/audio/effects/wave_effect.hpp"
#include "core/audio/music_bank.hpp"
#include "core/audio/music_player.hpp"
#include "core/audio/queues/sound_writes.hpp"

namespace orv2::audio {

// Values of the pause request byte.
namespace pause_request {
inline constexpr std::uint8_t kNone = 0;
inline constexpr std::uint8_t kPause = 1;
inline constexpr std::uint8_t kResume = 2;
}  // namespace pause_request

// The music request that stops the music.
inline constexpr std::uint8_t kStopMusic = 255;

// Master volume bytes: left volume in bits 4-6, right in bits 0-2.
inline constexpr std::uint8_t kMasterVolumeNormal = 0x77;
inline constexpr std::uint8_t kMasterVolumeQuiet = 0x33;

// Which channels play at the effects volume this frame rather than the music volume.
struct EffectChannels {
  bool pulse1 = false;  // a pulse effect is active
  bool pulse2 = false;  // the pause jingle owns pulse 2
  bool wave = false;    // a wave effect is active
  bool noise = false;   // a noise effect the game asked for is active
};

class SoundDriver {
 public:
  explicit SoundDriver(std::span<const std::uint8_t, kMusicBankSize> music_bank);

  // One frame: empties the queues, handles the requests, steps the effects and the music, and
  // leaves every request byte at 0.
  void tick();
  // Silences every channel and ends every effect; the song id stays (callers clear it first).
  void stop_all();

  EffectChannels effect_channels() const;

  const MusicBank& music_bank() const { return bank_; }

  // This frame's writes.
  std::vector<queues::RegWrite> pulse_queue;  // pulse 1 (0-4) and pulse 2 (5-8)
  std::vector<queues::WaveWrite> wave_queue;  // wave registers and patterns
  std::vector<queues::RegWrite> noise_queue;  // noise (0-3)
  std::vector<queues::ApuWrite> music_queue;  // the music tracks' writes

  MusicPlayer music;

  std::uint8_t pulse_override = 0;  // set by pulse effects 15 and 16 while they run
  effects::NoiseEffect noise_effect;
  std::uint8_t paused = 0;                  // 1 while the game is paused
  std::uint8_t quiet = 0;                   // written by the session: lower master volume
  std::uint8_t noise_started_by_music = 0;  // 1: the running noise effect is the music's drum

  // Request bytes, written by the session before the tick.
  std::uint8_t pulse_request = 0;                     // 0 none, 1-24
  std::uint8_t wave_request = 0;                      // 0 none, 1-24
  std::uint8_t noise_request = 0;                     // 0 none, 1-11
  std::uint8_t music_request = 0;                     // 0 none, 1-42 start a song, 255 stop
  std::uint8_t current_song = 0;                      // output: the song now playing, 0 when none
  std::uint8_t pause_request = pause_request::kNone;  // 0 none, 1 pause, 2 resume
  std::uint8_t effect_parameter = 0;                  // written every frame; pulse effect 16 uses 1-4

  std::uint8_t master_volume = kMasterVolumeNormal;  // 0x77, or 0x33 while quiet

  effects::PulseEffect pulse_effect;
  effects::WaveEffect wave_effect;
  std::array<std::uint8_t, 16> saved_wave_pattern{};  // the last pattern the music loaded
  std::uint8_t jingle_timer = 0;                      // frames left of the pause-jingle note
  std::uint8_t jingle_step = 0;                       // pause-jingle note number

 private:
  void write_silence();
  void play_jingle_note(std::uint8_t note);
  void start_pulse_effect(std::uint8_t id);
  void handle_effect_requests();
  void scan_music_queue();

  effects::PulseEffectIo pulse_io() { return {pulse_override, effect_parameter, pulse_queue}; }
  effects::WaveEffectIo wave_io() { return {saved_wave_pattern, wave_queue}; }

  MusicBank bank_;
};

}  // namespace orv2::audio
