#pragma once

// The screen a session is running, as a one-byte tag with a payload per screen.

#include <cstdint>
#include <memory>
#include <variant>

#include "core/castle/castle_door.hpp"
#include "core/front_end/demo_tape.hpp"
#include "core/front_end/file_select.hpp"
#include "core/level/level_context.hpp"
#include "core/map_sim/map_sim.hpp"
#include "core/player/player_sim.hpp"

namespace orv2::session {

enum class SessionMode : std::uint8_t {
  Title = 0,
  LoadingFileSelect = 1,
  FileSelect = 2,
  AttractDemo = 3,
  Overworld = 4,
  Level = 5,
  CastleReveal = 6,
  GameOver = 7,
};

// The title frame count starts at 0, the timer at 1344 and counts down once per frame.
inline constexpr std::uint16_t kTitleTimerStart = 0x0540;
// Console cycles of the interlude before the file select, and of one frame.
inline constexpr std::uint32_t kLoadingBudget = 368696;
inline constexpr std::uint32_t kCyclesPerFrame = 70224;

struct TitleScreen {
  std::uint32_t frame_count = 0;           // +1 per title frame
  std::uint16_t timer = kTitleTimerStart;  // input counts while its high byte is 1..4
  std::uint8_t next_demo = 0;              // the attract demo to play next, 0..3

  bool operator==(const TitleScreen&) const = default;
};

struct LoadingInterlude {
  std::uint32_t budget = kLoadingBudget;  // console cycles left
  std::uint8_t started = 0;               // 1 after the interlude's first frame

  bool operator==(const LoadingInterlude&) const = default;
};

// An attract demo: a level driven by a tape of recorded buttons.
struct DemoPlayback {
  std::unique_ptr<level::LevelContext> level;  // the demo's level
  front_end::DemoTape tape;                    // the recorded buttons, consumed in place
  std::uint8_t level_id = 0;
  std::uint8_t demo_index = 0;  // 0..3
};

// The game-over screen: the player as the level left it, reset for a new try.
struct GameOverScreen {
  player::PlayerSim player;         // copied out of the level and reset: its frame counter, game-over
                                    // flag, countdown (timer) and music request run the screen
  std::uint8_t sprite_palette_0 = 0;  // the level's object palettes, kept for the picture
  std::uint8_t sprite_palette_1 = 0;
};

// The payload of each mode, in tag order: index() of the variant is the mode's tag.
using ModeState = std::variant<TitleScreen, LoadingInterlude, front_end::FileSelect, std::unique_ptr<DemoPlayback>,
                               std::unique_ptr<map_sim::MapSim>, std::unique_ptr<level::LevelContext>, castle::CastleDoor,
                               std::unique_ptr<GameOverScreen>>;

inline SessionMode mode_of(const ModeState& state) {
  return static_cast<SessionMode>(state.index());
}

static_assert(std::variant_size_v<ModeState> == 8);
static_assert(std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(SessionMode::Level), ModeState>,
                             std::unique_ptr<level::LevelContext>>);
static_assert(std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(SessionMode::GameOver), ModeState>,
                             std::unique_ptr<GameOverScreen>>);

}  // namespace orv2::session
