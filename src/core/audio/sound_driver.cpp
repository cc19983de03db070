/*
 * Turns the game's request bytes into one frame of sound-register writes, refilling the pulse,
 * wave, noise and music queues on each tick. A pause silences the channels and runs a jingle on
 * pulse 2 with requests ignored. Otherwise a music request stops or restarts the song, and without
 * one the effects are started or stepped before the music player ticks with the channels of active
 * effects muted. A scan of the music queue then saves wave patterns and starts the music's drum.
 */
#include "core/audio/sound_driver.hpp"

namespace orv2::audio {
namespace {

namespace noise_index = queues::noise_index;
namespace pulse_index = queues::pulse_index;

// Volume 0 with the DAC on, and the retrigger bit: together they silence a channel.
constexpr std::uint8_t kSilentEnvelope = 0x08;
constexpr std::uint8_t kRetrigger = 0x80;

// The pause jingle on pulse 2, notes 1-5.
struct JingleNote {
  std::uint8_t frequency_low;  // pulse 2 frequency low
  std::uint8_t frames;         // how long the note lasts
};
// Row n-1 holds note n: note 3, for example, plays frequency low 0xD1 for 12 frames.
constexpr std::array<JingleNote, 5> kJingle = {{
    {0xBE, 5},
    {0xC1, 5},
    {0xD1, 12},
    {0xB6, 7},
    {0xBA, 15},
}};
// After the last note the timer runs down this long, again and again, playing nothing.
constexpr std::uint8_t kJingleRestFrames = 240;

// Enough room for a busy frame, so the queues never grow in steady play.
constexpr std::size_t kQueueCapacity = 64;

// The drum hit the music's noise-effect marker starts.
constexpr std::uint8_t kMusicDrumEffect = 3;

void write(std::vector<queues::RegWrite>& queue, std::uint8_t index, std::uint8_t value) {
  queue.push_back(queues::RegWrite{index, value});
}

}  // namespace

SoundDriver::SoundDriver(std::span<const std::uint8_t, kMusicBankSize> music_bank) : bank_(music_bank) {
  pulse_queue.reserve(kQueueCapacity);
  wave_queue.reserve(kQueueCapacity);
  noise_queue.reserve(kQueueCapacity);
  music_queue.reserve(kQueueCapacity);
}

// Envelopes come first at 0x08, which envelope_dac_on reads as on at volume 0, then the retrigger
// writes, then pulse 1's sweep at 0 and the wave DAC off; the tests expect exactly this order.
void SoundDriver::write_silence() {
  write(pulse_queue, pulse_index::kPulse1Envelope, kSilentEnvelope);
  write(pulse_queue, pulse_index::kPulse2Envelope, kSilentEnvelope);
  write(noise_queue, noise_index::kEnvelope, kSilentEnvelope);
  write(pulse_queue, pulse_index::kPulse1FrequencyHigh, kRetrigger);
  write(pulse_queue, pulse_index::kPulse2FrequencyHigh, kRetrigger);
  write(noise_queue, noise_index::kControl, kRetrigger);
  write(pulse_queue, pulse_index::kPulse1Sweep, 0x00);
  queues::WaveWrite dac_off;
  dac_off.tag = queues::wave_tag::kDacEnable;
  wave_queue.push_back(dac_off);
}

void SoundDriver::stop_all() {
  write_silence();
  pulse_effect = effects::PulseEffect{};
  const std::uint8_t alternation = wave_effect.alternation;
  wave_effect = effects::WaveEffect{};
  wave_effect.alternation = alternation;
  pause_request = pause_request::kNone;
  quiet = 0;
  pulse_override = 0;
  noise_effect = effects::NoiseEffect{};
  jingle_timer = 0;
  jingle_step = 0;
  music.wave_fade = wave_fade::kOff;
  // Each track's holds and fade counter are zeroed, but song_id is left alone, so callers that
  // mean to stop the music clear it first.
  for (MusicTrack& track : music.tracks) {
    track.hold1 = 0;
    track.hold2 = 0;
    track.fade_counter = 0;
  }
}

void SoundDriver::play_jingle_note(std::uint8_t note) {
  if (note < 1 || note > kJingle.size()) {
    return;
  }
  const JingleNote& row = kJingle[note - 1];
  // Duty 2 with length load 0, envelope volume 10 falling with period 1, and 0xC7 triggers with
  // length enabled and frequency bits 8-10 all set.
  write(pulse_queue, pulse_index::kPulse2DutyLength, 0x80);
  write(pulse_queue, pulse_index::kPulse2Envelope, 0xA1);
  write(pulse_queue, pulse_index::kPulse2FrequencyLow, row.frequency_low);
  write(pulse_queue, pulse_index::kPulse2FrequencyHigh, 0xC7);
  jingle_timer = row.frames;
}

void SoundDriver::start_pulse_effect(std::uint8_t id) {
  pulse_effect.id = id;
  pulse_effect.start(pulse_io());
}

void SoundDriver::handle_effect_requests() {
  master_volume = quiet != 0 ? kMasterVolumeQuiet : kMasterVolumeNormal;

  const std::uint8_t pulse = pulse_request;
  switch (pulse) {
    case 0:
      if (pulse_effect.active()) {
        pulse_effect.step(pulse_io());
      }
      break;
    case 9:
    case 16:
    case 19:
    case 20:
    case 23:  // these pre-empt anything
      start_pulse_effect(pulse);
      break;
    case 12:
    case 15:
    case 17:  // these stop the music first
      music.song_id = 0;
      stop_all();
      start_pulse_effect(pulse);
      break;
    // Any other id waits while a protected effect runs, unless the override flag is up.
    default:
      if (pulse_effect.is_protected == 0 || pulse_override != 0) {
        start_pulse_effect(pulse);
      }
      break;
  }

  const std::uint8_t wave = wave_request;
  if (wave != 0) {
    // Request 20 starts even while a wave effect holds the lock.
    if (wave == 20 || wave_effect.lock == 0) {
      wave_effect.id = wave;
      wave_effect.start(wave_io());
    }
  } else if (wave_effect.active()) {
    wave_effect.step(wave_io());
  }

  const std::uint8_t noise = noise_request;
  if (noise != 0) {
    noise_effect.id = noise;
    noise_effect.start(noise_queue);
    noise_started_by_music = 0;
  } else if (noise_effect.active()) {
    noise_effect.step(noise_queue);
  }

  // Taken after this frame's starts and steps, so an effect that has just ended no longer mutes
  // its channel.
  const MuteSet mute{pulse_effect.active(), wave_effect.active(), noise_effect.active()};
  music.tick(bank_, mute, music_queue);
  current_song = music.song_id;
}

void SoundDriver::scan_music_queue() {
  bool drum = false;
  for (const queues::ApuWrite& item : music_queue) {
    if (item.tag == queues::apu_tag::kWavePattern) {
      saved_wave_pattern = item.payload;
    } else if (item.tag == queues::apu_tag::kNoiseEffectMarker) {
      drum = true;
    }
  }
  // The drum only starts on an idle noise channel, so a running effect the game asked for keeps
  // it.
  if (drum && !noise_effect.active()) {
    noise_effect.id = kMusicDrumEffect;
    noise_effect.start(noise_queue);
    noise_started_by_music = 1;
  }
}

void SoundDriver::tick() {
  pulse_queue.clear();
  wave_queue.clear();
  noise_queue.clear();
  music_queue.clear();

  bool handle_requests = true;
  if (pause_request == pause_request::kResume) {
    pulse_effect.is_protected = 0;
    wave_effect.lock = 0;
    paused = 0;
  } else if (pause_request == pause_request::kPause) {
    write_silence();
    // The effects stop where they are; only their active ids go.
    pulse_effect.active_id = 0;
    wave_effect.active_id = 0;
    noise_effect.active_id = 0;
    jingle_step = 0;
    paused = 1;
    // The pause frame plays note 2 but leaves the step at 0, so when that note's 5 frames run out
    // note 1 plays, then notes 2-5 in turn.
    play_jingle_note(2);
    handle_requests = false;
  } else if (paused != 0) {
    --jingle_timer;
    if (jingle_timer == 0) {
      ++jingle_step;
      // After note 5 the step is held at 5 and the 240-frame timer just repeats without writes.
      if (jingle_step == 6) {
        jingle_timer = kJingleRestFrames;
        jingle_step = 5;
      } else {
        play_jingle_note(jingle_step);
      }
    }
    handle_requests = false;
  }

  if (handle_requests) {
    if (music_request == kStopMusic) {
      music.song_id = 0;
      stop_all();
      current_song = 0;
    } else if (music_request != 0) {
      stop_all();
      music.start_song(music_request, bank_);
      // Copied from song_id rather than the request, so it reports whatever start_song left there.
      current_song = music.song_id;
      music.tick(bank_, MuteSet{}, music_queue);
      current_song = music.song_id;
      scan_music_queue();
    } else {
      handle_effect_requests();
      scan_music_queue();
    }
  }

  // Requests the tick skipped, during a pause or in a music-request frame, are lost here.
  pause_request = pause_request::kNone;
  pulse_request = 0;
  wave_request = 0;
  noise_request = 0;
  music_request = 0;
}

EffectChannels SoundDriver::effect_channels() const {
  return {pulse_effect.active(), paused != 0, wave_effect.active(),
          noise_effect.active() && noise_started_by_music == 0};
}

}  // namespace orv2::audio
