/*
 * Builds every label, list and readout the debug panel draws, straight from the session and asset
 * store, so they can be checked without a GUI. It names screens and scenes, lists loadable levels
 * for the Warp section, describes map nodes, collects the summary values, counts cleared route
 * stages, reads shard bits and lays out a per-mode block of lines. Mode-specific readers take the
 * alternative held in `session.state` by `std::get`, relying on it matching `session.mode()`.
 * Cleared stages and held shards are both read from bit 7 of a progress byte.
 */
#include "desktop/app/debug_panel.hpp"

#include <algorithm>
#include <variant>

#include <fmt/format.h>

#include "core/map_sim/node_tables.hpp"
#include "core/text/format.hpp"

namespace orv2::desktop::app {
namespace {

// A progress byte's bit 7 marks its stage cleared; both the stage count and the shard ticks test
// it.
constexpr std::uint8_t kStageClearedBit = 0x80;
// Screens below 9 are zones, 9..12 coin rooms, 13..14 bell rooms, and the rest plain screens.
constexpr std::uint8_t kFirstCoinRoom = 9;
constexpr std::uint8_t kFirstBellRoom = 13;
constexpr std::uint8_t kFirstOtherScreen = 15;
// Level ids 0..31 are scanned for the warp list.
constexpr std::uint8_t kLevelCount = 32;

// The level's graphics stem, or none when the store has no loaded level of that id.
std::optional<std::string> level_stem(const asset_store::AssetStore& store, std::uint8_t id) {
  const auto level = store.level(id);
  // An id with no loaded level gives no stem, so callers skip or shorten its entry.
  if (!level) return std::nullopt;
  return graphics_stem(level->get().manifest.graphics.file);
}

std::uint16_t big_endian(std::uint8_t high, std::uint8_t low) {
  // Example: high 0x01 and low 0x20 give 0x0120, which is 288.
  return static_cast<std::uint16_t>((high << 8) | low);
}

// The readouts of a live level, shared by the Level block (the demo has its own line).
void level_lines(const level::LevelContext& level, ModeBlock& block) {
  // Appends the live level's readouts to `block`, followed by the place of the object slot section
  // and the per-slot texts.
  const player::PlayerSim& player = level.player;
  const auto readout = [&block](std::string text) { block.lines.push_back({ModeLine::Kind::Readout, std::move(text)}); };
  // Speed and vertical index print as two hex digits each.
  readout(fmt::format("Player {}, {}  velocity {:02X}/{:02X}", player.x, player.y, player.speed,
                      player.vertical_index));
  readout(fmt::format("Camera {}, {}  scene {:02X}", level.camera.x, level.camera.y, level.camera.pending_scene));
  // The player's timer counts the clear and death fades down.
  readout(fmt::format("Fade {}  game pause {}", player.timer, player.paused != 0));
  // This line only marks where the collapsible section goes; the slot texts go to `object_slots`
  // in slot order.
  block.lines.push_back({ModeLine::Kind::ObjectSlots, "Object slots"});
  for (std::size_t i = 0; i < level.objects.slots.size(); ++i) {
    block.object_slots.push_back(object_slot_readout(i, level.objects.slots[i]));
  }
  readout(fmt::format("Easy mode: {}", level.objects.setup.easy_mode != 0));
  // The unported-handlers line appears only when at least one key is listed.
  if (!level.objects.unported_keys.empty()) {
    block.lines.push_back(
        {ModeLine::Kind::Text, "Unported handlers: " + text::bracketed(level.objects.unported_keys)});
  }
}

}  // namespace

const char* slot_state_name(std::uint8_t state) {
  // States above the table's end clamp to its last name, so 7 reads "Active".
  return SLOT_STATE_NAMES[std::min<std::size_t>(state, SLOT_STATE_NAMES.size() - 1)];
}

const char* power_up_name(std::uint8_t tier) {
  // This order differs from `POWER_UP_BUTTONS`, which lists Fire before Glidra.
  switch (tier) {
    case 0: return "Small";
    case 1: return "Super";
    case 2: return "Glidra";
    case 3: return "Fire";
    default: return "?";
  }
}

std::string zone_or_room_label(std::uint8_t screen) {
  // Screens 0..8 index `ZONE_WARPS` directly, and its nine entries cover exactly that range.
  if (screen < kFirstCoinRoom) return ZONE_WARPS[screen].label;
  if (screen < kFirstBellRoom) return fmt::format("coin room {}", screen);
  if (screen < kFirstOtherScreen) return fmt::format("bell room {}", screen);
  return fmt::format("screen {}", screen);
}

std::string scene_label(const session::Session& session) {
  using session::SessionMode;
  switch (session.mode()) {
    case SessionMode::Title: return "title";
    case SessionMode::LoadingFileSelect: return "loading file select";
    case SessionMode::FileSelect: return "file select";
    case SessionMode::AttractDemo:
      // The demo's number comes from the playback object held in the session state.
      return fmt::format("demo {}", std::get<std::unique_ptr<session::DemoPlayback>>(session.state)->demo_index);
    case SessionMode::Overworld: {
      const map_sim::MapSim& map = *session.overworld();
      return fmt::format("{} · node ${:02X}", zone_or_room_label(map.screen), map.node);
    }
    case SessionMode::Level:
      return fmt::format("level {}", session.live_level()->manifest.level_id);
    case SessionMode::CastleReveal:
      return fmt::format("castle reveal {:02X}", std::get<castle::CastleDoor>(session.state).state);
    case SessionMode::GameOver: return "game over";
  }
  // Reached only for a mode value outside the enum.
  return "?";
}

std::string graphics_stem(std::string_view file) {
  // Example: "gfx/l/06.chr.bin" becomes "06"; a name without "/" or "." is kept whole.
  if (const auto slash = file.rfind('/'); slash != std::string_view::npos) file.remove_prefix(slash + 1);
  return std::string(file.substr(0, file.find('.')));
}

std::vector<WarpLevel> warp_level_list(const asset_store::AssetStore& store) {
  std::vector<WarpLevel> levels;
  for (std::uint8_t id = 0; id < kLevelCount; ++id) {
    // Levels that are not loaded are skipped, so the list can have gaps in its ids.
    if (auto stem = level_stem(store, id)) levels.push_back({id, fmt::format("L{:02} {}", id, *stem)});
  }
  return levels;
}

std::optional<std::string> node_description(const asset_store::AssetStore& store, std::span<const std::uint8_t> nodes,
                                            std::uint8_t node) {
  // A node past the table gives no text.
  if (node >= nodes.size()) return std::nullopt;
  const std::uint8_t id = nodes[node];
  // Bytes at or above `map_sim::kNoLevel` mark a point on a path, not a level.
  if (id >= map_sim::kNoLevel) return std::string("path point");
  const auto stem = level_stem(store, id);
  // With a missing or empty stem only the id is shown, as "→ L7".
  if (stem && !stem->empty()) return fmt::format("→ L{} {}", id, *stem);
  return fmt::format("→ L{}", id);
}

DebugSummary debug_summary(const session::Session* session) {
  // Without a session the defaults apply: "no game loaded" and zeros.
  if (session == nullptr) return {};
  DebugSummary summary;
  summary.label = scene_label(*session);
  summary.coins = session->coins();
  summary.lives = session->lives();
  summary.progress = session->current_progress();
  // The power-up value comes from a different place in each mode: the map's `room_index` on the
  // overworld, the player's power in a level, and the session counters otherwise.
  if (const map_sim::MapSim* map = session->overworld()) {
    summary.power_up = map->room_index;
  } else if (const auto* level = std::get_if<std::unique_ptr<level::LevelContext>>(&session->state)) {
    summary.power_up = (*level)->player.power;
  } else {
    summary.power_up = session->counters.power_up;
  }
  return summary;
}

std::string summary_readout(const DebugSummary& summary) {
  return fmt::format("{}  ·  coins {:04}  ·  lives {:02}", summary.label, summary.coins, summary.lives);
}

std::string stages_readout(const session::Session* session, const save::ProgressBlock& progress) {
  std::size_t cleared = 0, total = 0;
  if (session != nullptr) {
    // The route's stage progress indices are derived from the node table bytes, and their count is
    // the total.
    const std::vector<std::uint8_t> route = session::route_progress_indices(session->assets.map_nodes.bytes());
    total = route.size();
    // An index past the block counts as not cleared.
    cleared = static_cast<std::size_t>(std::count_if(route.begin(), route.end(), [&](std::uint8_t index) {
      // Example: if index 6 holds 0x81, that stage counts as cleared, while 0x01 does not.
      return index < progress.size() && (progress[index] & kStageClearedBit) != 0;
    }));
  }
  return fmt::format("{}/{} stages cleared", cleared, total);
}

std::string shard_label(std::size_t index) {
  // `index` must be 0..5, so index 2 gives "Shard 3 · L23".
  return fmt::format("Shard {} · L{}", index + 1, SHARD_LEVELS[index].level);
}

bool shard_held(const save::ProgressBlock& progress, std::size_t index) {
  // A shard counts as held when the clear bit of its boss stage's progress byte is set.
  return (progress[SHARD_LEVELS[index].progress_byte] & kStageClearedBit) != 0;
}

std::string save_button_label(const session::Session* session) {
  // Only a chosen slot with value 0..2 names a pipe; with no flag or a larger value the button
  // reads "Save slots".
  if (session == nullptr || session->chosen_slot.flag == 0 || session->chosen_slot.value > 2) return "Save slots";
  // Value 1 gives 'A' + 1, so "Save to pipe B".
  return fmt::format("Save to pipe {}", static_cast<char>('A' + session->chosen_slot.value));
}

std::string tick_readout(const session::Session& session, std::uint32_t drawn_scale) {
  return fmt::format("Tick {}  |  zoom {}×", session.tick_count, drawn_scale);
}

std::string sound_readout(const session::Session& session) {
  // The slot prints as "Some(n)" when chosen and "None" otherwise.
  const std::string slot =
      session.chosen_slot.flag != 0 ? fmt::format("Some({})", session.chosen_slot.value) : std::string("None");
  return fmt::format("Song {}  |  lives {:02X}  |  slot {}", session.sound.current_song, session.counters.lives, slot);
}

std::string object_slot_readout(std::size_t index, const objects::ObjectSlot& slot) {
  // Example: slot 3 in state 1 with x bytes 0x01/0x20 reads "03: Standby (288, y)".
  return fmt::format("{:02}: {} ({}, {})", index, slot_state_name(slot.state), big_endian(slot.x_hi, slot.x_lo),
                     big_endian(slot.y_hi, slot.y_lo));
}

// Each mode gets a heading and its readouts; the Level mode uses `level_lines`, which also fills
// `object_slots`.
ModeBlock mode_block(const session::Session& session) {
  using session::SessionMode;
  ModeBlock block;
  const auto readout = [&block](std::string text) { block.lines.push_back({ModeLine::Kind::Readout, std::move(text)}); };
  switch (session.mode()) {
    case SessionMode::Title:
      block.heading = "Title";
      readout(fmt::format("Timer {:04X}", std::get<session::TitleScreen>(session.state).timer));
      break;
    case SessionMode::LoadingFileSelect:
      block.heading = "Loading file select";
      break;
    case SessionMode::FileSelect: {
      const front_end::FileSelect& select = std::get<front_end::FileSelect>(session.state);
      block.heading = "File select";
      readout(fmt::format("State {}  cursor {},{}", select.state, select.x, select.y));
      readout(fmt::format("Easy {}  erase {}", select.easy_mode != 0, select.erase_mode != 0));
      break;
    }
    case SessionMode::AttractDemo: {
      const session::DemoPlayback& demo = *std::get<std::unique_ptr<session::DemoPlayback>>(session.state);
      block.heading = fmt::format("Attract demo {}", demo.demo_index);
      readout(fmt::format("Level {}  tape {}  frame {}", demo.level_id, demo.tape.position,
                          demo.level ? demo.level->frame_counter : 0));
      break;
    }
    case SessionMode::Overworld: {
      const map_sim::MapSim& map = *session.overworld();
      block.heading = "Overworld";
      readout(fmt::format("Screen {}  node {}", map.screen, map.node));
      readout(fmt::format("Camera {}, {}  RNG {:02X}", map.scroll_x, map.scroll_y, map.clocks.random_1));
      // The entering line appears only while a level start is pending, and shows its counter.
      if (session.pending_start) {
        block.lines.push_back({ModeLine::Kind::Text, fmt::format("Entering level {}: frame {}",
                                                                 session.pending_start->level_id,
                                                                 session.pending_start->counter)});
      }
      break;
    }
    case SessionMode::Level: {
      const level::LevelContext& level = *session.live_level();
      block.heading = fmt::format("Level {}", level.manifest.level_id);
      level_lines(level, block);
      break;
    }
    case SessionMode::CastleReveal: {
      const castle::CastleDoor& door = std::get<castle::CastleDoor>(session.state);
      block.heading = "Castle reveal";
      readout(fmt::format("State {:02X}  menu {}  fade {:02X}/{:02X}", door.state, door.menu, door.background_palette,
                          door.sprite_palette_0));
      break;
    }
    case SessionMode::GameOver: {
      const session::GameOverScreen& screen = *std::get<std::unique_ptr<session::GameOverScreen>>(session.state);
      block.heading = "Game over";
      // The low six bits of the shard mask print in binary, so 0x25 reads "100101".
      readout(fmt::format("Fade {:03}  shards {:06b}", screen.player.timer, screen.player.shard_mask & 0x3F));
      break;
    }
  }
  return block;
}

}  // namespace orv2::desktop::app
