// A scripted run on the asset kit with the synthetic colour presentation, drawing the colour
// frame after every tick: the title, the loading interlude, the file select, the overworld and
// the walk to a level, the level itself, and the castle door sequence.

#include <set>

#include <gtest/gtest.h>

#include "core/castle/castle_door.hpp"
#include "tests/support/session_fixture.hpp"
#include "tests/support/vivid_screens.hpp"
#include "vivid/vivid_frame.hpp"

namespace orv2::vivid {
namespace {

using session::Session;
using session::SessionMode;

bool standing(const Session& s) {
  const map_sim::MapSim* map = s.overworld();
  return map != nullptr && map->walk.walking == 0 && !s.transition && s.interludes.arrival.flag == 0 &&
         !s.pending_start;
}

struct ColourRun {
  test::SessionDriver d{test::with_congrats_tiles(
      test::load_session_kit(test::with_map_tables(test::session_kit(), test::playthrough_map())))};
  std::set<SessionMode> drawn;
  int frames = 0;
  std::string failure;

  void tick(const joypad::Joypad& held = test::kNoButtons) {
    d.tick(held);
    if (!failure.empty() || !d.session.vivid_frame_supported()) return;
    // Alternate the console screen and a wide view so both paths run every few ticks.
    const bool wide = frames % 2 == 1;
    auto frame = render_vivid_frame(d.session, test::vivid_presentation(), d.session.settings.character,
                                    wide ? 240 : 160, wide ? 160 : 144, 1, 0.5f);
    if (!frame) {
      failure = "tick " + std::to_string(d.session.tick_count) + " in mode " +
                std::to_string(static_cast<int>(d.session.mode())) + ": " + frame.error();
      return;
    }
    drawn.insert(d.session.mode());
    ++frames;
  }
  bool until(const std::function<bool(const Session&)>& done, int limit, const joypad::Joypad& held = test::kNoButtons) {
    for (int i = 0; i < limit && failure.empty(); ++i) {
      if (done(d.session)) return true;
      tick(held);
    }
    return done(d.session);
  }
  void press(const joypad::Joypad& held) {
    tick(held);
    tick();
  }
};

TEST(VividPlaythrough, EveryTickDrawsAColourFrame) {
  ColourRun run;
  run.d.session.reset_to_title();
  for (int i = 0; i < 64; ++i) run.tick();
  run.press(test::kStart);
  ASSERT_TRUE(run.until([](const Session& s) { return s.mode() == SessionMode::FileSelect; }, 20)) << run.failure;
  ASSERT_TRUE(run.until(
      [](const Session& s) { return std::get<front_end::FileSelect>(s.state).state == front_end::kFileSelectStanding; },
      100))
      << run.failure;
  run.press(test::kDown);
  ASSERT_TRUE(run.until([](const Session& s) { return s.mode() == SessionMode::Overworld; }, 70)) << run.failure;
  ASSERT_TRUE(run.until(standing, 100)) << run.failure;
  run.press(test::kRight);
  ASSERT_TRUE(run.until(standing, 100)) << run.failure;
  run.press(test::kA);
  ASSERT_TRUE(run.until([](const Session& s) { return s.mode() == SessionMode::Level; }, 100)) << run.failure;
  for (int n = 0; n < 90 && run.d.session.mode() == SessionMode::Level; ++n) {
    run.tick(n % 32 < 8 ? test::buttons(true, false, false, false, true) : test::kRight);
  }
  // The castle door sequence from its entry, with the player walking in and the menu waiting.
  run.d.session.start_castle_reveal(castle::CastleDoor{}, 0, 0, 0);
  for (int n = 0; n < 240 && run.d.session.mode() == SessionMode::CastleReveal; ++n) run.tick();
  EXPECT_EQ(run.failure, "");
  for (SessionMode mode : {SessionMode::Title, SessionMode::LoadingFileSelect, SessionMode::FileSelect,
                           SessionMode::Overworld, SessionMode::Level, SessionMode::CastleReveal}) {
    EXPECT_TRUE(run.drawn.contains(mode)) << static_cast<int>(mode);
  }
  EXPECT_GT(run.frames, 500);
}

}  // namespace
}  // namespace orv2::vivid
