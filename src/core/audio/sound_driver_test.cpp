/*
 * Drives a SoundDriver over a small two-song bank and compares each frame's queues, traced as
 * index:value strings, with the writes the driver should make. The tests cover silencing, song
 * starts and stops, pulse protection and override, the wave lock, the music's drum, the saved wave
 * pattern, the pause jingle and the quiet volume. Each test builds its own bank and driver, and a
 * frame's writes are traced right after its tick because the next tick clears the queues.
 */
#include "core/audio/sound_driver.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/music_bank.hpp"
#include "tests/support/register_trace.hpp"

namespace orv2::audio {
namespace {

using test::MusicBankBuilder;
using test::SongHeader;
using test::trace;

// write_silence's writes in its order: the envelopes at 0x08, the retriggers at 0x80, then pulse
// 1's sweep and the wave DAC-off tag, both 00.
const char* const kPulseSilence = "2:08 6:08 4:80 8:80 0:00";
const char* const kNoiseSilence = "1:08 3:80";
const char* const kWaveSilence = "0:00";

// Song 1: pulse 1 alternates two four-frame notes for ever. Song 2: the noise track asks for
// the music's drum every second frame.
MusicBankBuilder make_bank() {
  MusicBankBuilder builder;
  const std::uint16_t lengths = builder.add({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  // These periods show up in the writes: 0x0734 becomes frequency low 0x34 and frequency high
  // 0x87, the trigger bit plus bits 8-10 of the period.
  builder.set_period(0x10, 0x0734);
  builder.set_period(0x12, 0x0556);
  const std::uint16_t melody = builder.add({0x9D, 0xF0, 0x00, 0x80, 0xA3, 0x10, 0xA3, 0x12, 0x00});
  const std::uint16_t melody_list = builder.next_address();
  builder.add_list({melody, 0xFF00, melody_list});
  builder.set_song(1, SongHeader{0, lengths, lengths, {melody_list, 0, 0, 0}});
  const std::uint16_t drums = builder.add({0xA1, 0x1F, 0x00});
  const std::uint16_t drum_list = builder.next_address();
  builder.add_list({drums, 0xFF00, drum_list});
  builder.set_song(2, SongHeader{0, lengths, lengths, {0, 0, 0, drum_list}});
  return builder;
}

struct Frame {
  std::string pulse;
  std::string wave;
  std::string noise;
  std::string music;
};

Frame tick(SoundDriver& driver) {
  driver.tick();
  return {trace(driver.pulse_queue), trace(driver.wave_queue), trace(driver.noise_queue),
          trace(driver.music_queue)};
}

TEST(SoundDriver, StartsIdle) {
  const MusicBankBuilder bank = make_bank();
  SoundDriver driver(bank.bytes());
  const Frame frame = tick(driver);
  // With no requests nothing is written, and the volume is the normal 0x77 because quiet is 0.
  EXPECT_EQ(frame.pulse + frame.wave + frame.noise + frame.music, "");
  EXPECT_EQ(driver.master_volume, 0x77);
  EXPECT_EQ(driver.current_song, 0);
}

TEST(SoundDriver, StopRequestSilencesAndDropsThatFramesEffectRequests) {
  const MusicBankBuilder bank = make_bank();
  SoundDriver driver(bank.bytes());
  driver.music_request = 1;
  tick(driver);
  EXPECT_EQ(driver.current_song, 1);

  driver.music_request = kStopMusic;
  // These requests arrive with the stop and are dropped: the music-request branch skips effect
  // handling and the tick clears every request byte.
  driver.pulse_request = 2;
  driver.wave_request = 2;
  driver.noise_request = 1;
  const Frame frame = tick(driver);
  EXPECT_EQ(frame.pulse, kPulseSilence);
  EXPECT_EQ(frame.wave, kWaveSilence);
  EXPECT_EQ(frame.noise, kNoiseSilence);
  EXPECT_EQ(frame.music, "");
  EXPECT_EQ(driver.current_song, 0);
  EXPECT_FALSE(driver.pulse_effect.active());
  EXPECT_FALSE(driver.wave_effect.active());
  EXPECT_FALSE(driver.noise_effect.active());
  EXPECT_EQ(driver.music_request, 0);
  EXPECT_EQ(driver.pulse_request, 0);
  EXPECT_EQ(driver.wave_request, 0);
  EXPECT_EQ(driver.noise_request, 0);
  EXPECT_EQ(tick(driver).music, "");
}

TEST(SoundDriver, StartingASongEndsEveryEffectAndPlaysUnmuted) {
  const MusicBankBuilder bank = make_bank();
  SoundDriver driver(bank.bytes());
  driver.pulse_request = 1;
  driver.wave_request = 2;
  driver.noise_request = 1;
  tick(driver);
  ASSERT_TRUE(driver.pulse_effect.active() && driver.wave_effect.active() && driver.noise_effect.active());

  driver.music_request = 1;
  driver.pulse_request = 2;  // dropped
  const Frame frame = tick(driver);
  // stop_all silenced the effects started the frame before, and the song's first frame plays
  // unmuted.
  EXPECT_EQ(frame.pulse, kPulseSilence);
  // Pulse 1's first note in the music queue, with the period 0x0734 split over frequency low and
  // high.
  EXPECT_EQ(frame.music, "0:00 1:80 2:F0 3:34 4:87");
  EXPECT_FALSE(driver.pulse_effect.active());
  EXPECT_FALSE(driver.wave_effect.active());
  EXPECT_FALSE(driver.noise_effect.active());
  EXPECT_EQ(driver.current_song, 1);
}

TEST(SoundDriver, AnUnknownSongSilencesButTheOldSongGoesOn) {
  const MusicBankBuilder bank = make_bank();
  SoundDriver driver(bank.bytes());
  driver.music_request = 1;
  tick(driver);
  // 43 is past the 1-42 song range: stop_all still silences, but song_id and so current_song stay
  // 1.
  driver.music_request = 43;
  const Frame frame = tick(driver);
  EXPECT_EQ(frame.pulse, kPulseSilence);
  EXPECT_EQ(driver.current_song, 1);
}

TEST(SoundDriver, PulseRequestsRespectProtectedEffects) {
  const MusicBankBuilder bank = make_bank();
  SoundDriver driver(bank.bytes());
  driver.pulse_request = 8;  // protected
  tick(driver);

  driver.pulse_request = 3;
  // Effect 8 stays protected and no override is set, so request 3 is ignored and nothing is
  // written.
  const Frame ignored = tick(driver);
  EXPECT_EQ(ignored.pulse, "");
  EXPECT_EQ(driver.pulse_effect.active_id, 8);

  driver.pulse_request = 9;  // pre-empts
  const Frame started = tick(driver);
  EXPECT_EQ(started.pulse, "0:00 1:80 2:C7 3:B5 4:87");
  EXPECT_EQ(driver.pulse_effect.active_id, 9);

  // While pulse effect 15 runs its override flag lets any request through.
  driver.pulse_request = 15;
  tick(driver);
  // Effect 15 is also one that stops the music, which here is already idle.
  EXPECT_EQ(driver.pulse_override, 1);
  driver.pulse_request = 3;
  tick(driver);
  EXPECT_EQ(driver.pulse_effect.active_id, 3);
}

TEST(SoundDriver, SomePulseEffectsStopTheMusic) {
  struct Case {
    std::uint8_t id;
    bool stops_music;
  };
  // 12, 15 and 17 clear the song and run stop_all first; 19 pre-empts without stopping the music;
  // 2 is let through because nothing protected runs.
  for (const Case c : {Case{12, true}, Case{15, true}, Case{17, true}, Case{19, false}, Case{2, false}}) {
    const MusicBankBuilder bank = make_bank();
    SoundDriver driver(bank.bytes());
    driver.music_request = 1;
    tick(driver);
    driver.pulse_request = c.id;
    const Frame frame = tick(driver);
    EXPECT_EQ(driver.current_song, c.stops_music ? 0 : 1) << int{c.id};
    EXPECT_EQ(frame.pulse.starts_with(kPulseSilence), c.stops_music) << int{c.id};
    EXPECT_EQ(driver.pulse_effect.active_id, c.id) << int{c.id};
  }
}

TEST(SoundDriver, AnActivePulseEffectMutesOnlyPulseOne) {
  const MusicBankBuilder bank = make_bank();
  SoundDriver driver(bank.bytes());
  driver.music_request = 1;
  tick(driver);
  driver.pulse_request = 1;  // 48 frames
  tick(driver);
  std::string music;
  for (int i = 0; i < 3; ++i) {  // frames 2-4: the second note is read in frame 4
    music += tick(driver).music;
  }
  // Pulse 1 is song 1's only track, so muting it leaves the music queue empty.
  EXPECT_EQ(music, "");
  EXPECT_TRUE(driver.effect_channels().pulse1);
  EXPECT_EQ(driver.music.tracks[0].period, 0x0556);  // notes still advance while muted
}

TEST(SoundDriver, WaveLockLetsOnlyRequestTwentyThrough) {
  const MusicBankBuilder bank = make_bank();
  SoundDriver driver(bank.bytes());
  driver.wave_request = 9;
  tick(driver);
  ASSERT_EQ(driver.wave_effect.lock, 1);

  driver.wave_request = 2;
  // Request 2 is blocked by the lock, and effect 9 writes nothing this frame.
  EXPECT_EQ(tick(driver).wave, "");
  EXPECT_EQ(driver.wave_effect.active_id, 9);

  driver.wave_request = 20;
  EXPECT_FALSE(tick(driver).wave.empty());
  EXPECT_EQ(driver.wave_effect.active_id, 20);
}

TEST(SoundDriver, MusicDrumMarkerStartsNoiseEffectThree) {
  const MusicBankBuilder bank = make_bank();
  SoundDriver driver(bank.bytes());
  driver.music_request = 2;
  const Frame first = tick(driver);
  // Song 2's only write is the drum marker, tag 19, which no channel applies.
  EXPECT_EQ(first.music, "19:00");
  // The song start's silence comes first, then the start of noise effect 3, which the queue scan
  // adds after the music tick.
  EXPECT_EQ(first.noise, std::string(kNoiseSilence) + " 0:3B 1:80 2:07 3:C0");
  EXPECT_EQ(driver.noise_effect.active_id, 3);
  EXPECT_EQ(driver.noise_started_by_music, 1);
  EXPECT_FALSE(driver.effect_channels().noise);  // the music volume stays on the channel

  const Frame second = tick(driver);
  // Effect 3's second frame; the marker is not queued on this frame.
  EXPECT_EQ(second.noise, "0:00 1:42 2:02 3:C0");
  EXPECT_EQ(second.music, "");
  // The third frame's noise writes repeat the first frame's effect writes, without the silence.
  EXPECT_EQ(tick(driver).noise, "0:3B 1:80 2:07 3:C0");

  driver.noise_request = 5;  // the game's own effect mutes the drums
  tick(driver);
  // The game's request replaces the drum and clears the music flag.
  EXPECT_EQ(driver.noise_started_by_music, 0);
  EXPECT_TRUE(driver.effect_channels().noise);
  // The active game effect puts noise in the mute set, so the noise track's marker is muted.
  EXPECT_EQ(tick(driver).music, "");
}

TEST(SoundDriver, MusicPatternsAreSavedForWaveEffectsToRestore) {
  MusicBankBuilder bank = make_bank();
  const std::uint16_t wave =
      bank.add({0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE, 0, 0, 0, 0, 0, 0, 0, 0});
  const std::uint16_t pattern = bank.add({0x9D, static_cast<std::uint8_t>(wave & 0xFF),
                                          static_cast<std::uint8_t>(wave >> 8), 0x20, 0xA3, 0x10, 0x00});
  bank.set_song(3, SongHeader{0, 0x4010, 0x4010, {0, 0, bank.add_list({pattern, 0x0000}), 0}});
  SoundDriver driver(bank.bytes());
  driver.music_request = 3;
  tick(driver);
  // Byte 7 of the pattern data added above; the scan copied the whole 16-byte payload.
  EXPECT_EQ(driver.saved_wave_pattern[7], 0xFE);

  driver.wave_request = 14;  // six frames, then the plain end
  tick(driver);
  Frame frame;
  for (int i = 0; i < 6; ++i) {
    frame = tick(driver);
  }
  // The effect's last frame turns the DAC off and writes back the saved pattern under tag 5.
  EXPECT_EQ(frame.wave, "0:00 5:1032547698BADCFE0000000000000000");
}

TEST(SoundDriver, PausePlaysTheJingleAndResumeContinuesTheSong) {
  const MusicBankBuilder bank = make_bank();
  // A reference driver records the song's first 20 music frames, untouched by any pause.
  SoundDriver reference(bank.bytes());
  reference.music_request = 1;
  std::vector<std::string> song;
  for (int i = 0; i < 20; ++i) {
    song.push_back(tick(reference).music);
  }

  SoundDriver driver(bank.bytes());
  driver.music_request = 1;
  for (int i = 0; i < 6; ++i) {
    tick(driver);
  }
  driver.pause_request = pause_request::kPause;
  // Made in the pause frame, so it is dropped.
  driver.pulse_request = 2;
  const Frame paused = tick(driver);
  // The pause frame silences and starts jingle note 2, frequency low 0xC1.
  EXPECT_EQ(paused.pulse, std::string(kPulseSilence) + " 5:80 6:A1 7:C1 8:C7");
  EXPECT_EQ(paused.noise, kNoiseSilence);
  EXPECT_EQ(paused.wave, kWaveSilence);
  EXPECT_EQ(paused.music, "");
  EXPECT_TRUE(driver.effect_channels().pulse2);

  // The other five notes, then silence; requests made meanwhile are lost.
  std::vector<std::string> jingle;
  for (int frame = 1; frame < 300; ++frame) {
    if (frame == 20) {
      // Requests made while paused are cleared unhandled, so effect 1 and song 2 never start.
      driver.pulse_request = 1;
      driver.music_request = 2;
    }
    const Frame f = tick(driver);
    EXPECT_EQ(f.music + f.wave + f.noise, "");
    if (!f.pulse.empty()) {
      jingle.push_back(std::to_string(frame) + " " + f.pulse);
    }
  }
  // Note 1 follows 5 frames after note 2, then each note waits its own length of 5, 5, 12 and 7
  // frames, giving frames 5, 10, 15, 27 and 34. Note 5 runs out at frame 49 and the rest timer at
  // 289, and neither writes anything.
  EXPECT_EQ(jingle, (std::vector<std::string>{"5 5:80 6:A1 7:BE 8:C7", "10 5:80 6:A1 7:C1 8:C7",
                                              "15 5:80 6:A1 7:D1 8:C7", "27 5:80 6:A1 7:B6 8:C7",
                                              "34 5:80 6:A1 7:BA 8:C7"}));
  EXPECT_FALSE(driver.pulse_effect.active());
  EXPECT_EQ(driver.current_song, 1);

  driver.pause_request = pause_request::kResume;
  // Paused frames never tick the music, so from the resume frame on it matches the reference from
  // its frame 6.
  for (std::size_t i = 6; i < song.size(); ++i) {
    EXPECT_EQ(tick(driver).music, song[i]) << "song frame " << i;
  }
  EXPECT_EQ(driver.paused, 0);
  EXPECT_FALSE(driver.effect_channels().pulse2);
}

TEST(SoundDriver, PauseStopsEffectsWhereTheyAreAndResumeClearsTheirGuards) {
  const MusicBankBuilder bank = make_bank();
  SoundDriver driver(bank.bytes());
  driver.pulse_request = 8;
  driver.wave_request = 9;
  tick(driver);
  driver.pause_request = pause_request::kPause;
  tick(driver);
  EXPECT_FALSE(driver.pulse_effect.active());
  EXPECT_FALSE(driver.wave_effect.active());
  // A pause clears only the active ids: the protection and the lock survive it.
  EXPECT_EQ(driver.pulse_effect.is_protected, 1);
  EXPECT_EQ(driver.wave_effect.lock, 1);

  driver.pause_request = pause_request::kPause;  // a second pause restarts the jingle
  EXPECT_EQ(tick(driver).pulse, std::string(kPulseSilence) + " 5:80 6:A1 7:C1 8:C7");

  driver.pause_request = pause_request::kResume;
  driver.pulse_request = 3;  // handled in the resume frame
  tick(driver);
  // Resume cleared the protection left by effect 8, so request 3 starts in that same frame.
  EXPECT_EQ(driver.pulse_effect.active_id, 3);
  EXPECT_EQ(driver.wave_effect.lock, 0);
}

TEST(SoundDriver, QuietFlagLowersTheMasterVolume) {
  const MusicBankBuilder bank = make_bank();
  SoundDriver driver(bank.bytes());
  driver.quiet = 1;
  tick(driver);
  EXPECT_EQ(driver.master_volume, 0x33);
  driver.quiet = 0;
  tick(driver);
  EXPECT_EQ(driver.master_volume, 0x77);
}

TEST(SoundDriver, StopAllKeepsTheSongIdAndTheWaveAlternation) {
  const MusicBankBuilder bank = make_bank();
  SoundDriver driver(bank.bytes());
  driver.music_request = 1;
  driver.quiet = 1;
  tick(driver);
  driver.wave_request = 6;
  tick(driver);
  driver.music.tracks[2].hold1 = 1;
  driver.stop_all();
  EXPECT_EQ(driver.music.song_id, 1);
  // The alternation of 1 left after wave effect 6 started survives stop_all, while the effect
  // itself ends.
  EXPECT_EQ(driver.wave_effect.alternation, 1);
  EXPECT_FALSE(driver.wave_effect.active());
  EXPECT_EQ(driver.quiet, 0);
  EXPECT_EQ(driver.music.tracks[2].hold1, 0);
  // stop_all appends its silence after the frame's own writes, since it does not clear the queues.
  EXPECT_EQ(trace(driver.pulse_queue).ends_with(kPulseSilence), true);
}

}  // namespace
}  // namespace orv2::audio
