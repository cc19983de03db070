#pragma once

// Short runs of the game's screens for the fuzz targets: a session on a store whose files a fuzz
// input changed, ticked through the screens that read a given file, with the picture drawn every
// few ticks. Each run is a few dozen ticks; under the sanitizers an input still costs some tens of
// milliseconds, most of it in the store's copy, the loaders and the pictures.

#include <array>
#include <cstdint>
#include <string_view>

#include "runtime/asset_store/asset_store.hpp"
#include "runtime/session_view/view_frame.hpp"
#include "tests/support/session_fixture.hpp"

namespace orv2::test {

class FuzzPlay {
 public:
  // `choice` picks among the variants of a screen: the boss room, the map node, the shards at
  // the castle door, the coin and bell room, the attract demo.
  FuzzPlay(asset_store::AssetStore store, std::uint8_t choice);

  // The level indices the screens play (the targets' stores need keep no other): the kit's files
  // "levels/level01" to "level06" and the castle level, whose ending runs.
  static constexpr std::array<std::uint8_t, 7> kLevelsPlayed{0, 1, 2, 3, 4, 5, 24};

  // The screens that read the asset file `path`.
  void screens_reading(std::string_view path);

  // The title, an attract demo, the file select and a new game on the overworld.
  void front_end();
  // Level `level_id` played to the right with jumps, then its boss room.
  void level(std::uint8_t level_id);
  // The castle level handed over to its ending.
  void ending();
  // Every third overworld screen from one the choice picks, with the route stages cleared and the
  // secret paths open.
  void overworld();
  // The castle door with the chosen shards, then a coin room and a bell room.
  void castle();

  SessionDriver driver;

 private:
  // `ticks` ticks with Right held and A now and then when `play`, else nothing held.
  void run(int ticks, int picture_every, bool play);
  void picture(int tick);

  std::uint8_t choice_;
  session_view::ViewScratch scratch_;
};

}  // namespace orv2::test
