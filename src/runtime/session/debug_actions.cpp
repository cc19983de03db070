// The debug panel's actions: warps to a map screen, through a hub door or into a level, and
// edits of the counters and the progress. Each keeps the running mode's own copies (the map,
// the player, the castle door) in step with the session's.

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "core/castle/shard_slots.hpp"
#include "core/map_sim/node_tables.hpp"
#include "runtime/session/session.hpp"
#include "runtime/session/session_frame.hpp"

namespace orv2::session {
namespace {

// The hub node of each zone's door, zones 1..8.
constexpr std::array<std::uint8_t, 8> kHubDoorNodes{9, 25, 27, 18, 103, 29, 17, 21};
// Progress bytes whose bit 0 opens a secret path.
constexpr std::array<std::size_t, 6> kSecretPathBytes{2, 7, 8, 11, 16, 22};
// open_secret_paths sets this bit and nothing here clears it, so it never touches the stages
// count.
constexpr std::uint8_t kSecretPathBit = 0x01;
// The top bit of a progress byte. replace_progress counts it over the route bytes to move the
// stages counter, and set_ember_shard and clear_all_stages set it.
constexpr std::uint8_t kStageClearedBit = 0x80;
// Tiers 1..3 index kTierPickups at tier - 1.
constexpr std::uint8_t kHighestPowerUp = 3;
// The pending pickups of power-up tiers 1..3, and of the star.
constexpr std::array<std::uint8_t, 3> kTierPickups{player::kItemBig, player::kItemEars, player::kItemFire};

// A nibble above 9 reads as 9, so the byte 0x3C gives 39.
unsigned bcd_digit(unsigned nibble) {
  return std::min(nibble, 9u);
}

// Example: 0x47 gives 4 * 10 + 7 = 47.
unsigned bcd_value(std::uint8_t byte) {
  return bcd_digit(byte >> 4) * 10 + bcd_digit(byte & 0x0F);
}

// One byte holds only 0..99. Callers pass values clamped to 99, or coin totals split into hundreds
// and the rest, each under 100.
std::uint8_t to_bcd(unsigned value) {
  return static_cast<std::uint8_t>(((value / 10) << 4) | (value % 10));
}

// `current` + `amount`, saturating, then clamped to 0..`highest`.
unsigned add_clamped(unsigned current, std::int64_t amount, unsigned highest) {
  // Clamping the amount first keeps the sum inside 64 bits for any amount.
  const std::int64_t bounded = std::clamp<std::int64_t>(amount, -std::int64_t{highest}, highest);
  // Example: current 95, amount 10, highest 99: the sum 105 becomes 99. Current 3 with a huge
  // negative amount: the amount is bounded to -99, the sum is -96, and the result is 0.
  return static_cast<unsigned>(std::clamp<std::int64_t>(std::int64_t{current} + bounded, 0, highest));
}

}  // namespace

// Walks the nodes in order, keeping each node that has a real level and a real progress byte.
// Nodes whose lookup fails, or that give kNoLevel, kNoProgress or above, are skipped. An index
// shared by several nodes is kept once, so it counts once in replace_progress.
std::vector<std::uint8_t> route_progress_indices(std::span<const std::uint8_t> nodes) {
  std::vector<std::uint8_t> indices;
  for (std::size_t node = 0; node < map_sim::kNodeCount; ++node) {
    const auto id = map_sim::level_id(nodes, static_cast<std::uint8_t>(node));
    const auto index = map_sim::progress_index(nodes, static_cast<std::uint8_t>(node));
    if (!id || !index || *id >= map_sim::kNoLevel || *index >= map_sim::kNoProgress) continue;
    if (std::find(indices.begin(), indices.end(), *index) == indices.end()) indices.push_back(*index);
  }
  return indices;
}

// The running map's copy wins, then the live level's player copy, then the session's own for any
// other mode.
save::ProgressBlock Session::current_progress() const {
  if (const map_sim::MapSim* map = overworld()) return map->progress;
  if (const auto* level = std::get_if<std::unique_ptr<level::LevelContext>>(&state)) return (*level)->player.progress;
  return progress;
}

// The counters of the running map or player into the session's own.
void Session::take_counters_from_mode() {
  if (const map_sim::MapSim* map = overworld()) {
    counters.lives = map->lives;
    counters.coins_low = map->coins_low;
    counters.coins_high = map->coins_high;
    counters.power_up = map->room_index;
  } else if (const auto* level = std::get_if<std::unique_ptr<level::LevelContext>>(&state)) {
    const player::PlayerSim& player = (*level)->player;
    counters.lives = player.lives;
    counters.coins_low = player.coins_low;
    counters.coins_high = player.coins_high;
    counters.power_up = player.power;
  }
}

// Drops any pending level start, running transition, interludes and deferred clear, so a warp does
// not resume a half-finished sequence.
void Session::clear_interludes() {
  pending_start.reset();
  transition.reset();
  interludes = {};
  deferred_clear = {};
}

// Zeroes the pause flags and the jingle's timer and step, so the next mode starts unpaused.
void Session::abandon_pause() {
  sound.paused = 0;
  sound.pause_request = 0;
  sound.jingle_timer = 0;
  sound.jingle_step = 0;
}

// The progress is read while the old mode still runs, since current_progress reads that mode's
// copy. The counters are taken into the session before the map is built with
// room_map_with_counters.
std::expected<void, std::string> Session::warp_to_screen(std::uint8_t screen, std::uint8_t node) {
  if (screen > map_sim::kLastZone) {
    return std::unexpected(fmt::format("screen {} is not an overworld screen (0..={})", screen, map_sim::kLastZone));
  }
  if (assets.map_nodes.bytes().empty()) return std::unexpected(std::string("no overworld node table is loaded"));
  if (node >= map_sim::kNodeCount) {
    return std::unexpected(fmt::format("node {} is outside the node table (0..{})", node, map_sim::kNodeCount));
  }
  const save::ProgressBlock kept = current_progress();
  leave_live_level();
  take_counters_from_mode();
  auto map = room_map_with_counters();
  map->progress = kept;
  map->node = node;
  map->arrival_handled = 255;
  // enter_screen's return value is kept and requested as music once the mode is entered.
  const std::uint8_t music = map->enter_screen(screen, 0, assets.node_records.bytes());
  map->set_node(node, assets.node_records.bytes());
  clear_interludes();
  castle_return = CastleReturn{};
  castle_save_node = {};
  room_music = {1, screen};
  // The hub tiles exist only while the hub screen is shown.
  if (screen == map_sim::kHub) {
    build_hub_tiles();
  } else {
    hub_tiles.reset();
  }
  abandon_pause();
  sound.music_request = music;
  enter_mode(std::move(map));
  return {};
}

std::expected<void, std::string> Session::walk_in_through_hub_door(std::uint8_t zone) {
  // Example: zone 5 uses kHubDoorNodes[4], node 103.
  if (zone < 1 || zone > kHubDoorNodes.size()) return std::unexpected(fmt::format("screen {} has no hub door (1..=8)", zone));
  const std::uint8_t door = kHubDoorNodes[zone - 1];
  if (auto warped = warp_to_screen(map_sim::kHub, door); !warped) return warped;
  auto* held = std::get_if<std::unique_ptr<map_sim::MapSim>>(&state);
  if (held == nullptr) return std::unexpected(std::string("the hub did not load"));
  map_sim::MapSim& map = **held;
  map.walk.command = 0;
  // The map as it was before the step is handed to begin_map_transition as the screen being left.
  const map_sim::MapSim before = map.copy_without_scripts();
  // One map step runs with kPadA in its first two input fields. If it yields no transition, the
  // call fails with the hub already entered.
  const map_sim::MapStepResult result = map.step({joypad::kPadA, joypad::kPadA, 0}, map_data());
  if (!result.transition) return std::unexpected(fmt::format("hub door ${:02X} did not open", door));
  previous.joypad_byte = joypad::kPadA;
  begin_map_transition(before, result.direction, map.screen);
  return {};
}

// The first node whose level matches and whose progress index is valid supplies the stage's byte
// from the kept progress. If the index lies past the block, or no node matches, the byte stays 0.
std::expected<void, std::string> Session::warp_to_level(std::uint8_t level_id) {
  const save::ProgressBlock kept = current_progress();
  const std::span<const std::uint8_t> nodes = assets.map_nodes.bytes();
  std::uint8_t progress_byte = 0;
  for (std::uint8_t node = 0; node < map_sim::kNodeCount; ++node) {
    const auto index = map_sim::progress_index(nodes, node);
    if (map_sim::level_id(nodes, node) != level_id || !index || *index >= map_sim::kNoProgress) continue;
    if (*index < kept.size()) progress_byte = kept[*index];
    break;
  }
  take_counters_from_mode();
  std::uint8_t node = 0;
  // The node is read from the map or the level before begin_level replaces the mode; otherwise it
  // stays 0.
  if (const map_sim::MapSim* map = overworld()) node = map->node;
  if (const auto* level = std::get_if<std::unique_ptr<level::LevelContext>>(&state)) node = (*level)->player.map_node;
  // A failure returns begin_level's error, after the counters have already been taken into the
  // session.
  if (auto started = begin_level(level_id, progress_byte); !started) return started;
  abandon_pause();
  auto* level = std::get_if<std::unique_ptr<level::LevelContext>>(&state);
  if (level == nullptr) return std::unexpected(std::string("the level context did not go live"));
  player::PlayerSim& player = (*level)->player;
  // The player gets the progress kept from the old mode, the stage's byte and the old node.
  player.progress = kept;
  player.stage_progress = progress_byte;
  player.map_node = node;
  clear_interludes();
  return {};
}

// Example: 9990 coins plus 25 clamps to 9999, stored as low 0x99 and high 0x99. The session gets
// the value, and so does whichever of the map or the level is running.
void Session::add_coins(std::int64_t amount) {
  const unsigned total = add_clamped(coins(), amount, 9999);
  const std::uint8_t low = to_bcd(total % 100), high = to_bcd(total / 100);
  counters.coins_low = low;
  counters.coins_high = high;
  if (auto* map = std::get_if<std::unique_ptr<map_sim::MapSim>>(&state)) {
    (*map)->coins_low = low;
    (*map)->coins_high = high;
  } else if (auto* level = std::get_if<std::unique_ptr<level::LevelContext>>(&state)) {
    (*level)->player.coins_low = low;
    (*level)->player.coins_high = high;
  }
}

void Session::add_lives(std::int64_t amount) {
  // Lives stay within 0..99 and are stored as one BCD byte.
  const std::uint8_t total = to_bcd(add_clamped(lives(), amount, 99));
  counters.lives = total;
  if (auto* map = std::get_if<std::unique_ptr<map_sim::MapSim>>(&state)) {
    (*map)->lives = total;
  } else if (auto* level = std::get_if<std::unique_ptr<level::LevelContext>>(&state)) {
    (*level)->player.lives = total;
  }
}

// In a level, tier 0 sets power directly, while tiers 1..3 queue the matching pickup;
// counters.power_up is left for take_counters_from_mode to read later. For example, tier 2 queues
// kItemEars. In a map, or with neither mode running, the counters change at once.
std::expected<void, std::string> Session::set_power_up(std::uint8_t tier) {
  if (tier > kHighestPowerUp) return std::unexpected(fmt::format("power-up tier {} does not exist (0..=3)", tier));
  if (auto* map = std::get_if<std::unique_ptr<map_sim::MapSim>>(&state)) {
    (*map)->room_index = tier;
    counters.power_up = tier;
  } else if (auto* level = std::get_if<std::unique_ptr<level::LevelContext>>(&state)) {
    player::PlayerSim& player = (*level)->player;
    if (tier == 0) {
      player.power = 0;
    } else {
      player.item = kTierPickups[tier - 1];  // the level applies it as a pickup
    }
  } else {
    counters.power_up = tier;
  }
  return {};
}

std::expected<void, std::string> Session::give_star() {
  auto* level = std::get_if<std::unique_ptr<level::LevelContext>>(&state);
  if (level == nullptr) return std::unexpected(std::string("a star only works inside a level"));
  (*level)->player.item = player::kItemStar;
  return {};
}

// The difference is the number of route stages cleared in next minus those cleared in current. For
// example, next clearing three route stages that current lacked gives +3.
void Session::replace_progress(const save::ProgressBlock& next) {
  const save::ProgressBlock current = current_progress();
  int difference = 0;
  for (const std::uint8_t index : route_progress_indices(assets.map_nodes.bytes())) {
    if (index >= next.size()) continue;
    difference += (next[index] & kStageClearedBit) != 0 ? 1 : 0;
    difference -= (current[index] & kStageClearedBit) != 0 ? 1 : 0;
  }
  auto* level = std::get_if<std::unique_ptr<level::LevelContext>>(&state);
  auto* door = std::get_if<castle::CastleDoor>(&state);
  if (difference != 0) {
    // Example: a stages byte of 0x09 with difference 3 gives bcd_value 9 + 3 = 12, stored as 0x12.
    const std::uint8_t stages_now = level ? (*level)->player.stage_counter : door ? door->stages : counters.stages;
    const std::uint8_t stages = to_bcd(add_clamped(bcd_value(stages_now), difference, 99));
    counters.stages = stages;
    if (level) (*level)->player.stage_counter = stages;
    if (door) door->stages = stages;
  }
  // The session keeps next, as does whichever mode is running. At the hub the map refreshes its
  // shard markers; the castle door recomputes its shard bytes and counts them.
  progress = next;
  if (auto* map = std::get_if<std::unique_ptr<map_sim::MapSim>>(&state)) {
    (*map)->progress = next;
    if ((*map)->screen == map_sim::kHub) (*map)->refresh_shard_markers();
  } else if (level) {
    (*level)->player.progress = next;
  } else if (door) {
    door->shard_bytes = castle::shard_bytes_of(next);
    door->count_shards();
  }
}

// Only bit 0 changes, so the stages counter is left as it is.
void Session::open_secret_paths() {
  save::ProgressBlock next = current_progress();
  for (const std::size_t byte : kSecretPathBytes) next[byte] |= kSecretPathBit;
  replace_progress(next);
}

// Every route stage cleared before lowers the stages counter by one, with 0 as the floor.
void Session::wipe_progress() {
  replace_progress(save::ProgressBlock{});
}

// An index outside kShardProgressBytes is ignored. Otherwise the top bit of that shard's progress
// byte is set or cleared. This moves the stages counter only if that byte is also a route index.
void Session::set_ember_shard(std::uint8_t index, bool on) {
  if (index >= save::kShardProgressBytes.size()) return;
  save::ProgressBlock next = current_progress();
  std::uint8_t& byte = next[save::kShardProgressBytes[index]];
  byte = on ? static_cast<std::uint8_t>(byte | kStageClearedBit) : static_cast<std::uint8_t>(byte & ~kStageClearedBit);
  replace_progress(next);
}

// The returned count covers every distinct route index, including any that lie past the block and
// are skipped.
std::size_t Session::clear_all_stages() {
  const std::vector<std::uint8_t> indices = route_progress_indices(assets.map_nodes.bytes());
  save::ProgressBlock next = current_progress();
  for (const std::uint8_t index : indices) {
    if (index < next.size()) next[index] |= kStageClearedBit;
  }
  replace_progress(next);
  return indices.size();
}

}  // namespace orv2::session
