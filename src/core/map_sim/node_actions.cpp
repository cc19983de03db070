// What happens at a node: a door leads to a zone screen or a coin room, a zone exit leads back to
// the hub, a level begins.

#include <algorithm>
#include <array>

#include "core/map_sim/doors.hpp"
#include "core/map_sim/map_sim.hpp"
#include "core/map_sim/node_tables.hpp"
#include "core/map_sim/screen_tables.hpp"
#include "core/save/progress_block.hpp"

namespace orv2::map_sim {
namespace {

constexpr std::uint8_t kKeep = 255;  // the music column: the door requests none

// clang-format off
constexpr std::array<DoorEntry, 17> kDoors{{
    // node cost?  cost  enter  dir  set?  cmd  keep   x    y   dest screen music
    {2,   false, 0,     true,  4, false, 0,  false, 48,  158, 35,  2,  kKeep},
    {25,  false, 0,     true,  4, false, 0,  false, 48,  158, 35,  2,  kKeep},
    {9,   false, 0,     true,  4, false, 0,  false, 83,  137, 40,  1,  kKeep},
    {28,  false, 0,     true,  4, false, 0,  false, 83,  137, 40,  1,  kKeep},
    {6,   false, 0,     true,  1, true,  33, false, 226, 118, 50,  3,  kKeep},
    {27,  false, 0,     true,  1, true,  33, false, 226, 118, 50,  3,  kKeep},
    {18,  false, 0,     true,  1, false, 0,  false, 16,  100, 60,  4,  kKeep},
    {103, false, 0,     true,  8, false, 0,  true,  146, 234, 75,  5,  18},
    {13,  false, 0,     true,  8, false, 0,  true,  75,  242, 70,  5,  18},
    {17,  false, 0,     true,  2, false, 0,  false, 129, 137, 90,  7,  kKeep},
    {11,  false, 0,     true,  1, false, 0,  false, 12,  112, 80,  6,  kKeep},
    {29,  false, 0,     true,  1, false, 0,  false, 12,  112, 80,  6,  kKeep},
    {21,  false, 0,     true,  1, false, 0,  true,  212, 131, 114, 8,  kKeep},
    {113, true,  0x999, false, 0, false, 0,  false, 0,   0,   0,   9,  21},
    {112, true,  0x200, false, 0, false, 0,  false, 0,   0,   0,   10, 21},
    {111, true,  0x050, false, 0, false, 0,  false, 0,   0,   0,   11, 21},
    {110, true,  0x030, false, 0, false, 0,  false, 0,   0,   0,   12, 21},
}};
// clang-format on

// What a zone exit needs of the pressed byte.
enum class Needs : std::uint8_t { kNothing, kExactlyDown, kExactlyLeft, kExactlyUp, kRightOrDown };

// One row of kZoneExits. Off the hub, on node, with the pressed byte meeting needs, the cursor
// moves to hub node destination with walk command command, and the screen change reports
// direction.
struct ZoneExit {
  std::uint8_t node;  // the zone node
  Needs needs;
  std::uint8_t destination;  // hub node
  std::uint8_t command;      // walk command on the hub
  std::uint8_t direction;    // transition direction
};

// Rows are found by node, first match. Nodes 45, 48, 64 and 74 need nothing, so they exit with no
// button.
constexpr std::array<ZoneExit, 11> kZoneExits{{
    {35, Needs::kExactlyDown, 25, 8, 8},
    {40, Needs::kExactlyDown, 28, 8, 8},
    {45, Needs::kNothing, 121, 8, 8},
    {48, Needs::kNothing, 122, 8, 4},
    {50, Needs::kExactlyLeft, 27, 34, 2},
    {64, Needs::kNothing, 26, 2, 2},
    {70, Needs::kExactlyUp, 30, 4, 4},
    {74, Needs::kNothing, 101, 4, 4},
    {80, Needs::kExactlyLeft, 29, 2, 2},
    {92, Needs::kRightOrDown, 100, 1, 1},
    {116, Needs::kExactlyLeft, 23, 2, 2},
}};

// The exact directions compare the whole byte, so any other button pressed alongside refuses the
// exit. kRightOrDown accepts either bit together with anything else.
bool satisfies(Needs needs, std::uint8_t pressed) {
  switch (needs) {
    case Needs::kNothing:
      return true;
    case Needs::kExactlyDown:
      return pressed == joypad::kPadDown;
    case Needs::kExactlyLeft:
      return pressed == joypad::kPadLeft;
    case Needs::kExactlyUp:
      return pressed == joypad::kPadUp;
    case Needs::kRightOrDown:
      return (pressed & (joypad::kPadRight | joypad::kPadDown)) != 0;
  }
  // Reached only for a value outside the enum.
  return false;
}

constexpr std::uint8_t kSpecialDoorNode = 13;  // the special walk ends at its door
constexpr std::uint8_t kStartNodeA = 13;       // nodes whose action takes any press as Start
constexpr std::uint8_t kStartNodeB = 21;
constexpr std::uint8_t kExitWalkStopNode = 50;
constexpr std::uint8_t kExitMusic = 6;
constexpr std::uint8_t kRefusedEffect = 19;  // a paid door without the coins
constexpr std::uint8_t kBlockedEffect = 2;   // A at a node without a level past the hub
constexpr std::uint8_t kLevelEffect = 22;
constexpr std::uint8_t kStopMusic = 255;
// activate_level gives kBlockedEffect only at this node or past it.
constexpr std::uint8_t kFirstRoomNode = 110;

// Coins minus a four-digit BCD cost, digit by digit with borrow; none when it would be negative.
std::optional<std::pair<std::uint8_t, std::uint8_t>> pay(std::uint8_t low, std::uint8_t high,
                                                         std::uint16_t cost) {
  // Coins are four BCD digits, ones in the low nibble of low. For example, 0x0100 minus cost
  // 0x050: ones 0-0=0; tens 0-5 borrows, giving 5; hundreds 1-0-1=0; thousands 0. The result is
  // low 0x50, high 0x00.
  const std::array<int, 4> coins{low & 15, low >> 4, high & 15, high >> 4};  // ones first
  std::array<int, 4> left{};
  int borrow = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    int digit = coins[k] - ((cost >> (4 * k)) & 15) - borrow;
    borrow = digit < 0 ? 1 : 0;
    left[k] = digit < 0 ? digit + 10 : digit;
  }
  // A borrow out of the thousands means the cost exceeds the coins; the caller's coins stay
  // untouched.
  if (borrow != 0) return std::nullopt;
  return std::pair{static_cast<std::uint8_t>(left[1] << 4 | left[0]),
                   static_cast<std::uint8_t>(left[3] << 4 | left[2])};
}

// The cursor stands at its node, its pose cycling at half speed.
void stand(Walker& walk) {
  walk.walking = 0;
  walk.countdown = 8;
  ++walk.pose_counter;
  // pose_counter >> 3 moves the pose every 8 calls, cycling through 12 to 15 over 32 calls.
  walk.pose = static_cast<std::uint8_t>(12 + ((walk.pose_counter >> 3) & 3));
}

}  // namespace

