// The ways into play from outside the frame step: levels, a save slot, bonus rooms and the
// castle door.

#include <array>
#include <utility>

#include "runtime/session/session.hpp"

namespace orv2::session {
namespace {

// Bell room B shows tile map 17 of the map tile maps: 1024 bytes at 0x4400.
constexpr std::size_t kBellRoomMapOffset = 0x4400;
constexpr std::size_t kBellRoomMapBytes = 1024;

// The arrival byte a resumed player carries: the map treats the arrival as handled.
constexpr std::uint8_t kResumedArrival = 21;

// The save slot bytes a resume reads besides the map's: coins, stages, lives, the fifth byte.
constexpr std::size_t kSlotCoinsLow = 64;
constexpr std::size_t kSlotCoinsHigh = 65;
constexpr std::size_t kSlotStages = 66;
constexpr std::size_t kSlotLives = 67;
constexpr std::size_t kSlotFifth = 68;

}  // namespace

// Assigning the variant destroys the previous mode's state, including any level or map held by
// unique_ptr. Whatever must survive is taken out before this call, which is why callers run
// leave_live_level first.
void Session::enter_mode(ModeState next) {
  state = std::move(next);
}

// Copies the live level's carry bytes into level_carry. When no level is live, nothing changes.
void Session::leave_live_level() {
  if (const level::LevelContext* level = live_level()) take_level_carry(*level, level_carry);
}

void Session::install_character(level::LevelContext& level, std::uint8_t character) const {
  player::CharacterTable table;
  // Without a presentation the character gets a default-constructed table. With one, the table is
  // the movement handle at kMovementHandleBase plus the character, so character 0 gets the base
  // handle itself.
  if (presentation) table = presentation->movement_handle(kMovementHandleBase + character);
  level.player.set_character(character, std::move(table));
}

void Session::go_live_with_presentation(level::LevelContext& level, std::uint8_t character) const {
  // The Vivid flag reflects whether a presentation is attached when the level goes live, not when
  // it is later drawn.
  level.objects.setup.vivid = presentation ? 1 : 0;
  install_character(level, character);
}

// Builds a level from the asset store without making it live. It fetches the playable level,
// builds the context from the entry's counters and the shared assets, hands on the carry status
// and swaps the map carry block in. Store and build errors are returned unchanged, and the
// session's mode is untouched on failure.
std::expected<std::unique_ptr<level::LevelContext>, std::string> Session::prepare_level(
    std::uint8_t level_id, bool expanded, const LevelEntry& entry) {
  std::span<const asset_store::VividLevelRecord> vivid_levels;
  // With no presentation the span stays empty, and the store is given no Vivid level records.
  if (presentation) vivid_levels = presentation->level_records();
  auto play = assets.level_for_play(vivid_levels, expanded, level_id,
                                    [this](std::string_view line) { notes_.emplace_back(line); });
  if (!play) return std::unexpected(std::move(play.error()));
  std::optional<level::ReplacementLayout> arena;
  // The arena layout from the assets, when present, is used with no further overrides.
  if (assets.arena_layout) arena = level::ReplacementLayout{*assets.arena_layout, std::nullopt, std::nullopt};
  auto built = level::LevelContext::build(
      level_id, play->get(), entry.progress_byte, entry.lives, entry.coins_low, entry.coins_high,
      entry.power_up, entry.node, level::LevelScenes{assets.scene_scripts, assets.tilesets}, std::move(arena),
      assets.tile_anim_rows, assets.hud, assets.objects);
  if (!built) return std::unexpected(std::move(built.error()));
  auto level = std::make_unique<level::LevelContext>(std::move(*built));
  level->handed_on.status = level_carry.status;
  // Objects are reset before the map carry is written into the level's memory image.
  level->objects.reset();
  // The level's memory image keeps the map's carry-over block, and the session's block is
  // read back out of it from now on.
  give_map_carry(map_carry, *level);
  map_carry = take_map_carry(*level);
  return level;
}

void Session::start_ending_display(level::LevelContext& level) const {
  // The ending only starts when the assets include one.
  if (assets.ending) level.start_ending(*assets.ending, assets.credits);
}

// When an overworld map is live, coins, node and progress come from the map; otherwise coins come
// from the session counters and the node is 0. Only player carry byte 3 is copied, and the result
// is returned without a character, a presentation flag or a mode change.
std::expected<std::unique_ptr<level::LevelContext>, std::string> Session::build_level(
    std::uint8_t level_id, std::uint8_t progress_byte) {
  const map_sim::MapSim* map = overworld();
  auto level = prepare_level(level_id, settings.expanded_levels != 0,
                             {.progress_byte = progress_byte,
                              .lives = counters.lives,
                              .coins_low = map ? map->coins_low : counters.coins_low,
                              .coins_high = map ? map->coins_high : counters.coins_high,
                              .power_up = counters.power_up,
                              .node = map ? map->node : std::uint8_t{0}});
  if (!level) return level;
  (*level)->objects.setup.easy_mode = easy_mode;
  if (map) (*level)->player.progress = map->progress;
  (*level)->player.stage_counter = counters.stages;
  (*level)->player.carried[3] = level_carry.player_bytes[3];
  start_ending_display(**level);
  return level;
}

// Unlike build_level, this ignores any live map and goes live at once. On a store error it returns
// the message and leaves the mode as it was; the tests show "level 40 is not loaded".
std::expected<void, std::string> Session::begin_level(std::uint8_t level_id, std::uint8_t progress_byte) {
  auto level = prepare_level(level_id, settings.expanded_levels != 0,
                             {.progress_byte = progress_byte,
                              .lives = counters.lives,
                              .coins_low = counters.coins_low,
                              .coins_high = counters.coins_high,
                              .power_up = counters.power_up});
  if (!level) return std::unexpected(std::move(level.error()));
  go_live_with_presentation(**level, settings.character);
  // The session's level carry is given to the new level before the old level is read back into it
  // below.
  give_level_carry(level_carry, **level);
  (*level)->objects.setup.easy_mode = easy_mode;
  (*level)->handed_on.fifth_save_byte = level_carry.fifth_save_byte;
  start_ending_display(**level);
  // This must run while the old level is still the state, because enter_mode destroys it.
  leave_live_level();
  enter_mode(std::move(*level));
  return {};
}

bool Session::resume_from_save_slot(std::span<const std::uint8_t> record) {
  // Refuses records that fail the slot's validity check, such as one with a flipped checksum byte
  // or one cut short. The mode is then left unchanged.
  if (!save::SaveSlot::is_valid(record)) return false;
  map_sim::MapSim loaded = map_sim::MapSim::make();
  loaded.set_castle_scripts(castle_scripts);
  loaded.lives = record[kSlotLives];
  // The record's progress is loaded into a scratch map first. If that fails, nothing in the
  // session has changed yet.
  if (!loaded.load_progress(record, assets.node_records.bytes())) return false;

  // The slot's player, as a level would hand it back to the map.
  player::PlayerSim player;
  player.lives = save::kDefaultLives;
  loaded.copy_to_player(player);
  // The resume is run through a level clear with the arrival marked handled. The player therefore
  // keeps its node and the clear's exit picks the screen: the exit's zone when it has one, else
  // the hub.
  player.exit_decided = kResumedArrival;
  const player::LevelExit exit = player.apply_level_clear(assets.map_nodes.bytes());
  auto map = std::make_unique<map_sim::MapSim>(map_sim::MapSim::from_player(player));
  map->set_castle_scripts(castle_scripts);
  map->enter_screen(exit.has_zone != 0 ? exit.zone : map_sim::kHub, 0, assets.node_records.bytes());
  map->set_node(map->node, assets.node_records.bytes());

  counters.lives = record[kSlotLives];
  counters.coins_low = record[kSlotCoinsLow];
  counters.coins_high = record[kSlotCoinsHigh];
  counters.stages = record[kSlotStages];
  level_carry.fifth_save_byte = record[kSlotFifth];
  // Player bytes 0 to 2 are cleared and byte 3 is kept. The power-up counter is not touched by a
  // resume.
  level_carry.player_bytes[0] = level_carry.player_bytes[1] = level_carry.player_bytes[2] = 0;
  leave_live_level();
  enter_mode(std::move(map));
  // Cleared so the resumed map starts with no arrival interlude pending.
  interludes.arrival = {};
  return true;
}

std::unique_ptr<map_sim::MapSim> Session::room_map_with_counters() const {
  auto map = std::make_unique<map_sim::MapSim>(map_sim::MapSim::make());
  map->set_castle_scripts(castle_scripts);
  map->coins_low = counters.coins_low;
  map->coins_high = counters.coins_high;
  map->lives = counters.lives;
  // The power-up counter travels into the room as the map's room index.
  map->room_index = counters.power_up;
  return map;
}

void Session::enter_coin_room(std::uint8_t screen) {
  const std::optional<std::uint8_t> door_node = bonus_room::coin_room_door_node(screen);
  // Screens with no coin-room door node are ignored and the mode stays as it was. The tests map
  // screens 9 to 12 to nodes 113 down to 110.
  if (!door_node) return;
  auto map = room_map_with_counters();
  // Without castle scripts the map is still entered, but it has no room.
  if (!assets.castle_scripts.empty()) {
    map->room = bonus_room::CastleRoom::coin_room(assets.castle_scripts, screen);
    map->room->complete_coin_room(map->room_index, bonus_room::RoomCarry{});
  }
  map->screen = screen;
  map->node = *door_node;
  // The map's animation frame counter starts from zero on entry.
  map->clocks.counters[map_sim::anim::kFrame] = 0;
  leave_live_level();
  enter_mode(std::move(map));
}

std::span<const std::uint8_t> Session::bell_room_b_tile_map() const {
  const std::span<const std::uint8_t> maps = assets.map_tilemaps.bytes();
  // Tile maps shorter than 0x4400 + 1024 bytes yield an empty span. Bell room B is then built with
  // an empty room map.
  if (maps.size() < kBellRoomMapOffset + kBellRoomMapBytes) return {};
  return maps.subspan(kBellRoomMapOffset, kBellRoomMapBytes);
}

void Session::enter_bell_room(std::uint8_t screen, std::uint8_t node, std::uint8_t secret_exit) {
  auto map = room_map_with_counters();
  // Only the last bell room, screen 14 in the tests, is room B; every other screen gets room A.
  if (screen == map_sim::kLastBellRoom) {
    map->room = bonus_room::CastleRoom::bell_room_b(assets.castle_scripts, bell_room_b_tile_map());
  } else {
    map->room = bonus_room::CastleRoom::bell_room_a(assets.castle_scripts, 0);
  }
  map->screen = screen;
  map->node = node;
  map->clocks.counters[map_sim::anim::kFrame] = 0;
  // Records the node and secret exit so the level clear can be applied when the room ends.
  deferred_clear = {1, node, secret_exit};
  leave_live_level();
  enter_mode(std::move(map));
}

void Session::start_castle_reveal(const castle::CastleDoor& door, std::uint8_t screen, std::uint8_t node,
                                  std::uint8_t secret_exit) {
  save::ProgressBlock taken{};
  // Progress starts value-initialised, is replaced by a live map's and then by a live level's.
  // From the title neither exists, so only the door's shard bytes survive.
  if (const map_sim::MapSim* map = overworld()) taken = map->progress;
  if (const auto* level = std::get_if<std::unique_ptr<level::LevelContext>>(&state))
    taken = (*level)->player.progress;
  // Each of the door's shard bytes overwrites its progress position in kShardProgressBytes. The
  // session's progress is then replaced whole, not merged.
  for (std::size_t i = 0; i < save::kShardProgressBytes.size(); ++i) {
    taken[save::kShardProgressBytes[i]] = door.shard_bytes[i];
  }
  progress = taken;
  castle_return = CastleReturn{screen, node, secret_exit, 0, 0};
  leave_live_level();
  // The door itself becomes the mode state.
  enter_mode(door);
}

// Builds the player a level would hand back to the map. The lives default is set first, the map's
// counters are copied over it, and then the level clear is applied. When the map's arrival_handled
// is set, the clear keeps the player's node and marks no progress; with it at 0, node 0 clears to
// node 20 and sets progress byte 0 to 0x80 in the test.
PlayerFromMap player_from_map(const map_sim::MapSim& map, std::uint8_t node_byte, std::uint8_t secret_exit,
                              std::span<const std::uint8_t> node_table) {
  PlayerFromMap out;
  out.player.lives = save::kDefaultLives;
  map.copy_to_player(out.player);
  out.player.map_node = node_byte;
  out.player.exit_decided = map.arrival_handled;
  out.player.arrival_handled = map.arrival_handled;  // handed back to the map with the clear
  out.player.secret_exit = secret_exit;
  out.exit = out.player.apply_level_clear(node_table);
  return out;
}

}  // namespace orv2::session
