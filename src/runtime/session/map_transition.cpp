#include "runtime/session/map_transition.hpp"

#include <algorithm>
#include <array>
#include <bit>

namespace orv2::session {
namespace {

// Screen 7's walk in is shorter and its palettes differ.
constexpr std::uint8_t kStarryZone = 7;
constexpr std::uint16_t kWalkFrames = 100;
constexpr std::uint16_t kStarryWalkFrames = 96;
// A walk out holds its shades up to here, then fades in steps of five frames.
constexpr std::uint16_t kWalkOutFadeStart = 80;

// Sprite palettes from white (entry 0) to full (entry 4), and the background's fade in.
constexpr std::array<std::uint8_t, 5> kSpriteFade{0x00, 0x00, 0x40, 0x80, 0xD0};
constexpr std::array<std::uint8_t, 5> kBackgroundFadeIn{0x00, 0x00, 0x40, 0x90, 0xE4};
constexpr std::uint8_t kFullShades = 0xE4;

std::uint32_t packed(std::uint8_t bgp, std::uint8_t obp) {
  return bgp | (std::uint32_t{obp} << 8) | (std::uint32_t{obp} << 16);
}

std::uint8_t shifted_shades(unsigned k) {
  return static_cast<std::uint8_t>((kFullShades << (2 * k)) & 0xFF);
}

}  // namespace

bool MapTransition::step(map_sim::MapSim& live, std::uint8_t divider) {
  const std::uint16_t n = counter;
  counter = static_cast<std::uint16_t>(n + 1);
  if (entering != 0 && n < limit) return false;  // the hub fades; nothing moves

  map_sim::MapSim& walker = walking_map(live);
  walker.animate_zone(divider);
  const unsigned f = entering != 0 ? n - limit : n;
  const bool starry = entering != 0 && live.screen == kStarryZone;
  bool moves = false;
  if (starry) {
    moves = f % 2 == 0;
  } else if (entering != 0 && f < 20) {
    moves = f % 5 == 1 || f % 5 == 3;
  } else if (entering != 0 || f < kWalkOutFadeStart) {
    moves = f % 2 == 0;
  } else {
    moves = (f - kWalkOutFadeStart) % 5 == 1 || (f - kWalkOutFadeStart) % 5 == 3;
  }
  if (moves) {
    map_sim::Walker& walk = walker.walk;
    const unsigned m = ++walk.pose_counter;
    if (std::popcount(direction) == 1) {
      switch (direction) {
        case map_sim::walk_bits::kRight:
          ++walker.cursor_x;
          walk.pose = static_cast<std::uint8_t>(4 + ((m >> 1) & 3));
          break;
        case map_sim::walk_bits::kLeft:
          --walker.cursor_x;
          walk.pose = static_cast<std::uint8_t>((m >> 1) & 3);
          break;
        case map_sim::walk_bits::kUp:
          --walker.cursor_y;
          walk.pose = static_cast<std::uint8_t>(8 + ((m >> 2) & 3));
          break;
        case map_sim::walk_bits::kDown:
          ++walker.cursor_y;
          walk.pose = static_cast<std::uint8_t>(12 + ((m >> 1) & 3));
          break;
        default:
          break;  // a high bit alone is no direction
      }
    }
  }
  const bool ended = f + 1 >= (starry ? kStarryWalkFrames : kWalkFrames);
  if (entering != 0 || !ended) return ended;
  // The hub continues the zone's carried bytes, as after a level.
  live.apply_carry_block(snapshot.carry_block());
  return true;
}

std::uint32_t MapTransition::palettes(std::uint8_t live_screen) const {
  const unsigned c = counter;
  if (entering == 0) {
    const unsigned k = std::min((c > kWalkOutFadeStart ? c - kWalkOutFadeStart : 0) / 5, 4u);
    return packed(shifted_shades(k), kSpriteFade[4 - k]);
  }
  if (c >= limit && live_screen == kStarryZone) return 0xE1 | (0xD0u << 8) | (0x39u << 16);
  if (c < limit) {
    const unsigned k = std::min(c / 12, 4u);
    return packed(shifted_shades(k), kSpriteFade[4 - k]);
  }
  const unsigned k = std::min((c - limit) / 5, 3u);
  return packed(kBackgroundFadeIn[k + 1], kSpriteFade[k + 1]);
}

}  // namespace orv2::session
