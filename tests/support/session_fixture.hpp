#pragma once

// A session on the asset-folder kit with readable front-end screens, driven tick by tick with
// scripted buttons and a divider clock of phase 0.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/joypad/joypad_byte.hpp"
#include "runtime/asset_store/asset_store.hpp"
#include "runtime/divider_clock.hpp"
#include "runtime/session/session.hpp"
#include "runtime/session/presentation_link.hpp"
#include "tests/support/asset_kit.hpp"
#include "tests/support/map_fixture.hpp"

namespace orv2::test {

// The demo tapes of the session tests: tape n holds Right for 40 + n frames (with A pressed
// on its 20th frame for odd n), then ends.
assets::Bytes session_demo_tapes();

// The asset kit with the fixture's front-end screens and `demo_tapes`.
AssetKit session_kit(assets::Bytes demo_tapes = session_demo_tapes());

// The store of a kit that loads (the fixture's sprite bank as the fixed screens' sprite lists).
asset_store::AssetStore load_session_kit(const AssetKit& kit = session_kit());

// `kit` with the overworld tables of `map` in place of its patterned ones.
AssetKit with_map_tables(AssetKit kit, const MapFixture& map);

// The overworld of the scripted playthrough. Hub: node 0 walks right to node 3 (level 3,
// stage byte 3), which walks right to node 9 (zone 1's door); node 7 is the castle. Zone 1: its
// door leads to node 40, which walks up to node 42 (level 5, the boss stage byte 5).
MapFixture playthrough_map();

// A colour presentation stand-in: a distinct movement table per handle entry (484 bytes of the
// entry number) and no colour levels.
session::SharedPresentation fake_presentation();

// Buttons by name for scripts.
joypad::Joypad buttons(bool right = false, bool left = false, bool up = false, bool down = false, bool a = false,
                       bool b = false, bool start = false, bool select = false);
inline const joypad::Joypad kNoButtons{};
inline const joypad::Joypad kStart = buttons(false, false, false, false, false, false, true);
inline const joypad::Joypad kDown = buttons(false, false, false, true);
inline const joypad::Joypad kRight = buttons(true);
inline const joypad::Joypad kLeft = buttons(false, true);
inline const joypad::Joypad kA = buttons(false, false, false, false, true);

// Lays a solid row of metatile 0x10 under the player so that it stands for a whole run.
void floor_under_player(level::LevelContext& level);

class SessionDriver {
 public:
  explicit SessionDriver(asset_store::AssetStore store = load_session_kit());

  // One tick with `held`; its messages and saves are kept.
  session::TickOutput tick(const joypad::Joypad& held = kNoButtons);
  // `count` ticks with `held`.
  void hold(const joypad::Joypad& held, int count);
  // One tick with `held`, then one with nothing.
  void press(const joypad::Joypad& held);
  // Ticks with nothing held until `done` holds; false when it did not within `limit` ticks.
  bool idle_until(const std::function<bool(const session::Session&)>& done, int limit);

  // From the title: Start after its quiet frames, the loading interlude, the figure's drop-in.
  void title_to_file_select();

  session::Session session;
  runtime::DividerClock clock;
  std::vector<std::string> messages;      // every message so far
  std::vector<save::SaveSlot> saves;      // every save record so far
  int saves_due = 0;                      // ticks that asked for the save file to be written
};

}  // namespace orv2::test
