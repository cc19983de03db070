/*
 * Checks MusicPlayer by building a music bank in memory with MusicBankBuilder, starting a song and
 * ticking the player one frame at a time. Each frame's queued APU writes are turned into text by
 * test::trace and compared with expected strings. Fixture gives every test the same length table
 * and three note periods: song() installs song 1 and play() rebuilds the bank and player and
 * collects one trace per frame. The tests cover notes and rests on each channel, release timing,
 * loops, list jumps, how a song ends, the fast flag, length commands, the noise track and the wave
 * level fade.
 */
#include "core/audio/music_player.hpp"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/music_bank.hpp"
#include "tests/support/register_trace.hpp"

namespace orv2::audio {
namespace {

using test::MusicBankBuilder;
using test::SongHeader;

// A bank with a length table (index i lasts i + 1 frames) and three periods.
struct Fixture {
  MusicBankBuilder builder;
  // Bank address of the length table built in the constructor; song() uses it for both
  // length-table fields of the header.
  std::uint16_t lengths = 0;

  Fixture() {
    // add() returns the address where the bytes were placed in the bank.
    lengths = builder.add({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    builder.set_period(0x10, 0x0734);
    builder.set_period(0x12, 0x0556);
    builder.set_period(0x14, 0x0612);
  }

  // Song 1 with the given pattern lists.
  void song(std::array<std::uint16_t, 4> lists) {
    // The first header field stays 0 and both length tables are the shared one; only the pattern
    // lists vary.
    builder.set_song(1, SongHeader{0, lengths, lengths, lists});
  }

  // The music queue of each frame after starting `song_id`.
  std::vector<std::string> play(int frames, MuteSet mute = {}, std::uint8_t song_id = 1) {
    // The bank is rebuilt from the builder's current bytes on each call, so edits made after
    // construction are seen, and the player is reset so repeated play() calls each start fresh.
    const MusicBank bank(builder.bytes());
    player = MusicPlayer{};
    player.start_song(song_id, bank);
    std::vector<std::string> out;
    std::vector<queues::ApuWrite> queue;
    for (int i = 0; i < frames; ++i) {
      // Cleared every frame so each trace holds only that frame's writes; an empty string means
      // the frame wrote nothing.
      queue.clear();
      player.tick(bank, mute, queue);
      out.push_back(test::trace(queue));
    }
    return out;
  }

  // Kept as a member so tests can inspect song_id, tracks and the fade state after play().
  MusicPlayer player;
};

// The expectations pin each field to its bits: duty is the top two bits (0xFF gives 0xC0, 0x3F
// gives 0), wave level is bits 5-6 (0xFF gives 0x60, 0x9F gives 0), bit 7 selects halving early,
// and the release selector is the low nibble (0x8C gives 0x0C).
TEST(MusicPlayer, InstrumentFields) {
  EXPECT_EQ(instrument_duty(0xFF), 0xC0);
  EXPECT_EQ(instrument_duty(0x3F), 0x00);
  EXPECT_EQ(instrument_wave_level(0xFF), 0x60);
  EXPECT_EQ(instrument_wave_level(0x9F), 0x00);
  EXPECT_TRUE(instrument_halves_early(0x80));
  EXPECT_FALSE(instrument_halves_early(0x7F));
  EXPECT_EQ(release_selector(0x8C), 0x0C);
}

TEST(MusicPlayer, NotesRestsAndLengthsOnEachNoteChannel) {
  struct Case {
    std::size_t track;
    const char* note;
    const char* rest;
  };
  // Each case gives a track index and the expected traces for its note frame and its rest frame;
  // the third track is the wave track.
  const Case cases[] = {
      {0, "0:00 1:80 2:F0 3:34 4:87", "0:00 1:80 2:08 3:34 4:87"},
      {1, "5:80 6:F0 7:34 8:87", "5:80 6:08 7:34 8:87"},
      {2, "9:80 10:00 11:20 12:34 13:87", "9:80 10:00 11:00 12:34 13:87"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "track " << c.track + 1);
    Fixture f;
    const std::uint16_t wave = f.builder.add({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    // Pulse instrument: envelope F0, no release, duty 2; wave instrument: pattern, full level.
    const std::uint8_t a = c.track == 2 ? static_cast<std::uint8_t>(wave & 0xFF) : 0xF0;
    const std::uint8_t b = c.track == 2 ? static_cast<std::uint8_t>(wave >> 8) : 0x00;
    const std::uint8_t level = c.track == 2 ? 0x20 : 0x80;
    // 0xA2 is length index 2, three frames; 0xA1 is index 1, two frames, and it is shared by the
    // rest and the note after it.
    const std::uint16_t pattern = f.builder.add({0x9D, a, b, level, 0xA2, 0x10, 0xA1, 0x01, 0x10, 0x00});
    std::array<std::uint16_t, 4> lists{};
    // Only the tested track gets a list: its pattern followed by the 0x0000 terminator. The other
    // tracks stay 0.
    lists[c.track] = f.builder.add_list({pattern, 0x0000});
    f.song(lists);

    const auto frames = f.play(9);
    // On the wave track's first frame, the sixteen wave bytes are written in order before the
    // note.
    const std::string first =
        c.track == 2 ? std::string("9:00 14:0102030405060708090A0B0C0D0E0F10 ") + c.note : c.note;
    EXPECT_EQ(frames[0], first);
    EXPECT_EQ(frames[1], "");
    EXPECT_EQ(frames[2], "");
    EXPECT_EQ(frames[3], c.rest);  // three frames of note, then the rest
    EXPECT_EQ(frames[4], "");
    EXPECT_EQ(frames[5], c.note);  // the rest's length goes on with the next note
    EXPECT_EQ(frames[6], "");
    EXPECT_EQ(frames[7], "");  // the list ends: the song stops
    EXPECT_EQ(f.player.song_id, 0);
  }
}

TEST(MusicPlayer, ReleaseComesAtTheFractionOfTheLengthTheInstrumentNames) {
  struct Case {
    std::uint8_t control;       // instrument byte 1
    std::uint8_t length_index;  // lasts index + 1 frames
    std::optional<int> frame;   // frame of the release write
    const char* writes;
  };
  const Case cases[] = {
      {0x81, 7, 4, "2:3C 4:87"},    // half of 8
      {0x11, 7, 6, "2:3C 4:87"},    // three quarters of 8
      {0x41, 7, 2, "2:3C 4:87"},    // a quarter of 8
      {0x41, 3, 2, "2:3C 4:87"},    // a quarter of 4 is 1, but never earlier than frame 2
      {0x80, 7, 4, "2:5A 4:87"},    // selector 0 reads the table's 256th byte
      {0x05, 7, std::nullopt, ""},  // high nibble 0: no release
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "control " << int{c.control});
    Fixture f;
    f.builder.set_release(1, 0x3C);
    f.builder.set_release(0, 0x5A);
    const std::uint16_t pattern = f.builder.add(
        {0x9D, 0xF0, c.control, 0x80, static_cast<std::uint8_t>(0xA0 | c.length_index), 0x10, 0x00});
    f.song({f.builder.add_list({pattern, 0x0000}), 0, 0, 0});
    // length_index + 1 frames cover the whole note; frame 0 holds the note itself and is not
    // checked.
    const auto frames = f.play(c.length_index + 1);
    for (int i = 1; i <= c.length_index; ++i) {
      // Comparing an empty optional with i is never true, so the no-release case expects every
      // frame to be empty.
      EXPECT_EQ(frames[static_cast<std::size_t>(i)], c.frame == i ? c.writes : "") << "frame " << i;
    }
  }
}

TEST(MusicPlayer, LoopsPlayTheirBodyCountTimes) {
  struct Case {
    std::uint8_t count;
    int notes;
  };
  // A count of 0 plays the body once, the same as a count of 1.
  for (const Case c : {Case{3, 3}, Case{2, 2}, Case{1, 1}, Case{0, 1}}) {
    Fixture f;
    // The note uses length index 0, so it lasts one frame and each frame holds at most one note.
    const std::uint16_t pattern = f.builder.add({0x9B, c.count, 0xA0, 0x10, 0x9C, 0x00});
    f.song({f.builder.add_list({pattern, 0x0000}), 0, 0, 0});
    const auto frames = f.play(6);
    int notes = 0;
    for (const std::string& frame : frames) {
      notes += frame == "0:00 1:00 2:00 3:34 4:87" ? 1 : 0;
    }
    EXPECT_EQ(notes, c.notes) << "count " << int{c.count};
    // The frame just after the last note is empty because the list has ended.
    EXPECT_EQ(frames[static_cast<std::size_t>(c.notes)], "") << "count " << int{c.count};
    EXPECT_EQ(f.player.song_id, 0);
  }
}

TEST(MusicPlayer, JumpEntriesContinueInAnotherList) {
  Fixture f;
  const std::uint16_t first = f.builder.add({0xA0, 0x10, 0x00});
  const std::uint16_t second = f.builder.add({0xA0, 0x12, 0x00});
  const std::uint16_t tail = f.builder.add_list({second, 0x0000});
  // 0xFF00 followed by an address makes the list continue at tail, which plays second.
  f.song({f.builder.add_list({first, 0xFF00, tail}), 0, 0, 0});
  const auto frames = f.play(3);
  EXPECT_EQ(frames[0], "0:00 1:00 2:00 3:34 4:87");
  EXPECT_EQ(frames[1], "0:00 1:00 2:00 3:56 4:85");
  EXPECT_EQ(frames[2], "");
  EXPECT_EQ(f.player.song_id, 0);
}

TEST(MusicPlayer, ASongThatJumpsBackToItsStartNeverEnds) {
  Fixture f;
  const std::uint16_t pattern = f.builder.add({0xA1, 0x10, 0xA1, 0x12, 0x00});
  // next_address() gives the address the list is about to take, so the list can refer to itself.
  const std::uint16_t list = f.builder.next_address();
  f.builder.add_list({pattern, 0xFF00, list});
  f.song({list, 0, 0, 0});
  // Each note lasts two frames (index 1), so the pattern repeats every four frames; 396 is a
  // multiple of 4, so frame 396 starts the first note and frame 398 starts the second.
  const auto frames = f.play(400);
  EXPECT_EQ(frames[396], "0:00 1:00 2:00 3:34 4:87");
  EXPECT_EQ(frames[398], "0:00 1:00 2:00 3:56 4:85");
  EXPECT_EQ(f.player.song_id, 1);
}

TEST(MusicPlayer, AnEndedTrackStopsTheSongBeforeTheLaterTracks) {
  Fixture f;
  const std::uint16_t note = f.builder.add({0xA3, 0x10, 0x00});
  const std::uint16_t empty = f.builder.add({0x00});
  const std::uint16_t wave = f.builder.add({0xA3, 0x12, 0x00});
  // Track 2's pattern ends at once and stops the song in the first tick, before track 3 is read.
  f.song({f.builder.add_list({note, 0x0000}), f.builder.add_list({empty, 0x0000}),
          f.builder.add_list({wave, 0x0000}), 0});
  const auto frames = f.play(2);
  EXPECT_EQ(frames[0], "0:00 1:00 2:00 3:34 4:87");  // no wave note: track 3 never ran
  EXPECT_EQ(frames[1], "");
  EXPECT_EQ(f.player.song_id, 0);
}

TEST(MusicPlayer, ACycleWithoutANoteEndsTheTrackInsteadOfHanging) {
  Fixture f;
  // A loop with an empty body inside a list that jumps back to itself.
  const std::uint16_t spin = f.builder.add({0x9B, 0x05, 0x9C, 0x00});
  const std::uint16_t list = f.builder.next_address();
  f.builder.add_list({spin, 0xFF00, list});
  // A pattern that ends at once, followed by a list that only jumps to itself.
  const std::uint16_t empty = f.builder.add({0x00});
  const std::uint16_t jumps = f.builder.next_address();
  f.builder.add_list({0xFF00, jumps});
  const std::uint16_t into_jumps = f.builder.add_list({empty, 0xFF00, jumps});

  // Each pass overwrites song 1 and play() rebuilds the bank, so the two cyclic lists are tested
  // separately.
  for (const std::uint16_t cyclic : {list, into_jumps}) {
    f.song({cyclic, 0, 0, 0});
    const auto frames = f.play(2);
    EXPECT_EQ(frames[0], "");
    EXPECT_EQ(f.player.song_id, 0);
    // The track is marked ended instead of looping for ever.
    EXPECT_EQ(f.player.tracks[0].ended, 1);
  }
}

TEST(MusicPlayer, LongRunsOfCommandsStillReachTheirNote) {
  Fixture f;
  // 255 passes over ten skipped bytes: far more reading than any real frame.
  std::vector<std::uint8_t> bytes = {0x9B, 0xFF};
  bytes.insert(bytes.end(), 10, 0xB0);
  bytes.insert(bytes.end(), {0x9C, 0xA0, 0x10, 0x00});
  const std::uint16_t pattern = f.builder.add(bytes);
  f.song({f.builder.add_list({pattern, 0x0000}), 0, 0, 0});
  // A single tick must get through all 2550 skipped bytes to reach the note.
  const auto frames = f.play(1);
  EXPECT_EQ(frames[0], "0:00 1:00 2:00 3:34 4:87");
  // The one-frame note is still playing, so the end of the list has not been read yet.
  EXPECT_EQ(f.player.song_id, 1);
}

TEST(MusicPlayer, FastFlagRaisesLaterSongsUntilAnOrdinarySongClearsIt) {
  Fixture f;
  const std::uint16_t fast_lengths = f.builder.add({5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5});
  const std::uint16_t pattern = f.builder.add({0xA0, 0x10, 0x00});
  const std::uint16_t list = f.builder.add_list({pattern, 0x0000});
  // All three songs share one list; they differ only in their third header field, which is
  // fast_lengths.
  for (const std::uint8_t id : {std::uint8_t{1}, std::uint8_t{2}, std::uint8_t{9}}) {
    f.builder.set_song(id, SongHeader{0, f.lengths, fast_lengths, {list, 0, 0, 0}});
  }
  const MusicBank bank(f.builder.bytes());
  MusicPlayer player;
  std::vector<queues::ApuWrite> queue;

  player.start_song(9, bank);
  // Song 9 sets the fast flag, and song 1, started after it, keeps the fast flag, the transpose
  // and the fast length table.
  player.start_song(1, bank);
  EXPECT_EQ(player.fast, 1);
  EXPECT_EQ(player.transpose, 4);
  EXPECT_EQ(player.length_table, fast_lengths);
  player.tick(bank, {}, queue);
  EXPECT_EQ(test::trace(queue), "0:00 1:00 2:00 3:12 4:86");  // note 0x10 raised by 4
  // Every entry of the fast table is 5, so the countdown is 5 whatever the length index.
  EXPECT_EQ(player.tracks[0].countdown, 5);

  // Starting song 2 clears the fast state, even though its header has the same fields as song 1.
  player.start_song(2, bank);
  EXPECT_EQ(player.fast, 0);
  EXPECT_EQ(player.transpose, 0);
  EXPECT_EQ(player.length_table, f.lengths);

  player.start_song(43, bank);  // no such song: nothing changes
  EXPECT_EQ(player.song_id, 2);
}

TEST(MusicPlayer, LengthCommandCanCarryARest) {
  Fixture f;
  // 0xA5 selects length index 5 (six frames), and the byte after it gives the rest.
  const std::uint16_t pattern = f.builder.add({0xA5, 0x01, 0x00});
  f.song({f.builder.add_list({pattern, 0x0000}), 0, 0, 0});
  const auto frames = f.play(1);
  EXPECT_EQ(frames[0], "0:00 1:00 2:08 3:00 4:80");
  EXPECT_EQ(f.player.tracks[0].length, 6);
  EXPECT_EQ(f.player.tracks[0].rest, 1);
}

TEST(MusicPlayer, NoiseTrackWritesInstrumentsAndTheEffectMarker) {
  Fixture f;
  // Sets the four bytes of noise instrument 0x04.
  f.builder.set_noise_instrument(0x04, 0xA1, 0x3F, 0x52, 0x40);
  const std::uint16_t pattern = f.builder.add({0xA0, 0x04, 0xA0, 0x1F, 0x00});
  f.song({0, 0, 0, f.builder.add_list({pattern, 0x0000})});
  const auto frames = f.play(2);
  // The instrument bytes are written out of their argument order; the last one gains bit 7 (0x40
  // becomes 0xC0).
  EXPECT_EQ(frames[0], "15:3F 16:A1 17:52 18:C0");
  // Note 0x1F writes only the marker register.
  EXPECT_EQ(frames[1], "19:00");
  // The third MuteSet flag mutes the noise track, so nothing is queued.
  const auto muted = f.play(2, MuteSet{false, false, true});
  EXPECT_EQ(muted[0], "");
  EXPECT_EQ(muted[1], "");
}

TEST(MusicPlayer, WaveLevelDropsSixFramesBeforeTheNextReadEvenWhenMuted) {
  Fixture f;
  const std::uint16_t wave = f.builder.add({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
  // 0xA9 is length index 9, so the note lasts ten frames.
  const std::uint16_t pattern = f.builder.add({0x9D, static_cast<std::uint8_t>(wave & 0xFF),
                                               static_cast<std::uint8_t>(wave >> 8), 0xA0, 0xA9, 0x10, 0x00});
  f.song({0, 0, f.builder.add_list({pattern, 0x0000}), 0});
  for (const bool muted : {false, true}) {
    // The second MuteSet flag mutes the wave track. Muting removes the note writes on frame 0 but
    // not the level drop.
    const auto frames = f.play(10, MuteSet{false, muted, false});
    EXPECT_EQ(frames[0].empty(), muted);
    EXPECT_EQ(frames[3], "") << muted;
    EXPECT_EQ(frames[4], "11:40") << muted;  // ten-frame note: six frames are left
    EXPECT_EQ(frames[5], "") << muted;
  }
}

TEST(MusicPlayer, WaveFadeStepsDownUnlessAHoldFlagIsSet) {
  for (const bool hold : {false, true}) {
    Fixture f;
    const std::uint16_t wave = f.builder.add({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    // The only difference is the first byte: 0x95 sets the hold, and 0xB0 is a skipped byte, so
    // the fade runs.
    const std::uint16_t pattern = f.builder.add(
        {static_cast<std::uint8_t>(hold ? 0x95 : 0xB0), 0x99, 0x9D, static_cast<std::uint8_t>(wave & 0xFF),
         static_cast<std::uint8_t>(wave >> 8), 0x20, 0xAF, 0x10, 0x00});
    f.song({0, 0, f.builder.add_list({pattern, 0x0000}), 0});
    const auto frames = f.play(15);
    std::vector<std::string> fade;
    // Collects each non-empty frame after the first, tagged with its frame number, so the fade's
    // timing is checked as well as its writes.
    for (std::size_t i = 1; i < 15; ++i) {
      if (!frames[i].empty()) {
        fade.push_back(std::to_string(i) + " " + frames[i]);
      }
    }
    if (hold) {
      EXPECT_TRUE(fade.empty());
      // With the hold flag, the fade stays armed and writes nothing.
      EXPECT_EQ(f.player.wave_fade, wave_fade::kArmed);
    } else {
      EXPECT_EQ(fade, (std::vector<std::string>{"3 11:40", "5 11:60", "7 11:00", "13 11:00"}));
      EXPECT_EQ(f.player.wave_fade, wave_fade::kDone);
    }
  }
}

}  // namespace
}  // namespace orv2::audio
