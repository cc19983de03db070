// The figure animations of zone screens 4 to 7: a blinking figure, figures that appear at random
// places and a flyer that lands and opens a route (4); rising figures and a figure that crosses
// the screen (5); turning patches and a route built piece by piece (6); shooting stars, a palette
// flash and a wanderer that walks, climbs and pauses (7).

#include <array>
#include <utility>

#include "core/map_sim/map_sim.hpp"
#include "core/map_sim/screen_tables.hpp"

namespace orv2::map_sim {
namespace {

// Indexed by (blink % 4) ^ 2 as blink counts 4 down to 1, this gives 75, 74, 73, 73 after the
// start figure 73.
constexpr std::array<std::uint8_t, 4> kScreen4Blink{73, 74, 75, 73};
constexpr std::uint8_t kScreen4BlinkStart = 73;
// Places for the appearing entries, picked by bits 1..4 of the divider byte.
constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 16> kScreen4Places{{
    {32, 128},
    {24, 72},
    {40, 104},
    {96, 48},
    {112, 58},
    {144, 128},
    {152, 100},
    {144, 20},
    {16, 16},
    {64, 20},
    {20, 138},
    {156, 40},
    {156, 144},
    {18, 120},
    {72, 70},
    {64, 86},
}};
// Entry 6's figures, one every 8 frames over a 32-frame cycle.
constexpr std::array<std::uint8_t, 4> kScreen4Drifter{70, 71, 72, 71};
// Entries 1, 2, 3 appear in turn: their figures by (c >> 3) & 3.
constexpr std::array<std::array<std::uint8_t, 4>, 3> kScreen4Appearing{{
    {67, 68, 69, 255},
    {255, 67, 68, 69},
    {69, 255, 67, 68},
}};

// k = (c >> 4) & 7 indexes these tables, one entry per 16 frames over a 128-frame cycle; c >> 5
// indexes the two slot tables, one entry per 32 frames.
constexpr std::array<std::uint8_t, 8> kScreen6Entry6{30, 31, 32, 33, 34, 33, 32, 31};
constexpr std::array<std::uint8_t, 8> kScreen6BobY{37, 36, 35, 36, 37, 36, 35, 36};
constexpr std::array<std::uint8_t, 8> kScreen6Entry3X{74, 75, 76, 75, 74, 73, 72, 73};
constexpr std::array<std::uint8_t, 8> kScreen6Entry4X{94, 95, 96, 95, 94, 93, 92, 93};
constexpr std::array<std::uint8_t, 8> kScreen6Slot0{0, 1, 2, 1, 0, 14, 15, 14};
constexpr std::array<std::uint8_t, 8> kScreen6Slot1{3, 12, 13, 12, 3, 4, 5, 4};

// Read after the star counter advances, so the first star lands at 112.
constexpr std::array<std::uint8_t, 4> kShootingStarX{48, 112, 96, 64};
// Walking figures follow the step counter's low 2 bits and idle figures its bits 2..3, so idle
// figures change four times more slowly.
constexpr std::array<std::uint8_t, 4> kWalkingOffsets{0, 1, 2, 1};
constexpr std::array<std::uint8_t, 4> kIdleOffsets{0, 1, 0, 2};

// The wanderer's directions.
constexpr std::uint8_t kIdle = 0;
constexpr std::uint8_t kWalkLeft = 1;
constexpr std::uint8_t kWalkRight = 2;
constexpr std::uint8_t kClimbUp = 3;
constexpr std::uint8_t kClimbDown = 4;
// The idle countdown set on a turn; it is counted down only while idle.
constexpr std::uint8_t kWandererRest = 30;

// The random accumulator of screens 4 and 5 (and the bonus rooms).
void stir(std::uint8_t& sum, std::uint8_t g, std::uint8_t frame_byte) {
  // Adds g / 16 + 17 g + the frame byte, modulo 256; e.g. sum 0, g 8 and frame byte 0 give 136.
  sum = static_cast<std::uint8_t>(sum + (g >> 4) + 17 * g + frame_byte);
}

void put(ZoneFigure& figure, std::uint8_t x, std::uint8_t y) {
  figure.x = x;
  figure.y = y;
}

// A new direction for the wanderer, from s = d + bias upwards: at a turn out of a walk it may
// not walk again; out of idle it must climb (or change between walking and not).
std::uint8_t pick_direction(std::uint8_t s, std::uint8_t u, bool at_turn) {
  // Tries s, s + 1, ... on their low 3 bits, where raw 5, 6, 7 fold onto 1, 2, 3 and a raw value
  // equal to u is skipped. At a turn only idle or a climb passes. Otherwise a value passes if it
  // is idle or it is on the other side of 3 from u. Example: s 5 and u 1 at a turn: 5 and 6 fold
  // to walks and 7 folds to 3, which is returned.
  for (int tries = 0; tries < 256; ++tries, ++s) {
    const std::uint8_t t = s & 7;
    const std::uint8_t folded = t < 5 ? t : static_cast<std::uint8_t>(t - 4);
    if (t == u) continue;
    const bool allowed =
        at_turn ? folded != kWalkLeft && folded != kWalkRight : folded == kIdle || (folded < 3) != (u < 3);
    if (allowed) return folded;
  }
  // If no value of the low 3 bits passes, the direction stays u.
  return u;
}

}  // namespace

void MapSim::animate_screen_4(std::uint8_t d) {
  // animate_zone has already advanced the frame counter, so this reads it without incrementing it.
  const std::uint8_t c = clocks.counters[anim::kFrame];
  std::uint8_t& blink = zone[zone_byte::kScreen4Blink];
  // Every 4 frames a running blink steps through kScreen4Blink. An idle blink stirs a random byte
  // into the sum and starts when the sum is a multiple of 8, so this rule draws bytes only while
  // the blink is idle.
  if (c % 4 == 0) {
    if (blink != 0) {
      figures[0].figure = kScreen4Blink[(blink % 4) ^ 2];
      --blink;
    } else {
      std::uint8_t& sum = zone[zone_byte::kRandomSum];
      stir(sum, random_byte(d), zone[zone_byte::kFrameByte]);
      if (sum % 8 == 0) {
        blink = 4;
        figures[0].figure = kScreen4BlinkStart;
      }
    }
  }

  // The drifter moves one pixel left every frame and one down every 4; when y wraps from 255 to 0,
  // its x jumps to the divider byte.
  ZoneFigure& drifter = figures[6];
  drifter.figure = kScreen4Drifter[(c >> 3) & 3];
  --drifter.x;
  if (c % 4 == 0 && ++drifter.y == 0) drifter.x = d;

  // Every 8 frames k cycles 0..3 and the three entries take column k of kScreen4Appearing. For k
  // below 3, entry k + 1 moves to a random place on the frame its figure becomes 67; k 3 moves
  // nobody.
  if (c % 8 == 0) {
    const std::size_t k = (c >> 3) & 3;
    for (std::size_t e = 0; e < 3; ++e) figures[1 + e].figure = kScreen4Appearing[e][k];
    if (k < 3) {
      const auto [x, y] = kScreen4Places[(d >> 1) & 15];
      put(figures[k + 1], x, y);
    }
  }

  // The flyer (entry 7) and its trail (entry 8).
  std::uint8_t& state = zone[zone_byte::kScreen4FlyerState];
  std::uint8_t& countdown = zone[zone_byte::kScreen4FlyerCountdown];
  ZoneFigure& flyer = figures[7];
  ZoneFigure& trail = figures[8];
  // State 0 hides both figures. State 1 climbs up-right on odd frames with the trail on the
  // flyer's new spot. State 2 descends two pixels a frame for 10 frames. State 3 follows the
  // landing that sets slots 0 and 1 and shakes the screen.
  switch (state) {
    case 0:
      flyer.figure = kHidden;
      trail.figure = kHidden;
      break;
    case 1:
      if (c % 2 == 1) {
        if (--countdown == 0) {
          state = 2;
          countdown = 10;
          put(flyer, 168, 14);
          trail.figure = kHidden;
        } else {
          put(flyer, static_cast<std::uint8_t>(flyer.x + 3), static_cast<std::uint8_t>(flyer.y - 3));
          put(trail, flyer.x, flyer.y);
          flyer.figure = 111;
          // The trail cycles figures 113..116, one every 4 frames.
          trail.figure = static_cast<std::uint8_t>(113 + ((c >> 2) & 3));
        }
      }
      break;
    case 2:
      // Ten frames from (168, 14) reach (150, 32) on the ninth and land on the tenth.
      if (--countdown == 0) {
        state = 3;
        countdown = 20;
        slots.ids[0] = 56;
        slots.ids[1] = 52;
        zone[zone_byte::kPendingEffect] = kEffectLanding;
        put(flyer, 156, 36);
        flyer.figure = 112;
        trail.figure = kHidden;
      } else {
        put(flyer, static_cast<std::uint8_t>(flyer.x - 2), static_cast<std::uint8_t>(flyer.y + 2));
        flyer.figure = 111;
      }
      break;
    case 3:
      // The landing shakes the screen until the countdown runs out.
      zone[zone_byte::kScrollX] = 0;
      zone[zone_byte::kScrollY] = 0;
      put(flyer, 140, 36);
      flyer.figure = kHidden;
      trail.figure = kHidden;
      // The scroll is zeroed first on each frame. While the countdown runs, frames with bit 1 of c
      // set scroll by j = countdown / 2 and ~j (countdown 19 gives 9 and 0xF6). Reaching 0 flags
      // the done effect, and later frames keep the screen still.
      if (countdown != 0) {
        --countdown;
        if ((c & 2) != 0) {
          const std::uint8_t j = countdown >> 1;
          zone[zone_byte::kScrollX] = j;
          zone[zone_byte::kScrollY] = static_cast<std::uint8_t>(~j);
        }
        if (countdown == 0) zone[zone_byte::kPendingEffect] = kEffectDone;
      }
      break;
    default:
      break;
  }

  // Every 8 frames until 123, the figures are copied to alternate before entry 9 grows, so
  // alternate holds the previous figure. The step effect set here overrides any effect the flyer
  // set on the same frame.
  if (c % 8 == 0 && figures[9].figure < 123) {
    alternate = figures;
    alternate_shown = 1;
    ++figures[9].figure;
    zone[zone_byte::kPendingEffect] = kEffectStep;
  }
}

void MapSim::animate_screen_5(std::uint8_t d) {
  const std::uint8_t c = clocks.counters[anim::kFrame];
  // The phase changes every 16 frames. tiles.c is written on every frame except multiples of 16,
  // so on the frame where the phase changes the tile keeps the old phase until the next frame.
  const std::uint8_t phase = (c >> 4) & 3;
  if (c % 16 != 0) tiles.c = TileState{1, phase};
  for (std::size_t e = 1; e <= 3; ++e) figures[e].figure = static_cast<std::uint8_t>(42 + phase);
  figures[7].figure = static_cast<std::uint8_t>(46 + phase);
  figures[8].figure = static_cast<std::uint8_t>(46 + phase);
  // Entry 8 rises one pixel every 4 frames over 32 steps from y 80, and entry 7 over 16 steps from
  // 64, each then jumping back; c 36 gives 9, so y 71 and 55.
  figures[8].y = static_cast<std::uint8_t>(80 - ((c >> 2) & 31));
  figures[7].y = static_cast<std::uint8_t>(64 - ((c >> 2) & 15));

  // Until progress_bit7 holds for 37, entry 0 cycles figures 38..41 every 32 frames. After that,
  // entry 0 is left as it is, and every 16 frames a random byte is stirred in and the sum's low
  // bit sets slot 0 to 53 or 54.
  if (!progress_bit7(progress, 37)) {
    figures[0].figure = static_cast<std::uint8_t>(38 + ((c >> 5) & 3));
  } else if (c % 16 == 0) {
    std::uint8_t& sum = zone[zone_byte::kRandomSum];
    stir(sum, random_byte(d), zone[zone_byte::kFrameByte]);
    slots.ids[0] = static_cast<std::uint8_t>(53 + (sum & 1));
  }

  // Entry 9 crosses the screen, wrapping through x 0.
  std::uint8_t& x = zone[zone_byte::kScreen5CrosserX];
  std::uint8_t& direction = zone[zone_byte::kScreen5CrosserDirection];
  ZoneFigure& crosser = figures[9];
  // On frames with c % 4 == 3 the crosser moves one pixel. With bit 0 of direction clear it goes
  // left, through the wrap at 0, until x reaches 192; with it set it goes right until 176; ~ flips
  // bit 0. From 160 the left leg takes 224 steps and the right leg 240.
  if (c % 4 == 3) {
    if ((direction & 1) == 0) {
      if (--x == 192) {
        direction = static_cast<std::uint8_t>(~direction);
        crosser.y = 120;
      }
    } else if (++x == 176) {
      direction = static_cast<std::uint8_t>(~direction);
      crosser.y = 64;
    }
  }
  crosser.x = x;
  crosser.figure = (direction & 1) == 0 ? 50 : 51;

  // Entry 10 grows every 16 frames until 129, and the last step flags done.
  if (c % 16 == 0 && figures[10].figure < 129) {
    ++figures[10].figure;
    zone[zone_byte::kPendingEffect] = figures[10].figure == 129 ? kEffectDone : kEffectStep;
  }
}

void MapSim::animate_screen_6() {
  const std::uint8_t c = clocks.counters[anim::kFrame];
  // Every 4 frames, while flag 28 holds and 29 does not, entry 2 moves down-right and stops at x
  // 92 and y 19.
  if (c % 4 == 0 && progress_bit7(progress, 28) && !progress_bit7(progress, 29)) {
    if (figures[2].x <= 91) ++figures[2].x;
    if (figures[2].y <= 18) ++figures[2].y;
  }
  // Entry 5 slides right every 2 frames, up to 74, while cursor_x is at least 46.
  if (c % 2 == 0 && cursor_x >= 46 && figures[5].x < 74) ++figures[5].x;

  const std::size_t k = (c >> 4) & 7;
  figures[6].figure = kScreen6Entry6[k];
  figures[0].y = kScreen6BobY[k];
  figures[1].y = kScreen6BobY[k];
  figures[3].x = kScreen6Entry3X[k];
  figures[4].x = kScreen6Entry4X[k];

  // Every 16 frames slots 0 and 1 take the turning patch for j = c >> 5, each j lasting two ticks.
  // Then one route grows a piece: slot 3 up to 11 when flag 27 holds and 28 does not, otherwise
  // slot 2 up to 8 when flag 26 holds. Flag 27 takes precedence over 26.
  if (c % 16 == 0) {
    const std::size_t j = c >> 5;
    slots.ids[0] = kScreen6Slot0[j];
    slots.ids[1] = kScreen6Slot1[j];
    if (progress_bit7(progress, 27)) {
      if (!progress_bit7(progress, 28) && slots.ids[3] < 11) ++slots.ids[3];
    } else if (progress_bit7(progress, 26) && slots.ids[2] < 8) {
      ++slots.ids[2];
    }
  }
}

void MapSim::animate_screen_7(std::uint8_t d) {
  const std::uint8_t c = clocks.counters[anim::kFrame];
  // Figure 1 cycles 53..55, one every 8 frames.
  if (c % 8 == 0) {
    std::uint8_t& phase = zone[zone_byte::kScreen7Phase];
    phase = static_cast<std::uint8_t>((phase + 1) % 3);
    figures[1].figure = static_cast<std::uint8_t>(53 + phase);
  }

  // Every 4 frames a star shows only when bits 1..6 of d are clear, at the next of four x places;
  // the next tick hides it unless another star comes.
  if (c % 4 == 0) {
    const bool star = (d & 0x7E) == 0;
    if (star) {
      std::uint8_t& last = zone[zone_byte::kScreen7Star];
      last = static_cast<std::uint8_t>((last + 1) & 3);
      figures[2].figure = 56;
      figures[2].x = kShootingStarX[last];
    } else {
      figures[2].figure = kHidden;
    }
    // Once started, the flash runs 1, 2, 0. The star's tick and the tick at state 2 use the flash
    // palettes, and the tick at state 1 uses the plain ones. A star while the flash is at 1 or 2
    // does not restart it.
    std::uint8_t& flash = zone[zone_byte::kScreen7Flash];
    auto palettes = kScreen7PlainPalettes;
    if (flash == 1) {
      flash = 2;
    } else if (flash == 2) {
      flash = 0;
      palettes = kScreen7FlashPalettes;
    } else if (star) {
      flash = 1;
      palettes = kScreen7FlashPalettes;
    }
    zone[zone_byte::kScreen7BackgroundPalette] = palettes.first;
    zone[zone_byte::kScreen7SpritePalette] = palettes.second;
  }

  // The wanderer moves on even frames only; v counts its steps and s = d + bias seeds
  // pick_direction.
  if (c % 2 != 0) return;
  // The wanderer (entry 3) takes a step.
  ZoneFigure& wanderer = figures[3];
  const std::uint8_t v = ++zone[zone_byte::kWandererSteps];
  std::uint8_t& u = zone[zone_byte::kWandererDirection];
  std::uint8_t& rest = zone[zone_byte::kWandererCountdown];
  const std::uint8_t s = static_cast<std::uint8_t>(d + zone[zone_byte::kWandererBias]);
  // A climbing wanderer is hidden and moves 4 pixels a step until y is below 54 going up or above
  // 97 going down. It then shows 63: if x < 50 it walks right with the countdown reset, otherwise
  // it walks left and keeps the countdown.
  if (u == kClimbUp || u == kClimbDown) {
    if ((u == kClimbUp && wanderer.y < 54) || (u == kClimbDown && wanderer.y > 97)) {
      wanderer.figure = 63;
      if (wanderer.x < 50) {
        u = kWalkRight;
        rest = kWandererRest;
      } else {
        u = kWalkLeft;
      }
    } else {
      wanderer.figure = kHidden;
      wanderer.y = static_cast<std::uint8_t>(u == kClimbUp ? wanderer.y - 4 : wanderer.y + 4);
    }
  } else if (u == kWalkLeft || u == kWalkRight) {
    wanderer.figure = static_cast<std::uint8_t>((u == kWalkLeft ? 57 : 60) + kWalkingOffsets[v & 3]);
    // At x < 40 walking left, or x ≥ 120 walking right, it turns to idle or a climb. Otherwise x
    // moves by v & 1, one pixel every other step, and the figure hides while x is 64..95 and y is
    // at least 80.
    if ((u == kWalkLeft && wanderer.x < 40) || (u == kWalkRight && wanderer.x >= 120)) {
      u = pick_direction(s, u, true);
      rest = kWandererRest;
    } else {
      const std::uint8_t step = v & 1;
      wanderer.x = static_cast<std::uint8_t>(u == kWalkLeft ? wanderer.x - step : wanderer.x + step);
      if ((wanderer.x & 0xE0) == 64 && wanderer.y >= 80) wanderer.figure = kHidden;
    }
  } else {
    // Idle figures cycle 63, 64, 63, 65 every 4 steps while rest counts down; at 0, pick_direction
    // from idle can only return a climb.
    wanderer.figure = static_cast<std::uint8_t>(63 + kIdleOffsets[(v >> 2) & 3]);
    if (rest != 0) {
      --rest;
    } else {
      u = pick_direction(s, u, false);
      rest = kWandererRest;
    }
  }
}

}  // namespace orv2::map_sim
