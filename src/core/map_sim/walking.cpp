// The cursor's walk along the walk streams, the hub's look-around, and the choice between
// walking and the node's action.

#include <array>

#include "core/map_sim/map_sim.hpp"
#include "core/map_sim/node_tables.hpp"

namespace orv2::map_sim {
namespace {

// The hub scrolls within these limits (pixels).
constexpr std::uint16_t kHubScrollRight = 352;
constexpr std::uint16_t kHubScrollDown = 368;

// On the hub the cursor holds at (75, 76) on screen while the map scrolls under it.
constexpr std::uint8_t kHubHoldX = 75;
constexpr std::uint8_t kHubHoldY = 76;

// The cursor stays within these screen pixels.
constexpr std::uint8_t kTopLimit = 7;       // moves up while above this
constexpr std::uint8_t kBottomLimit = 137;  // moves down while at or below this
constexpr std::uint8_t kLeftLimit = 8;      // moves left while at or above this
constexpr std::uint8_t kRightLimit = 147;   // moves right while at or below this

constexpr std::uint8_t kSpecialWalkMusic = 25;
constexpr std::uint8_t kHubMusicNodeA = 12;
constexpr std::uint8_t kHubMusicNodeB = 30;

// A stream's first command: a short step (high nibble exactly 1) lasts 5 frames, others 9.
std::uint8_t first_countdown(std::uint8_t command) {
  return (command >> 4) == 1 ? 5 : 9;
}

// Direction priority of a pressed byte: left, up, down, right.
struct PressedDirection {
  std::uint8_t bit;
  WalkDirection direction;
};
constexpr std::array<PressedDirection, 4> kDirectionPriority{{
    {joypad::kPadLeft, WalkDirection::kLeft},
    {joypad::kPadUp, WalkDirection::kUp},
    {joypad::kPadDown, WalkDirection::kDown},
    {joypad::kPadRight, WalkDirection::kRight},
}};

}  // namespace

bool MapSim::handle_input(const MapInput& input, const MapData& data, MapStepResult& result) {
  if (walk.walking != 0) {
    walk_step(data.walk);
    return false;
  }

  // A stage that is not cleared holds the cursor back from the directions of its mask.
  if (screen != kHub) {
    const auto level = level_id(data.nodes, node);
    const auto index = progress_index(data.nodes, node);
    if ((!level || *level != kNoLevel) && index && *index < kNoProgress) {
      const std::uint8_t mask = retreat_mask(data.nodes, *index).value_or(0);
      const bool cleared = *index < progress.size() && (progress[*index] & 0x80) != 0;
      if ((mask & input.held & joypad::kPadDirections) != 0 && !cleared)
        return node_action(input, data, result);
    }
  }

  if (node == kHubMusicNodeA || node == kHubMusicNodeB) {
    const std::uint8_t confirm = joypad::kPadA | joypad::kPadStart;
    if ((input.pressed & confirm) != 0 && (input.pressed & ~confirm) == 0) {
      walk.special_walk = 1;
      result.music = true;
      result.music_id = kSpecialWalkMusic;
      if (const auto command = walk_byte(data.walk, kSpecialWalkAddress)) {
        walk.pointer = kSpecialWalkAddress;
        walk.command = *command;
        walk.walking = 255;
        walk.countdown = first_countdown(*command);
        walk_step(data.walk);
      }
      return false;
    }
  }

  if (screen == kHub && (input.held & joypad::kPadB) != 0) {
    walk.look_around = 255;
    if ((input.held & joypad::kPadRight) != 0 && scroll_x < kHubScrollRight) ++scroll_x;
    if ((input.held & joypad::kPadLeft) != 0 && scroll_x > 0) --scroll_x;
    if ((input.held & joypad::kPadUp) != 0 && scroll_y > 0) --scroll_y;
    if ((input.held & joypad::kPadDown) != 0 && scroll_y < kHubScrollDown) ++scroll_y;
    return false;
  }

  if (screen == kHub && walk.look_around != 0) {
    // B released: the hub is entered again at the cursor's node.
    result.music = true;
    result.music_id = enter_screen(kHub, 0, data.node_records);
    result.screen_entered = true;
    return true;
  }

  walk.look_around = 0;
  if ((input.pressed & joypad::kPadDirections) == 0) return node_action(input, data, result);

  WalkDirection direction = WalkDirection::kRight;
  for (const PressedDirection& d : kDirectionPriority) {
    if ((input.pressed & d.bit) != 0) {
      direction = d.direction;
      break;
    }
  }
  const auto pointer = walk_pointer(data.walk, node, direction);
  if (!pointer || *pointer == kNoPath) return node_action(input, data, result);
  const auto command = walk_byte(data.walk, *pointer);
  if (!command) return false;
  walk.pointer = *pointer;
  walk.command = *command;
  walk.walking = 255;
  walk.countdown = first_countdown(*command);
  walk_step(data.walk);
  return false;
}

void MapSim::walk_step(std::span<const std::uint8_t> walk_table) {
  const bool hold = (walk.speed_pattern & 1) != 0;
  walk.speed_pattern = static_cast<std::uint8_t>(walk.speed_pattern >> 1 | (hold ? 0x80 : 0));
  if (hold) return;

  if (--walk.countdown == 0) {
    walk.countdown = 8;
    ++walk.pointer;
    const auto next = walk_byte(walk_table, walk.pointer);
    if (next && *next != 0) {
      walk.command = *next;
      if ((*next & walk_bits::kShortStep) != 0) walk.countdown = 4;
    } else {
      // The stream ends with a 0 byte and the destination node.
      ++walk.pointer;
      walk.walking = 0;
      if (const auto destination = walk_byte(walk_table, walk.pointer)) node = *destination;
      return;
    }
  }

  std::uint8_t& c = walk.pose_counter;
  ++c;
  const std::uint8_t command = walk.command;
  if ((command & walk_bits::kDirections) == 0) {
    walk.pose = static_cast<std::uint8_t>(12 + ((c >> 3) & 3));
    return;
  }

  const bool on_hub = screen == kHub;
  const bool follow = walk.look_around == 0;  // the cursor holds its place while the map scrolls
  if ((command & walk_bits::kUp) != 0) {
    walk.pose = static_cast<std::uint8_t>(8 + ((c >> 2) & 3));
    if (cursor_y > kTopLimit) {
      --cursor_y;
      if (cursor_y == kHubHoldY - 1 && on_hub && scroll_y > 0) {
        --scroll_y;
        if (follow) cursor_y = kHubHoldY;
      }
    }
  } else if ((command & walk_bits::kDown) != 0) {
    walk.pose = static_cast<std::uint8_t>(12 + ((c >> 2) & 3));
    if (cursor_y <= kBottomLimit) {
      ++cursor_y;
      if (cursor_y == kHubHoldY + 1 && on_hub && scroll_y < kHubScrollDown) {
        ++scroll_y;
        if (follow) cursor_y = kHubHoldY;
      }
    }
  }

  if ((command & (walk_bits::kRight | walk_bits::kLeft)) != 0) {
    // Horizontal walking cycles three pose frames.
    if ((c & 12) == 12) c = 0;
  }
  if ((command & walk_bits::kRight) != 0) {
    walk.pose = static_cast<std::uint8_t>(4 + ((c >> 2) & 3));
    if (cursor_x <= kRightLimit) {
      ++cursor_x;
      if (cursor_x == kHubHoldX + 1 && on_hub && scroll_x < kHubScrollRight) {
        ++scroll_x;
        if (follow) cursor_x = kHubHoldX;
      }
    }
  } else if ((command & walk_bits::kLeft) != 0) {
    walk.pose = static_cast<std::uint8_t>((c >> 2) & 3);
    if (cursor_x >= kLeftLimit) {
      --cursor_x;
      if (cursor_x == kHubHoldX - 1 && on_hub && scroll_x > 0) {
        --scroll_x;
        if (follow) cursor_x = kHubHoldX;
      }
    }
  }
}

}  // namespace orv2::map_sim
