/*
 * Drives a `SessionDriver` through short runs of the screens that read a given asset file, drawing
 * the picture every few ticks. `screens_reading` maps a path to one or more screen routines. Each
 * routine sets the session up and then calls `run`, which ticks the driver and renders into the
 * shared `scratch_`. `choice_` picks the variant each routine plays.
 */
#include "tests/support/fuzz_play.hpp"

#include <array>
#include <initializer_list>
#include <utility>

#include "core/castle/castle_door.hpp"
#include "core/level/level_phase.hpp"
#include "tests/support/fuzz_kit.hpp"

namespace orv2::test {
namespace {

constexpr std::uint8_t kFirstOverworldScreen = 0;
constexpr std::uint8_t kLastOverworldScreen = 8;
// With screens 0 to 8 and a stride of 3, `choice_ % 3` picks a set: 0 gives screens 0, 3 and 6,
// while 2 gives 2, 5 and 8.
constexpr std::uint8_t kScreenStride = 3;
// `choice_ % 130` maps any byte 0..255 to a node 0..129. For example, choice 200 gives node 70.
constexpr std::uint8_t kNodeCount = 130;
constexpr std::uint8_t kFirstCoinRoom = 9;
constexpr std::uint8_t kFirstBellRoom = 13;

bool starts_with_any(std::string_view path, std::initializer_list<std::string_view> prefixes) {
  for (const std::string_view prefix : prefixes) {
    if (path.starts_with(prefix)) return true;
  }
  return false;
}

}  // namespace

FuzzPlay::FuzzPlay(asset_store::AssetStore store, std::uint8_t choice)
    : driver(std::move(store)), choice_(choice) {}

// The order of the tests matters. The specific map prefixes are checked before the catch-all
// "map/". "map/tilemaps.bin" feeds both the overworld and the castle. A path matching nothing
// plays level index 1.
void FuzzPlay::screens_reading(std::string_view path) {
  if (starts_with_any(path, {"map/route_patches", "map/nodes", "map/node_records", "map/walk", "map/tiles.bin",
                             "map/zone_animations"})) {
    overworld();
  } else if (path == "map/tilemaps.bin") {
    overworld();
    castle();
  } else if (path.starts_with("map/")) {
    castle();
  } else if (path.starts_with("ending/")) {
    ending();
  } else if (starts_with_any(path, {"frontend/", "cartridge_header"})) {
    front_end();
  } else if (path.starts_with("audio/")) {
    front_end();
    level(1);
  } else if (const auto index = kit_level_index(path)) {
    level(*index);
  } else {
    level(1);
    if (path == "objects.json" || path == "hud.json") ending();
  }
}

// The tick's parity is passed as a flag, so it alternates between successive pictures. The result
// is discarded, and the scratch is reused for every render.
void FuzzPlay::picture(int tick) {
  (void)session_view::render_view(driver.session, 160, 144, tick % 2 == 0, 1, 0.5f, scratch_);
}

// A picture is drawn on tick 0 and then on every `picture_every`-th tick, so that value must not
// be zero. When `play` is set, the last button flag holds for 6 of every 16 ticks.
void FuzzPlay::run(int ticks, int picture_every, bool play) {
  for (int tick = 0; tick < ticks; ++tick) {
    driver.tick(play ? buttons(true, false, false, false, tick % 16 < 6) : kNoButtons);
    if (tick % picture_every == 0) picture(tick);
  }
}

// The title is reset twice: once before the attract demo, and again so the file select is reached
// from a fresh title. With these counts, the demo draws pictures at ticks 0 and 15, and the run
// after Start draws at ticks 0 and 19.
void FuzzPlay::front_end() {
  driver.session.reset_to_title();
  (void)driver.session.start_attract_demo(choice_);
  run(30, 15, false);
  driver.session.reset_to_title();
  driver.title_to_file_select();
  picture(0);
  driver.press(kStart);
  run(20, 19, false);
}

void FuzzPlay::level(std::uint8_t level_id) {
  // A level that fails to begin plays nothing. The room request is made only if a live level still
  // exists after the first 40 ticks.
  if (!driver.session.begin_level(level_id, 0)) return;
  run(40, 20, true);
  if (level::LevelContext* live = driver.session.live_level()) {
    live->camera.room_request = 1;
    live->camera.room_value = choice_ % 4;
    run(30, 15, true);
  }
}

void FuzzPlay::ending() {
  // After two ticks on the castle level, its phase is forced to the ending start and the ending
  // runs for 60 ticks.
  if (!driver.session.begin_level(castle::kCastleLevel, 0)) return;
  run(2, 2, false);
  if (level::LevelContext* live = driver.session.live_level()) {
    live->phase.kind = level::kPhaseEndingStart;
    run(60, 20, false);
  }
}

void FuzzPlay::overworld() {
  driver.session.clear_all_stages();
  driver.session.open_secret_paths();
  // A third of the screens for each input, which the choice picks: the first picture of a screen
  // draws it whole.
  for (auto screen = static_cast<std::uint8_t>(kFirstOverworldScreen + choice_ % kScreenStride);
       screen <= kLastOverworldScreen; screen += kScreenStride) {
    // A failed warp stops the loop and skips the remaining screens.
    if (!driver.session.warp_to_screen(screen, static_cast<std::uint8_t>(choice_ % kNodeCount))) return;
    run(6, 6, false);
  }
}

void FuzzPlay::castle() {
  std::array<std::uint8_t, 6> shards{};
  // Bit i of `choice_` sets shard i to 0x80. For example, choice 5 (binary 101) sets shards 0 and
  // 2.
  for (std::size_t i = 0; i < shards.size(); ++i) shards[i] = (choice_ >> i) & 1 ? 0x80 : 0;
  driver.session.start_castle_reveal(castle::CastleDoor::make(shards), 0, 7, 0);
  for (int tick = 0; tick < 90; ++tick) {
    // A and Up now and then: the door's menu and the walk in.
    const bool press = tick % 8 == 0;
    // A press comes every 8 ticks: A on multiples of 16, and the other button flag on ticks 8, 24
    // and so on. Pictures are drawn at ticks 0, 30 and 60.
    driver.tick(press ? (tick % 16 == 0 ? kA : buttons(false, false, true)) : kNoButtons);
    if (tick % 30 == 0) picture(tick);
  }
  // `choice_` selects coin room 9 to 12 and bell room 13 or 14.
  driver.session.enter_coin_room(static_cast<std::uint8_t>(kFirstCoinRoom + choice_ % 4));
  run(20, 10, false);
  driver.session.enter_bell_room(static_cast<std::uint8_t>(kFirstBellRoom + choice_ % 2), 12, 0);
  run(20, 10, false);
}

}  // namespace orv2::test
