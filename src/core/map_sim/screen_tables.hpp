#pragma once

// Tables shared by the map's screen entry and its frame rules.

#include <array>
#include <cstdint>
#include <utility>

#include "core/map_sim/map_sim.hpp"

namespace orv2::map_sim {

// The hub objects as every screen entry resets them.
inline constexpr HubObjects kHubObjectDefaults{{
    // high  x    y    figure
    {0, 76, 79, 1},
    {16, 120, 54, 255},
    {16, 168, 240, 9},
    {1, 192, 40, 9},
    {16, 127, 85, 255},  // shard markers 4..9
    {1, 90, 0, 255},
    {0, 210, 96, 255},
    {16, 40, 56, 255},
    {17, 176, 92, 255},
    {16, 142, 200, 255},
    {17, 152, 120, 255},  // 10..13: the special walk's trail
    {17, 144, 120, 255},
    {17, 136, 120, 255},
    {17, 128, 120, 255},
    {17, 136, 112, 5},  // 14: the special walker
    {17, 120, 120, 255},
    {0, 216, 168, 255},  // 16, 17: the twinkle
    {16, 0, 176, 255},
}};

// Screen 7's (background, sprite) palette bytes: plain, and lit by a flash.
inline constexpr std::pair<std::uint8_t, std::uint8_t> kScreen7PlainPalettes{225, 57};
inline constexpr std::pair<std::uint8_t, std::uint8_t> kScreen7FlashPalettes{30, 198};

// Bit 7 of a progress byte: a stage cleared, a shard collected, a route opened.
inline bool progress_bit7(const save::ProgressBlock& progress, std::size_t byte) {
  return (progress[byte] & 0x80) != 0;
}
// Bit 0 of a progress byte: a route revealed once.
inline bool progress_bit0(const save::ProgressBlock& progress, std::size_t byte) {
  return (progress[byte] & 0x01) != 0;
}

// The stage flag figure of a progress byte.
inline constexpr std::uint8_t kStageFlagFigure = 14;
inline std::uint8_t stage_flag(const save::ProgressBlock& progress, std::size_t byte) {
  return progress_bit7(progress, byte) ? kStageFlagFigure : kHidden;
}

// Pending effects of the frame rules.
inline constexpr std::uint8_t kEffectStep = 6;      // a patch drawn, a figure grows
inline constexpr std::uint8_t kEffectDone = 21;     // a reveal finished
inline constexpr std::uint8_t kEffectLanding = 24;  // screen 4's flyer lands

}  // namespace orv2::map_sim
