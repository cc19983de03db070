#pragma once

// Tables of the player's effects: block debris and bounces, the spinning coin of a coin block,
// the pounding poses and the death fall.

#include <array>
#include <cstdint>

namespace orv2::player {

// Debris piece height above its cell (pixels), column = effect frame 3..39.
inline constexpr std::array<std::int8_t, 40> kDebrisArc{
    -4,  -8,  -12, -16, -19, -22, -25, -27, -29, -30, -32, -33, -33, -33, -32, -30, -29, -27, -25, -22,
    -19, -16, -12, -8,  -4,  0,   8,   12,  16,  21,  26,  31,  37,  43,  50,  57,  63,  70,  78,  80};

// Bumped block height (pixels), column = effect frame 3..7.
inline constexpr std::array<std::int8_t, 8> kBlockBounce{0, 0, -2, -4, -6, -6, -4, -2};

// Spinning coin height (pixels), column = effect frame / 2.
inline constexpr std::array<std::int8_t, 25> kCoinArc{-12, -16, -20, -24, -27, -30, -33, -35, -36,
                                                      -38, -40, -41, -41, -41, -40, -38, -37, -35,
                                                      -33, -30, -27, -24, -20, -16, -12};

// Spinning coin tile, column = (effect frame >> 2) & 3.
inline constexpr std::array<std::uint8_t, 4> kCoinTiles{0x6D, 0x6E, 0x6F, 0x6E};

// Pose while pounding, column = bit 3 of the frame counter << 1 | bit 2 of the sub-frame.
inline constexpr std::array<std::uint8_t, 4> kPoundPoses{4, 16, 0, 17};

// Death fall: y step per frame, column = vertical index (95 at the start, counting down to 1):
// a still moment, the rise, a hover, then the fall off the screen.
inline constexpr std::array<std::int8_t, 96> kDeathFall{
    // 0..17 fall
    3, 3, 3, 2, 2, 3, 2, 2, 2, 2, 1, 2, 1, 1, 1, 1, 1, 1,
    // 18..47 hover
    0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 48..71 rise
    -1, 0, -1, 0, -1, 0, -1, -1, -1, -1, -1, -1, -2, -1, -2, -2, -2, -2, -3, -2, -2, -3, -3, -3,
    // 72..95 still
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

}  // namespace orv2::player