// Linear search of kDoors by node, returning the first matching row, or nullopt when the node has
// no door.
std::optional<DoorEntry> door_entry(std::uint8_t node) {
  const auto it = std::ranges::find(kDoors, node, &DoorEntry::node);
  if (it == kDoors.end()) return std::nullopt;
  return *it;
}

// Returns true only when a door was entered, and checks in order. The special walk ending at node
// 13 enters its door with no button. Nodes 13 and 21 treat every frame as Start. A or Start takes
// a door on the hub or the last zone. Off the hub a zone exit is tried. Otherwise the cursor
// stands.
bool MapSim::node_action(const MapInput& input, const MapData& data, MapStepResult& result) {
  std::uint8_t b = input.pressed;
  if (node == kSpecialDoorNode && walk.special_walk != 0) return enter_door(data, result);
  if (node == kStartNodeA || node == kStartNodeB) b = joypad::kPadStart;

  const bool confirm = (b & (joypad::kPadA | joypad::kPadStart)) != 0;
  if (confirm && (screen == kHub || screen == kLastZone) && door_entry(node)) return enter_door(data, result);

  // Exits are skipped on the hub, so a hub node with an exit's number just stands.
  if (screen != kHub) {
    const auto exit = std::ranges::find(kZoneExits, node, &ZoneExit::node);
    if (exit != kZoneExits.end() && satisfies(exit->needs, b)) {
      // Only node 50 stops the walk; at other exits walking keeps its value.
      if (node == kExitWalkStopNode) walk.walking = 0;
      node = exit->destination;
      // set_node positions the map from the destination's node record before the screen switches
      // to the hub.
      set_node(node, data.node_records);
      screen = kHub;
      walk.command = exit->command;
      walk.speed_pattern = 0;
      result.transition = true;
      result.direction = exit->direction;
      result.music = true;
      result.music_id = kExitMusic;
      return false;
    }
  }
  stand(walk);
  return false;
}

