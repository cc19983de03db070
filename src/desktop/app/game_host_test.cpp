/*
 * Tests GameHost on the shared session kit and temporary save files. The cases are: which slot
 * load_save resumes, the upgrade of a one-slot file, the logging of an unreadable file and keeping
 * it until an explicit save, the silence about a missing file or no path, one tick's sample count
 * and master scaling, the stop at replay-tick overflow, the single report of a failed audio open,
 * and the log cap.
 */
#include "desktop/app/game_host.hpp"

#include <limits>

#include <gtest/gtest.h>

#include "core/save/save_image.hpp"
#include "tests/support/session_fixture.hpp"
#include "tests/support/temp_dir.hpp"

namespace orv2::desktop::app {
namespace {

GameHost host_with_save(const std::optional<std::filesystem::path>& save, AudioOpener opener = {},
                        bool audio_allowed = false) {
  // {} is a default divider clock, whose replay tick starts at zero.
  return GameHost::load_save(test::load_session_kit(), save, audio_allowed, std::move(opener), {});
}

// Every slot holds the same valid record. With slot0_valid false, the first kSlotBytes bytes are
// overwritten with 0xFF, so slot 0 fails validation and slot 1 is the first valid slot.
std::vector<std::uint8_t> slot_image(bool slot0_valid) {
  save::SaveImage image{};
  // A slot the map can resume: node 5, no progress, 131 coins, 4 stages, 3 lives.
  image.slots.fill(save::SaveSlot::build(5, save::ProgressBlock{}, 0x31, 0x01, 4, 3, 1));
  auto bytes = image.to_bytes();
  if (!slot0_valid) std::fill_n(bytes.begin(), save::kSlotBytes, std::uint8_t{0xFF});
  return {bytes.begin(), bytes.end()};
}

std::vector<std::string> log_of(const GameHost& host) { return {host.log().begin(), host.log().end()}; }

TEST(GameHostLoadSave, ResumesTheFirstValidSlot) {
  const test::TempDir dir;
  const auto image = slot_image(false);
  ASSERT_FALSE(save::SaveSlot::is_valid(std::span(image).first(save::kSlotBytes)));
  const auto path = dir.write("save.sav", image);
  GameHost host = host_with_save(path);
  // Slot 1 is active with its flag set, and the resumed session is on the overworld.
  EXPECT_EQ(host.session().chosen_slot, (session::FlaggedByte{1, 1}));
  EXPECT_EQ(host.session().mode(), session::SessionMode::Overworld);
  EXPECT_TRUE(log_of(host).empty());
}

TEST(GameHostLoadSave, OneSlotFileIsUpgradedToTheWholeImage) {
  const test::TempDir dir;
  const auto slot = save::SaveSlot::build(5, save::ProgressBlock{}, 0x31, 0x01, 4, 3, 1).to_bytes();
  const auto path = dir.write("save.sav", slot);
  GameHost host = host_with_save(path);
  EXPECT_EQ(host.session().chosen_slot, (session::FlaggedByte{1, 0}));
  // The one-slot file has been rewritten at the full image size.
  EXPECT_EQ(test::read_text(path).size(), save::kImageBytes);
}

TEST(GameHostLoadSave, UnreadableFileIsLoggedAndKeptUntilASlotIsChosen) {
  const test::TempDir dir;
  const std::string odd(100, 'x');
  const auto path = dir.write("save.sav", odd);
  GameHost host = host_with_save(path);
  // 100 bytes matches neither accepted size, so the reason is logged and then the kept-file note.
  EXPECT_EQ(log_of(host), (std::vector<std::string>{"Save: 100 bytes is not a 240-byte slot image",
                                                    kKeptSaveFileNote}));
  EXPECT_TRUE(host.keeps_unread_save_file());
  EXPECT_EQ(host.session().save_image, save::SaveImage{});
  // The game's own saves leave the file alone until the player picks a slot...
  host.session().start_file_select();
  for (int i = 0; i < 200; ++i) host.tick({}, {});
  EXPECT_EQ(test::read_text(path), odd);
  // ...an explicit save writes it.
  ASSERT_TRUE(host.write_save());
  EXPECT_EQ(test::read_text(path).size(), save::kImageBytes);
  EXPECT_FALSE(host.keeps_unread_save_file());
}

TEST(GameHostLoadSave, MissingFileOrNoPathLogsNothing) {
  const test::TempDir dir;
  GameHost missing = host_with_save(dir / "none.sav");
  EXPECT_TRUE(log_of(missing).empty());
  EXPECT_FALSE(missing.keeps_unread_save_file());
  GameHost no_path = host_with_save(std::nullopt);
  // Without a path, write_save succeeds and creates no file.
  EXPECT_TRUE(no_path.write_save());
  EXPECT_FALSE(std::filesystem::exists(dir / "none.sav"));
}

TEST(GameHostTick, RendersASixtiethOfASecondScaledByTheMaster) {
  GameHost host = host_with_save(std::nullopt);
  host.session().reset_to_title();
  // A master level of 0 mutes everything. With no audio device the fallback rate gives 735 stereo
  // frames.
  host.tick({}, {0.0f, 1.0f, 1.0f});
  EXPECT_EQ(host.samples().size(), 2u * 735u);
  EXPECT_TRUE(std::all_of(host.samples().begin(), host.samples().end(), [](float s) { return s == 0.0f; }));
  const std::uint64_t before = host.session().tick_count;
  host.tick({}, {});
  EXPECT_EQ(host.session().tick_count, before + 1);
  // Two ticks from a default clock leave the replay tick at 2.
  EXPECT_EQ(host.clock().replay_tick, 2u);
}

TEST(GameHostTick, ReplayTickOverflowStopsTheGameWithItsText) {
  // The clock starts one below the maximum, so the first advance succeeds and the second
  // overflows.
  runtime::DividerClock last{std::numeric_limits<std::uint64_t>::max() - 1, 0};
  GameHost host = GameHost::load_save(test::load_session_kit(), std::nullopt, false, {}, last);
  ASSERT_TRUE(host.tick({}, {}));
  EXPECT_EQ(host.session().tick_count, 1u);
  const auto stopped = host.tick({}, {});
  ASSERT_FALSE(stopped);
  EXPECT_EQ(stopped.error(), "replay tick overflow");
  EXPECT_EQ(host.session().tick_count, 1u);  // the session does not tick on a stopped clock
}

TEST(GameHostAudio, FailedOpenIsReportedOnceAndNeverRetried) {
  int opens = 0;
  // The opener always returns null and counts its calls, so any retry would show.
  GameHost host = host_with_save(std::nullopt, [&opens]() -> std::unique_ptr<audio_output::AudioOutput> {
    ++opens;
    return nullptr;
  }, true);
  host.set_live_audio(true);
  host.set_live_audio(true);
  EXPECT_EQ(opens, 1);
  EXPECT_EQ(log_of(host), (std::vector<std::string>{"Live audio output is unavailable on this system"}));
  // With audio off from the command line nothing is tried or logged.
  GameHost silent = host_with_save(std::nullopt, [&opens]() -> std::unique_ptr<audio_output::AudioOutput> {
    ++opens;
    return nullptr;
  }, false);
  silent.set_live_audio(true);
  EXPECT_EQ(opens, 1);
  EXPECT_TRUE(log_of(silent).empty());
}

TEST(GameHostLog, KeepsTheNewestSixtyFour) {
  std::vector<std::string> lines;
  for (int i = 0; i < 70; ++i) lines.push_back(std::to_string(i));
  // 70 lines under a cap of 64 drop lines "0" to "5", leaving "6" at the front.
  GameHost host(session::Session::create(test::load_session_kit()), std::nullopt, false, {}, lines, {});
  ASSERT_EQ(host.log().size(), 64u);
  EXPECT_EQ(host.log().front(), "6");
  EXPECT_EQ(host.log().back(), "69");
}

}  // namespace
}  // namespace orv2::desktop::app
