/*
 * Builds a session on the hub and answers its queries: the live level or map, coins and lives as
 * decimal numbers, and the save slot of the present state. Each query picks its source from the
 * variant in state, so results follow the mode the last tick left.
 */
#include "runtime/session/session.hpp"

#include <algorithm>
#include <utility>

namespace orv2::session {
namespace {

// The music bank the driver plays from: the store's 16384 bytes (zeros past a shorter block).
std::array<std::uint8_t, audio::kMusicBankSize> music_bank_of(const asset_store::AssetStore& assets) {
  // Zero-filled first, so a music block shorter than the bank leaves zeros at its end; a longer
  // one is cut at the bank size.
  std::array<std::uint8_t, audio::kMusicBankSize> bank{};
  std::copy_n(assets.music_bank.begin(), std::min(assets.music_bank.size(), bank.size()), bank.begin());
  return bank;
}

// A BCD byte's two digits, each above 9 read as 9.
unsigned bcd_value(std::uint8_t byte) {
  // Example: 0x3C reads as 3 * 10 + 9 = 39, and 0xA5 as 9 * 10 + 5 = 95.
  return std::min(byte >> 4, 9) * 10u + std::min(byte & 0x0F, 9);
}

std::uint16_t coin_value(std::uint8_t low, std::uint8_t high) {
  // Example: high 0x12 and low 0x34 give 12 * 100 + 34 = 1234.
  return static_cast<std::uint16_t>(bcd_value(high) * 100 + bcd_value(low));
}

// Screens from 15 on have no colour picture.
constexpr std::uint8_t kFirstScreenWithoutColour = 15;

}  // namespace

// Initializers run in declaration order; sound, castle_scripts and fixed_screen_sprites read
// assets after it was moved in, which holds only while assets is declared before them.
Session::Session(asset_store::AssetStore store)
    : assets(std::move(store)),
      sound(music_bank_of(assets)),
      state(TitleScreen{}),
      castle_scripts(std::make_shared<const castle::CastleScripts>(assets.castle_scripts)),
      fixed_screen_sprites(front_end::SpriteLists::from_bank(assets.metasprites)) {}

Session Session::create(asset_store::AssetStore assets) {
  Session session(std::move(assets));
  auto map = std::make_unique<map_sim::MapSim>(map_sim::MapSim::make());
  // The map gets the shared scripts and default lives, enters the hub with the node table and
  // takes an empty carry-over block before it replaces the TitleScreen state.
  map->set_castle_scripts(session.castle_scripts);
  map->lives = save::kDefaultLives;
  map->enter_screen(map_sim::kHub, 0, session.assets.node_records.bytes());
  map->apply_carry_block(map_sim::CarryBlock{});
  session.state = std::move(map);
  return session;
}

void Session::set_vivid_presentation(SharedPresentation next, std::uint8_t character) {
  presentation = std::move(next);
  settings.character = character;
}

level::LevelContext* Session::live_level() {
  if (auto* level = std::get_if<std::unique_ptr<level::LevelContext>>(&state)) return level->get();
  if (auto* demo = std::get_if<std::unique_ptr<DemoPlayback>>(&state)) return (*demo)->level.get();
  return nullptr;
}

const level::LevelContext* Session::live_level() const {
  if (const auto* level = std::get_if<std::unique_ptr<level::LevelContext>>(&state)) return level->get();
  if (const auto* demo = std::get_if<std::unique_ptr<DemoPlayback>>(&state)) return (*demo)->level.get();
  return nullptr;
}

const map_sim::MapSim* Session::overworld() const {
  if (const auto* map = std::get_if<std::unique_ptr<map_sim::MapSim>>(&state)) return map->get();
  return nullptr;
}

bool Session::vivid_frame_supported() const {
  const map_sim::MapSim* live = overworld();
  // With no map live every mode counts as drawable; during a walk the transition's shown map
  // decides, not the live one.
  if (live == nullptr) return true;
  const map_sim::MapSim& shown = transition ? transition->shown_map(*live) : *live;
  return shown.screen < kFirstScreenWithoutColour;
}

std::uint16_t Session::coins() const {
  // Source order: the live map, then a Level's player, then the session's counters; a demo's level
  // is not read.
  if (const map_sim::MapSim* map = overworld()) return coin_value(map->coins_low, map->coins_high);
  if (const auto* level = std::get_if<std::unique_ptr<level::LevelContext>>(&state)) {
    return coin_value((*level)->player.coins_low, (*level)->player.coins_high);
  }
  return coin_value(counters.coins_low, counters.coins_high);
}

std::uint8_t Session::lives() const {
  if (const map_sim::MapSim* map = overworld()) return static_cast<std::uint8_t>(bcd_value(map->lives));
  if (const auto* level = std::get_if<std::unique_ptr<level::LevelContext>>(&state)) {
    return static_cast<std::uint8_t>(bcd_value((*level)->player.lives));
  }
  return static_cast<std::uint8_t>(bcd_value(counters.lives));
}

save::SaveSlot Session::save_slot_record() const {
  const std::uint8_t fifth = level_carry.fifth_save_byte;
  switch (mode()) {
    case SessionMode::Overworld:
      return overworld()->to_save_slot(counters.lives, counters.stages, fifth);
    case SessionMode::Level:
      return std::get<std::unique_ptr<level::LevelContext>>(state)->player.to_save_slot(fifth);
    case SessionMode::GameOver:
      return std::get<std::unique_ptr<GameOverScreen>>(state)->player.to_save_slot(fifth);
    case SessionMode::CastleReveal: {
      map_sim::MapSim map = map_sim::MapSim::make();
      map.progress = progress;
      // Kind 2 gives no return position, so the temporary map keeps the screen and node that
      // MapSim::make gave it.
      if (castle_return.kind != 2) {
        map.enter_screen(castle_return.screen, 0, assets.node_records.bytes());
        map.node = castle_return.node;
        map.set_node(map.node, assets.node_records.bytes());
      }
      // Applied after set_node, so a flagged castle save node wins over the return node in the
      // record.
      if (castle_save_node.flag != 0) map.node = castle_save_node.value;
      map.coins_low = counters.coins_low;
      map.coins_high = counters.coins_high;
      return map.to_save_slot(counters.lives, counters.stages, fifth);
    }
    default:
      // Other modes give the slot play started from when one is flagged and in range, else the
      // default slot.
      if (chosen_slot.flag != 0 && chosen_slot.value < save::kSlotCount) return save_image.slots[chosen_slot.value];
      return save::SaveSlot::make_default();
  }
}

save::SaveSlot Session::save_record_at_node(std::uint8_t node) const {
  if (const map_sim::MapSim* map = overworld()) {
    // A copy, so the live map's node stays as it was.
    map_sim::MapSim copy = *map;
    copy.node = node;
    return copy.to_save_slot(counters.lives, counters.stages, level_carry.fifth_save_byte);
  }
  return save_slot_record();
}

std::uint64_t pack_shard_bytes(std::span<const std::size_t, 6> indices, std::span<const std::uint8_t> progress) {
  std::uint64_t packed = 0;
  for (std::size_t i = 0; i < indices.size(); ++i) {
    // An index past the progress block packs a zero byte. Example: progress[9] = 0x80 as the first
    // index and progress[3] = 0x80 as the second give 0x8080 in the low 16 bits.
    const std::uint8_t byte = indices[i] < progress.size() ? progress[indices[i]] : 0;
    packed |= std::uint64_t{byte} << (8 * i);
  }
  return packed;
}

}  // namespace orv2::session