// Returns false when the node has no door or a paid door is refused; a refusal changes only the
// effect and the stand.
bool MapSim::enter_door(const MapData& data, MapStepResult& result) {
  const auto door = door_entry(node);
  if (!door) return false;

  if (door->has_cost) {
    const auto paid = pay(coins_low, coins_high, door->cost);
    if (!paid) {
      result.effect = true;
      result.effect_id = kRefusedEffect;
      stand(walk);
      return false;
    }
    coins_low = paid->first;
    coins_high = paid->second;
    result.save = true;
  }

  // keep_direction keeps only the direction bits, so door 103 turns 0x38 into 0x08; set_command
  // then replaces the command outright.
  if (door->keep_direction) walk.command &= walk_bits::kDirections;
  if (door->set_command) walk.command = door->command;
  // Paid doors leave cursor and node in place; only free doors move them.
  if (!door->has_cost) {
    cursor_x = door->cursor_x;
    cursor_y = door->cursor_y;
    node = door->destination;
    arrival_handled = 255;
  }

  screen = door->screen;
  // Entering a coin room resets the frame counter and drops any old room. A new room is built only
  // when castle scripts were set, and it takes room_index and the saved carry.
  if (screen >= kFirstCoinRoom && screen <= kLastCoinRoom) {
    clocks.counters[anim::kFrame] = 0;
    room.reset();
    if (scripts) {
      room = bonus_room::CastleRoom::coin_room(*scripts, screen);
      room->complete_coin_room(room_index, bonus_room::RoomCarry{room_carry[0], room_carry[1]});
    }
  }
  walk.speed_pattern = 0;
  walk.look_around = 0;

  if (door->enter_screen) {
    result.transition = true;
    result.direction = door->direction;
    // enter_screen places the cursor from the node records, so for the last zone the door's own
    // position and node are written again afterwards.
    enter_screen(door->screen, 0, data.node_records);
    if (door->screen == kLastZone) {
      cursor_x = door->cursor_x;
      cursor_y = door->cursor_y;
      node = door->destination;
    }
  }
  if (door->music != kNoDoorMusic) {
    result.music = true;
    result.music_id = door->music;
  }
  return true;
}

void MapSim::activate_level(std::uint8_t pressed, std::span<const std::uint8_t> nodes,
                            MapStepResult& result) {
  const auto index = progress_index(nodes, node);
  // An index beyond the progress block reads as 0.
  const std::uint8_t value = index && *index < progress.size() ? progress[*index] : 0;
  // Only indices listed in kShardProgressBytes are guarded; bit 7 on any other progress byte still
  // lets the level start.
  if (index && std::ranges::find(save::kShardProgressBytes, *index) != save::kShardProgressBytes.end() &&
      (value & 0x80) != 0) {
    return;  // a beaten boss does not fight again
  }
  const auto level = level_id(nodes, node);
  // Nodes the level table does not cover start nothing and request no effect.
  if (!level) return;
  if (*level == kNoLevel) {
    // kBlockedEffect needs A itself; Start alone at such a node requests nothing.
    if ((pressed & joypad::kPadA) != 0 && node >= kFirstRoomNode) {
      result.effect = true;
      result.effect_id = kBlockedEffect;
    }
    return;
  }
  // level_progress carries the progress byte read above, and save_due is set along with
  // result.save.
  result.begin_level = true;
  result.level_id = *level;
  result.level_progress = value;
  result.effect = true;
  result.effect_id = kLevelEffect;
  result.music = true;
  result.music_id = kStopMusic;
  result.save = true;
  save_due = 1;
}

}  // namespace orv2::map_sim
