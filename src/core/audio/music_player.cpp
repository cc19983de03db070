/*
 * Sequences the four music tracks one frame at a time: MusicPlayer::tick calls each track's tick
 * in order pulse 1, pulse 2, wave, noise, and a track either holds its note (release and wave fade
 * writes) or reads pattern bytes until a note or rest. Patterns come from a list that next_pattern
 * walks, with jumps, through list_pointer. The length table, transpose and wave-fade mode live on
 * the player and are shared, so a command read by any track changes them for all. start_song must
 * run before tick does anything, and the first track whose list ends stops the whole song.
 */
#include "core/audio/music_player.hpp"

namespace orv2::audio {
namespace {

// Music-queue tags of each note channel's registers.
struct NoteTags {
  std::uint8_t first;      // sweep (pulse 1), duty/length (pulse 2) or DAC enable (wave)
  std::uint8_t envelope;   // envelope (pulse) or output level (wave)
  std::uint8_t frequency;  // frequency low; frequency high and control follows
};

constexpr NoteTags kPulse1Tags{queues::apu_tag::kPulse1Sweep, queues::apu_tag::kPulse1Envelope,
                               queues::apu_tag::kPulse1FrequencyLow};
constexpr NoteTags kPulse2Tags{queues::apu_tag::kPulse2DutyLength, queues::apu_tag::kPulse2Envelope,
                               queues::apu_tag::kPulse2FrequencyLow};
constexpr NoteTags kWaveTags{queues::apu_tag::kWaveDacEnable, queues::apu_tag::kWaveOutputLevel,
                             queues::apu_tag::kWaveFrequencyLow};

// Pattern command bytes.
constexpr std::uint8_t kEndOfPattern = 0x00;
constexpr std::uint8_t kRest = 0x01;
constexpr std::uint8_t kLastNote = 0x94;
constexpr std::uint8_t kSetHold1 = 0x95;
constexpr std::uint8_t kClearHold1 = 0x96;
constexpr std::uint8_t kSetHold2 = 0x97;
constexpr std::uint8_t kClearHold2 = 0x98;
constexpr std::uint8_t kArmWaveFade = 0x99;
constexpr std::uint8_t kClearWaveFade = 0x9A;
constexpr std::uint8_t kLoopStart = 0x9B;
constexpr std::uint8_t kLoopEnd = 0x9C;
constexpr std::uint8_t kInstrument = 0x9D;
constexpr std::uint8_t kLengthTable = 0x9E;
constexpr std::uint8_t kTranspose = 0x9F;
constexpr std::uint8_t kFirstLength = 0xA0;
constexpr std::uint8_t kLastLength = 0xAF;

// The noise-track note byte that stands for "start noise effect 3" instead of an instrument.
constexpr std::uint8_t kNoiseEffectNote = 0x1F;

// Length to use when the length table lies past the bank.
constexpr std::uint8_t kDefaultLength = 24;

// Queues one write with `value` in the first payload byte.
void emit(std::vector<queues::ApuWrite>& queue, std::uint8_t tag, std::uint8_t value) {
  queues::ApuWrite item;
  item.tag = tag;
  item.payload[0] = value;
  queue.push_back(item);
}

// Returns null for noise; every caller dereferences it only on pulse or wave paths, since
// play_note leaves before this for noise and sustain checks is_pulse.
const NoteTags* note_tags(std::uint8_t channel) {
  switch (channel) {
    case track_channel::kPulse1:
      return &kPulse1Tags;
    case track_channel::kPulse2:
      return &kPulse2Tags;
    case track_channel::kWave:
      return &kWaveTags;
    default:
      return nullptr;
  }
}

bool is_pulse(std::uint8_t channel) {
  return channel == track_channel::kPulse1 || channel == track_channel::kPulse2;
}

// The release frame for release-control byte `control` (high nibble 1-F) and a note length.
std::uint8_t release_frame_for(std::uint8_t control, std::uint8_t length) {
  // Length 24 gives 18 frames for control below 0x40, 6 below 0x80 and 12 otherwise.
  int frame = 0;
  if (control < 0x40) {
    frame = length / 2 + length / 4;  // three quarters
  } else if (control < 0x80) {
    frame = length / 4;
  } else {
    frame = length / 2;
  }
  // Short notes are clamped to release at frame 2, e.g. length 3 with control 0x50 gives 0 and
  // becomes 2.
  return static_cast<std::uint8_t>(frame < 2 ? 2 : frame);
}

}  // namespace

// start_song leaves countdown at 1, so the first tick reads at once; a note then lasts `length`
// frames, and a length of 0 wraps countdown to 255.
void MusicTrack::tick(MusicPlayer& player, const MusicBank& bank, bool muted,
                      std::vector<queues::ApuWrite>& queue) {
  if (active == 0) {
    return;
  }
  --countdown;
  if (countdown != 0) {
    sustain(player, bank, muted, queue);
    return;
  }
  read_event(player, bank, muted, queue);
}

void MusicTrack::sustain(MusicPlayer& player, const MusicBank& bank, bool muted,
                         std::vector<queues::ApuWrite>& queue) {
  // Bit 7 of the wave instrument halves the level shortly before the next read; the game makes
  // this write even while an effect owns the channel.
  if (channel == track_channel::kWave && countdown == 6 && instrument_halves_early(instrument[2])) {
    // This check sits before the muted test on purpose, so the write is queued even for a muted
    // track.
    emit(queue, queues::apu_tag::kWaveOutputLevel, 0x40);
  }
  // A muted track or a rest makes no further writes while it holds.
  if (muted || rest != 0) {
    return;
  }
  if (channel == track_channel::kWave) {
    // The fade counts only frames with both hold flags clear; it writes at frames 3, 5, 7 and 13,
    // then sets kDone so no more fade writes occur until play_note re-arms it.
    if (hold1 == 0 && hold2 == 0 && player.wave_fade == wave_fade::kArmed) {
      ++fade_counter;
      switch (fade_counter) {
        case 3:
          emit(queue, queues::apu_tag::kWaveOutputLevel, 0x40);
          break;
        case 5:
          emit(queue, queues::apu_tag::kWaveOutputLevel, 0x60);
          break;
        case 7:
          emit(queue, queues::apu_tag::kWaveOutputLevel, 0x00);
          break;
        case 13:
          player.wave_fade = wave_fade::kDone;
          emit(queue, queues::apu_tag::kWaveOutputLevel, 0x00);
          break;
        default:
          break;
      }
    }
    return;
  }
  // frames_since_note is bumped by MusicPlayer::tick after the tracks run, so the release fires on
  // the frame matching release_frame; an instrument byte 1 of 0 never releases.
  if (is_pulse(channel) && instrument[1] != 0 && frames_since_note == release_frame) {
    const NoteTags& tags = *note_tags(channel);
    const std::uint8_t selector = release_selector(instrument[1]);
    // Selector 0 wraps round to the 256th byte after the table's start.
    const std::uint8_t release =
        bank.byte_at_offset(kReleaseEnvelopeOffset + static_cast<std::uint8_t>(selector - 1));
    emit(queue, tags.envelope, release);
    // The high frequency byte is sent again with bit 7 set so the channel restarts with the
    // release envelope.
    emit(queue, static_cast<std::uint8_t>(tags.frequency + 1), static_cast<std::uint8_t>(period >> 8 | 0x80));
  }
}

// Each list entry costs one unit of the budget shared with read_event; a high byte of 0xFF reads
// the following word as the new list address, any other nonzero high byte becomes the pattern
// address, e.g. entry 0x5F10 sets read_pointer to 0x5F10.
bool MusicTrack::next_pattern(const MusicBank& bank, int& budget) {
  for (;;) {
    if (budget-- <= 0) {
      return false;
    }
    const std::uint16_t entry = bank.word_at(list_pointer);
    list_pointer = static_cast<std::uint16_t>(list_pointer + 2);
    const std::uint8_t high = static_cast<std::uint8_t>(entry >> 8);
    if (high == 0xFF) {  // jump: the next word is the list to go on with
      list_pointer = bank.word_at(list_pointer);
      continue;
    }
    if (high == 0x00) {  // end of the song (also a list past the bank, which reads 0)
      return false;
    }
    read_pointer = entry;
    return true;
  }
}

// The command's low nibble indexes the shared length table, so 0xA3 reads length_table + 3;
// release_frame is recomputed only when instrument byte 1 has a nonzero high nibble, otherwise the
// previous value stays.
void MusicTrack::set_length(const MusicPlayer& player, const MusicBank& bank, std::uint8_t command) {
  const auto address = static_cast<std::uint16_t>(player.length_table + (command & 0x0F));
  length = bank.byte_at(address, kDefaultLength);
  if (instrument[1] >= 0x10) {
    release_frame = release_frame_for(instrument[1], length);
  }
}

void MusicTrack::read_event(MusicPlayer& player, const MusicBank& bank, bool muted,
                            std::vector<queues::ApuWrite>& queue) {
  // The budget counts every pattern byte and list entry read this frame; running out sets ended,
  // which stops the song in MusicPlayer::tick.
  int budget = kTrackReadBudget;
  const auto next_byte = [&] {
    --budget;
    const std::uint8_t byte = bank.byte_at(read_pointer);
    read_pointer = static_cast<std::uint16_t>(read_pointer + 1);
    return byte;
  };
  for (;;) {
    if (budget <= 0) {
      ended = 1;
      return;
    }
    const std::uint8_t command = next_byte();
    if (command == kEndOfPattern) {
      // End of pattern moves to the next list entry and keeps reading within the same frame.
      if (!next_pattern(bank, budget)) {
        ended = 1;
        return;
      }
    } else if (command <= kLastNote) {
      play_note(player, bank, command, muted, queue);
      return;
    } else if (command >= kFirstLength && command <= kLastLength) {
      set_length(player, bank, command);
      // The byte after a length command is always taken as the note, without being checked as a
      // command.
      play_note(player, bank, next_byte(), muted, queue);
      return;
    } else {
      switch (command) {
        case kSetHold1:
          hold1 = 1;
          break;
        case kClearHold1:
          hold1 = 0;
          break;
        case kSetHold2:
          hold2 = 1;
          break;
        case kClearHold2:
          hold2 = 0;
          break;
        case kArmWaveFade:
          player.wave_fade = wave_fade::kArmed;
          break;
        case kClearWaveFade:
          player.wave_fade = wave_fade::kOff;
          break;
        case kLoopStart:
          loop_counter = next_byte();
          loop_start = read_pointer;
          break;
        // A loop started with count 3 plays its body three times: the counter goes 3 to 2 and 2 to
        // 1 with jumps back, then 1 is cleared and reading falls through; counts 0 or 1 play it
        // once.
        case kLoopEnd:
          if (loop_counter >= 2) {
            --loop_counter;
            read_pointer = loop_start;
          } else {
            loop_counter = 0;
          }
          break;
        // The instrument bytes are stored even when muted; on the wave channel bytes 0 and 1 form
        // the pattern address, and the pattern is queued after a DAC-off write only when unmuted
        // and all 16 bytes lie inside the bank.
        case kInstrument: {
          instrument[0] = next_byte();
          instrument[1] = next_byte();
          instrument[2] = next_byte();
          std::array<std::uint8_t, 16> pattern{};
          const auto address = static_cast<std::uint16_t>(instrument[1] << 8 | instrument[0]);
          if (channel == track_channel::kWave && !muted && bank.pattern_at(address, pattern)) {
            emit(queue, kWaveTags.first, 0x00);
            queues::ApuWrite item;
            item.tag = queues::apu_tag::kWavePattern;
            item.payload = pattern;
            queue.push_back(item);
          }
          break;
        }
        case kLengthTable: {
          const std::uint8_t low = next_byte();
          const std::uint8_t high = next_byte();
          player.length_table = static_cast<std::uint16_t>(high << 8 | low);
          break;
        }
        case kTranspose:
          player.transpose = next_byte();
          break;
        default:  // 0xB0-0xFF mean nothing
          break;
      }
    }
  }
}

void MusicTrack::play_note(MusicPlayer& player, const MusicBank& bank, std::uint8_t note, bool muted,
                           std::vector<queues::ApuWrite>& queue) {
  // Timing resets on every note even when muted, so the track stays in step while an effect owns
  // the channel.
  countdown = length;
  frames_since_note = 0;
  // A new wave note re-arms the fade from frame 0 whether it was armed or done.
  if (channel == track_channel::kWave && player.wave_fade != wave_fade::kOff) {
    player.wave_fade = wave_fade::kArmed;
    fade_counter = 0;
  }

  if (channel == track_channel::kNoise) {
    if (muted) {
      return;
    }
    if (note == kNoiseEffectNote) {
      emit(queue, queues::apu_tag::kNoiseEffectMarker, 0);
      return;
    }
    // Instrument n: envelope at +n, length at +n+2, polynomial at +n+3, control at +n+4.
    const std::size_t base = kNoiseInstrumentOffset + note;
    // An instrument whose control byte would lie past the bank queues nothing.
    if (base + 4 >= kMusicBankSize) {
      return;
    }
    // The noise writes go out in tag order length, envelope, polynomial, then control with bit 7
    // set.
    emit(queue, queues::apu_tag::kNoiseLength, bank.byte_at_offset(base + 2));
    emit(queue, queues::apu_tag::kNoiseLength + 1, bank.byte_at_offset(base));
    emit(queue, queues::apu_tag::kNoiseLength + 2, bank.byte_at_offset(base + 3));
    emit(queue, queues::apu_tag::kNoiseLength + 3,
         static_cast<std::uint8_t>(bank.byte_at_offset(base + 4) | 0x80));
    return;
  }

  if (note == kRest) {
    rest = 1;
  } else {
    rest = 0;
    // Transpose is added as a signed byte to a byte offset into the period table, e.g. note 0x20
    // with transpose 0xFC reads the word at offset 0x1C; a rest keeps the previous period.
    const long offset =
        static_cast<long>(kPeriodTableOffset) + note + static_cast<std::int8_t>(player.transpose);
    period = offset < 0 ? 0 : bank.word_at_offset(static_cast<std::size_t>(offset));
  }
  if (muted) {
    return;
  }
  const NoteTags& tags = *note_tags(channel);
  const auto frequency_low = static_cast<std::uint8_t>(period & 0xFF);
  const auto frequency_high = static_cast<std::uint8_t>(period >> 8 | 0x80);  // retrigger
  const std::uint8_t duty = instrument_duty(instrument[2]);
  switch (channel) {
    case track_channel::kPulse1:
      emit(queue, tags.first, 0x00);  // sweep off
      emit(queue, 1, duty);
      break;
    case track_channel::kPulse2:
      emit(queue, tags.first, duty);
      break;
    default:
      emit(queue, tags.first, 0x80);  // DAC on
      emit(queue, 10, 0x00);          // length
      break;
  }
  // A pulse rest writes 0x08 and a wave rest 0x00; otherwise pulse uses instrument byte 0 and wave
  // the level bits of byte 2.
  std::uint8_t level = 0x08;  // rest: volume 0 with the DAC on
  if (channel == track_channel::kWave) {
    level = rest != 0 ? 0x00 : instrument_wave_level(instrument[2]);
  } else if (rest == 0) {
    level = instrument[0];
  }
  emit(queue, tags.envelope, level);
  emit(queue, tags.frequency, frequency_low);
  emit(queue, static_cast<std::uint8_t>(tags.frequency + 1), frequency_high);
}

// fast is sticky across songs: song 9 sets it, songs 2, 3, 12, 15 and 24 clear it, and others keep
// it, which raises transpose by 4 and takes the length table from header + 3 instead of + 1.
void MusicPlayer::start_song(std::uint8_t id, const MusicBank& bank) {
  const std::uint16_t header = song_address(id);
  if (header == 0) {
    return;
  }
  song_id = id;
  if (id == 9) {
    fast = 1;
  } else if (id == 2 || id == 3 || id == 12 || id == 15 || id == 24) {
    fast = 0;
  }
  transpose = static_cast<std::uint8_t>(bank.byte_at(header) + 4 * fast);
  length_table = bank.word_at(static_cast<std::uint16_t>(header + (fast != 0 ? 3 : 1)));
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    MusicTrack& track = tracks[i];
    // Track i's list address is the word at header + 5 + 2i; its first entry is read at once, with
    // no check for a jump or end entry.
    track.list_pointer = bank.word_at(static_cast<std::uint16_t>(header + 5 + 2 * i));
    // A track given list address 0 stays inactive, and its tick returns at once.
    track.active = track.list_pointer != 0 ? 1 : 0;
    if (track.active != 0) {
      track.read_pointer = bank.word_at(track.list_pointer);
      track.list_pointer = static_cast<std::uint16_t>(track.list_pointer + 2);
    } else {
      track.read_pointer = 0;
    }
    // Instrument, length, hold flags and rest are not reset here and carry over from the previous
    // song.
    track.loop_start = 0;
    track.countdown = 1;
    track.loop_counter = 0;
    track.frames_since_note = 0;
    track.ended = 0;
  }
}

void MusicPlayer::tick(const MusicBank& bank, MuteSet mute, std::vector<queues::ApuWrite>& queue) {
  if (song_id == 0) {
    return;
  }
  // The mute array is indexed by track, so pulse 2 is never muted.
  const std::array<bool, 4> muted{mute.pulse1, false, mute.wave, mute.noise};
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    tracks[i].tick(*this, bank, muted[i], queue);
    // The tracks after the one that ended skip this frame, and frames_since_note is not advanced.
    if (tracks[i].ended != 0) {
      song_id = 0;
      return;
    }
  }
  // Only the first three tracks count frames since the note, since release timing is read only by
  // pulse tracks and the noise track never uses it.
  for (std::size_t i = 0; i < 3; ++i) {
    ++tracks[i].frames_since_note;
  }
}

}  // namespace orv2::audio
