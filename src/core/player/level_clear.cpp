// How a level is left: the clear bits in the progress copy, the exit record for the overworld,
// the game-over reset and the save slot.

#include <array>

#include "core/bcd/bcd.hpp"
#include "core/player/movement.hpp"
#include "core/player/shards.hpp"

namespace orv2::player {
namespace {

constexpr std::size_t kNodeStageOffset = 130;  // node table byte 130 + node: the stage's byte
constexpr std::uint8_t kCleared = 0x80;        // progress bit: the stage was cleared
constexpr std::uint8_t kMidway = 0x08;         // progress bit: the midway point was reached
constexpr std::uint8_t kSecretRoute = 0x01;    // progress bit: a secret route was opened
constexpr std::uint8_t kNoZone = 0;
constexpr std::uint8_t kPlainMapValue = 6;
constexpr std::uint8_t kKeep = 0xFF;  // node or progress byte left as it is

// Secret exits lead to other nodes: node, node after the secret exit.
constexpr std::array<std::array<std::uint8_t, 2>, 7> kSecretNodes{
    {{5, 105}, {18, 105}, {26, 105}, {41, 44}, {42, 47}, {60, 64}, {72, 71}}};

// Boss stages leave by a route: stage byte, next node, route value.
constexpr std::array<std::array<std::uint8_t, 3>, 6> kBossRoutes{
    {{5, 25, 8}, {9, 28, 8}, {14, 27, 34}, {17, 26, 2}, {23, 30, 4}, {29, 29, 2}}};

// The zone of the map around a node: first node, last node, zone (0 none), map value.
struct ZoneRow {
  std::uint8_t first, last, zone, value;
};
constexpr std::array<ZoneRow, 13> kZones{{
    {0, 29, kNoZone, 6},
    {30, 39, 2, 0x10},
    {40, 49, 1, 0x1E},
    {50, 59, 3, 0x05},
    {60, 69, 4, 0x1C},
    {70, 79, 5, 0x12},
    {80, 89, 6, 0x1B},
    {90, 99, 7, 0x0E},
    {102, 102, kNoZone, 6},
    {106, 108, 3, 0x05},
    {110, 119, 8, 0x0D},
    {120, 120, 1, 0x1E},
    {122, 122, 1, 0x1E},
}};

enum class When : std::uint8_t { Never, Always, Clean, Secret };

// Node changes of the map, the first rule that acts wins: first and last node; when the node
// changes, to which node, with which zone and value, and whether the player is left dying; when
// progress is written, which byte and bits.
struct NodeRule {
  std::uint8_t first, last;
  When node_when;
  std::uint8_t new_node;
  std::uint8_t zone, value;  // kKeep: the row's
  bool dying;
  When progress_when;
  std::uint8_t progress_byte, bits;
};
constexpr std::array<NodeRule, 16> kNodeRules{{
    {5, 5, When::Clean, 63, 4, 0x1C, false, When::Never, kKeep, 0},
    {26, 26, When::Clean, 63, 4, 0x1C, false, When::Never, kKeep, 0},
    {0, 0, When::Clean, 20, kKeep, kKeep, false, When::Clean, 0, kCleared},
    {30, 39, When::Secret, 37, kKeep, kKeep, false, When::Secret, 2, kSecretRoute},
    {38, 38, When::Always, 39, kKeep, kKeep, true, When::Never, kKeep, 0},
    {47, 47, When::Never, kKeep, kKeep, kKeep, false, When::Secret, 8, kSecretRoute},
    {44, 44, When::Never, kKeep, kKeep, kKeep, false, When::Secret, 7, kSecretRoute},
    {50, 50, When::Secret, 107, kKeep, kKeep, false, When::Secret, 11, kSecretRoute},
    {60, 69, When::Secret, 67, kKeep, kKeep, false, When::Secret, 16, kSecretRoute},
    {68, 68, When::Always, 69, kKeep, kKeep, true, When::Never, kKeep, 0},
    {70, 79, When::Never, kKeep, kKeep, kKeep, false, When::Secret, 22, kSecretRoute},
    {91, 91, When::Always, 92, kKeep, kKeep, false, When::Never, kKeep, 0},
    {102, 102, When::Always, 104, kKeep, kKeep, false, When::Clean, 37, kCleared},
    {106, 106, When::Clean, 108, kKeep, kKeep, true, When::Clean, 35, kCleared},
    {120, 120, When::Always, 46, kKeep, kKeep, false, When::Clean, 38, kCleared},
    {122, 122, When::Always, 49, kKeep, kKeep, false, When::Clean, 39, kCleared},
}};

bool holds(When when, bool clean, bool secret) {
  switch (when) {
    case When::Always:
      return true;
    case When::Clean:
      return clean;
    case When::Secret:
      return secret;
    case When::Never:
      return false;
  }
  return false;
}

const NodeRule* rule_for(std::uint8_t node, bool clean, bool secret) {
  for (const NodeRule& r : kNodeRules) {
    if (node < r.first || node > r.last) continue;
    if (holds(r.node_when, clean, secret) || holds(r.progress_when, clean, secret)) return &r;
  }
  return nullptr;
}

}  // namespace

std::uint8_t PlayerSim::packed_shards() const {
  return pack_shards(progress);
}

LevelExit PlayerSim::apply_level_clear(std::span<const std::uint8_t> node_table) {
  // 1.
  if (exit_decided != 0) return LevelExit{0, 0, 0, 0, 0, 0, 0, 0, map_node, 0};
  exit_decided = 1;
  // 2.
  if (auto_walk != 0) {
    auto_walk = 0;
    return LevelExit{1, 0, 0, 0, 0, 0, 0, 0, map_node, 0};
  }
  const bool clean = hurt == kHurtNone;
  const bool secret = secret_exit != 0 && clean;
  // The secret exit changes the node before its stage byte is read.
  std::uint8_t node = map_node;
  if (secret) {
    for (const auto& [from, to] : kSecretNodes) {
      if (node == from) {
        node = to;
        break;
      }
    }
  }
  // 4.
  bool written = false;
  std::optional<std::uint8_t> stage;
  const std::size_t at = kNodeStageOffset + node;
  if (at < node_table.size() && node_table[at] < kProgressBytes) stage = node_table[at];
  if (stage) {
    std::uint8_t& b = progress[*stage];
    if (clean) {
      b = secret_exit != 0 ? u8(b & ~kMidway) : u8((b | kCleared) & ~kMidway);
      written = true;
    } else if (checkpoint == 0xFF) {
      b |= kMidway;
      written = true;
    }
  }
  // A boss stage leaves by its route.
  if (clean && stage) {
    for (const auto& [stage_byte, next, route] : kBossRoutes) {
      if (*stage != stage_byte) continue;
      return LevelExit{0, 1, 0, 1, 6, 1, route, static_cast<std::uint8_t>(written ? 1 : 0), next, node};
    }
  }
  // The zone of the node, and its node changes.
  std::uint8_t zone = kNoZone;
  std::uint8_t value = kPlainMapValue;
  for (const ZoneRow& row : kZones) {
    if (node >= row.first && node <= row.last) {
      zone = row.zone;
      value = row.value;
      break;
    }
  }
  if (const NodeRule* r = rule_for(node, clean, secret)) {
    if (holds(r->progress_when, clean, secret)) progress[r->progress_byte] |= r->bits;
    if (holds(r->node_when, clean, secret)) {
      node = r->new_node;
      if (r->zone != kKeep) zone = r->zone;
      if (r->value != kKeep) value = r->value;
      if (r->dying) hurt = kHurtDying;
    }
  }
  map_node = node;
  return LevelExit{0, static_cast<std::uint8_t>(zone != kNoZone ? 1 : 0), zone, 1,   value, 0,
                   0, static_cast<std::uint8_t>(written ? 2 : 1),         node, node};
}

std::uint8_t PlayerSim::game_over_reset() {
  lives = 0x05;
  coins_low = 0;
  coins_high = 0;
  shard_mask = packed_shards();
  for (std::uint8_t bits = shard_mask; bits != 0; bits &= u8(bits - 1)) {
    stage_counter = bcd::decrement(stage_counter);
  }
  for (const std::uint8_t byte : kShardBytes) progress[byte] = 0;
  timer = 255;
  music_request = 7;
  return stage_counter;
}

save::SaveSlot PlayerSim::to_save_slot(std::uint8_t fifth) const {
  return save::SaveSlot::build(map_node, progress, coins_low, coins_high, stage_counter, lives, fifth);
}

}  // namespace orv2::player
