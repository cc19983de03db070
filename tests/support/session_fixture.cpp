#include "tests/support/session_fixture.hpp"

#include <array>
#include <memory>
#include <utility>

#include "core/level_docs/level_layout.hpp"
#include "tests/support/front_end_fixture.hpp"

namespace orv2::test {

assets::Bytes session_demo_tapes() {
  std::array<assets::Bytes, 4> tapes;
  for (std::uint8_t n = 0; n < 4; ++n) {
    std::vector<std::pair<std::uint8_t, std::uint8_t>> pairs{{joypad::kPadRight, 19}};
    if (n % 2 == 1) pairs.push_back({joypad::kPadRight | joypad::kPadA, 1});
    // Odd tapes spend one frame on Right+A, so their last run is one shorter and every tape lasts
    // 40 + n frames: n = 1 gives 19 + 1 + 21 = 41, n = 2 gives 19 + 23 = 42.
    pairs.push_back({joypad::kPadRight, static_cast<std::uint8_t>(n % 2 == 1 ? 20 + n : 21 + n)});
    pairs.push_back({0xFF, 0});
    tapes[n] = demo_tape(pairs);
  }
  return demo_tapes_blob(tapes);
}

AssetKit session_kit(assets::Bytes demo_tapes) {
  AssetKit kit = asset_kit();
  FrontEndFiles screens = front_end_screens(std::move(demo_tapes));
  kit.files["frontend/title_vram.bin"] = std::move(screens.title_vram);
  kit.files["frontend/title_tilemap.bin"] = std::move(screens.title_tilemap);
  kit.files["frontend/file_select_vram.bin"] = std::move(screens.file_select_vram);
  kit.files["frontend/file_select_tilemap.bin"] = std::move(screens.file_select_tilemap);
  kit.files["frontend/demo_tapes.bin"] = std::move(screens.demo_tapes);
  return kit;
}

asset_store::AssetStore load_session_kit(const AssetKit& kit) {
  auto store = asset_store::AssetStore::load(kit.source(), [](std::string_view) {});
  // Set after loading, so the fixed screens' sprite lists are the fixture's bank whatever the kit
  // held.
  store->metasprites = fixed_screen_sprite_bank();
  return std::move(*store);
}

AssetKit with_map_tables(AssetKit kit, const MapFixture& map) {
  kit.files["map/nodes.bin"] = map.nodes;
  kit.files["map/node_records.bin"] = map.records;
  kit.files["map/walk.bin"] = map.walk;
  return kit;
}

MapFixture playthrough_map() {
  using map_sim::WalkDirection;
  MapFixture map;
  map.record(0, 0, 0, 40, 76).record(3, 0, 0, 56, 76).record(9, 0, 0, 72, 76).record(7, 0, 0, 40, 100);
  map.path(0, WalkDirection::kRight, {0x01, 0x01}, 3);
  map.path(3, WalkDirection::kRight, {0x01, 0x01}, 9);
  map.level(3, 3).progress_index(3, 3);
  map.level(7, map_sim::kCastleLevel);
  map.path(40, WalkDirection::kUp, {0x04, 0x04}, 42);
  map.level(42, 5).progress_index(42, 5);
  return map;
}

namespace {

class FakePresentation final : public session::PresentationLink {
 public:
  player::CharacterTable movement_handle(std::size_t entry) const override {
    // Every byte equals the entry number cut to 8 bits, so tables differ per entry only for
    // entries below 256.
    return std::make_shared<const std::vector<std::uint8_t>>(484, static_cast<std::uint8_t>(entry));
  }
  std::span<const asset_store::VividLevelRecord> level_records() const override { return {}; }
};

}  // namespace

session::SharedPresentation fake_presentation() {
  return std::make_shared<FakePresentation>();
}

joypad::Joypad buttons(bool right, bool left, bool up, bool down, bool a, bool b, bool start, bool select) {
  return joypad::Joypad{right, left, up, down, a, b, start, select};
}

SessionDriver::SessionDriver(asset_store::AssetStore store)
    : session(session::Session::create(std::move(store))), clock(runtime::DividerClock{0, 0}) {}

session::TickOutput SessionDriver::tick(const joypad::Joypad& held) {
  (void)clock.advance();
  session::TickOutput out = session.tick({held, clock.divider_byte()});
  messages.insert(messages.end(), out.messages.begin(), out.messages.end());
  saves.insert(saves.end(), out.saves.begin(), out.saves.end());
  if (out.save_due) ++saves_due;
  return out;
}

void SessionDriver::hold(const joypad::Joypad& held, int count) {
  for (int i = 0; i < count; ++i) tick(held);
}

void SessionDriver::press(const joypad::Joypad& held) {
  tick(held);
  // The empty tick puts a frame with nothing held between consecutive presses.
  tick();
}

bool SessionDriver::idle_until(const std::function<bool(const session::Session&)>& done, int limit) {
  // The predicate is tested before each tick, so one that already holds costs no tick; after
  // `limit` ticks it is tested once more, so at most `limit` ticks run and a limit of 0 only
  // tests.
  for (int i = 0; i < limit; ++i) {
    if (done(session)) return true;
    tick();
  }
  return done(session);
}

void SessionDriver::title_to_file_select() {
  hold(kNoButtons, 64);
  press(kStart);
  // Neither wait's result is checked; if the mode never becomes FileSelect, the std::get below
  // throws std::bad_variant_access.
  idle_until([](const session::Session& s) { return s.mode() == session::SessionMode::FileSelect; }, 10);
  idle_until(
      [](const session::Session& s) {
        return std::get<front_end::FileSelect>(s.state).state == front_end::kFileSelectStanding;
      },
      100);
}

void floor_under_player(level::LevelContext& level) {
  constexpr std::uint8_t kSolidMetatile = 0x10;
  const auto& layout = level.working_layout;
  std::vector<std::uint8_t> cells = layout.cells();
  // The metatile row 32 pixels below the player's y, in 16-pixel rows: y = 40 gives (40 + 32) / 16
  // = row 4, and every column of that row becomes solid.
  const std::size_t row = (level.player.y + 32u) / 16u;
  const std::size_t columns = layout.row_length();
  for (std::size_t column = 0; column < columns; ++column) cells[row * columns + column] = kSolidMetatile;
  level.working_layout = *level_docs::LevelLayout::from_cells(layout.geometry(), std::move(cells));
}

}  // namespace orv2::test
