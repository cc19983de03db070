// One frame of the overworld's figures, animated tiles and route patches: the hub, the zone
// screens 1, 2, 3 and 8, the route reveals and screen 7's scroll bands. Screens 4 to 7 have
// their own file.

#include <array>

#include "core/map_sim/map_sim.hpp"
#include "core/map_sim/screen_tables.hpp"

namespace orv2::map_sim {
namespace {

// The path table: one step each time the long countdown leaves an odd value. A byte m moves x by
// (m >> 4) & 7, forwards in steps 0..19 and 60..79, backwards in 20..59, and y by m & 7, upwards
// when bit 3 is set; bit 7 picks screen 1's facing figure.
constexpr std::array<std::uint8_t, 80> kPathTable{
    0x19, 0x19, 0x19, 0x19, 0x19, 0x19, 0x10, 0x10, 0x19, 0x10, 0x10, 0x10, 0x11, 0x10, 0x11, 0x11,
    0x11, 0x01, 0x11, 0x01, 0x81, 0x91, 0x81, 0x91, 0x91, 0x91, 0x90, 0x91, 0x90, 0x90, 0x90, 0x99,
    0x90, 0x90, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x90, 0x90,
    0x99, 0x90, 0x90, 0x90, 0x91, 0x90, 0x91, 0x91, 0x91, 0x81, 0x91, 0x81, 0x01, 0x11, 0x01, 0x11,
    0x11, 0x11, 0x10, 0x11, 0x10, 0x10, 0x10, 0x19, 0x10, 0x10, 0x19, 0x19, 0x19, 0x19, 0x19, 0x19};

// Steps the path along by one and moves the figure by the new step's byte; returns the byte.
std::uint8_t follow_path(std::uint8_t& step, ZoneFigure& figure) {
  // The step advances before the table is read, so a fresh step of 0 first moves by entry 1, and
  // after entry 79 it wraps to 0.
  step = static_cast<std::uint8_t>(step + 1u >= kPathTable.size() ? 0 : step + 1);
  const std::uint8_t m = kPathTable[step];
  const std::uint8_t dx = (m >> 4) & 7;
  // Steps 0..19 and 60..79 add dx to x and 20..59 subtract it; e.g. step 25 reads 0x91, which
  // takes 1 from x and, with bit 3 clear, adds 1 to y.
  const bool forwards = step < 20 || step >= 60;
  figure.x = static_cast<std::uint8_t>(forwards ? figure.x + dx : figure.x - dx);
  const std::uint8_t dy = m & 7;
  // Example: 0x19 gives dx 1 and dy 1 with bit 3 set, so in steps 0..19 the figure moves one pixel
  // forwards and its y drops by one.
  figure.y = static_cast<std::uint8_t>((m & 0x08) != 0 ? figure.y - dy : figure.y + dy);
  return m;
}

// The hub's twinkle places, (x, y), picked by divider bits.
constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 8> kTwinkleA{
    {{216, 170}, {220, 176}, {224, 172}, {220, 170}, {216, 170}, {213, 178}, {214, 180}, {216, 177}}};
// The second twinkle's places, indexed by bits 5..7 of the divider byte; the first twinkle uses
// bits 1..3.
constexpr std::array<std::pair<std::uint8_t, std::uint8_t>, 8> kTwinkleB{
    {{2, 176}, {0, 178}, {4, 172}, {3, 174}, {1, 176}, {0, 178}, {2, 170}, {0, 180}}};
constexpr std::uint8_t kTwinkleFigure = 10;

// Screen 1's figure cycles.
constexpr std::array<std::uint8_t, 8> kScreen1Entry0{15, 15, 15, 16, 17, 17, 17, 17};
// Entry 1 takes a new figure every 4 counts of screen 1's phase counter, entry 0 every 8.
constexpr std::array<std::uint8_t, 4> kScreen1Entry1{18, 19, 20, 21};
// Indexed by the path step >> 3, so the ten entries cover steps 0..79; they are added to base 22
// or 25, which bit 7 of the last path byte picks.
constexpr std::array<std::uint8_t, 10> kScreen1Entry2Offsets{0, 1, 0, 1, 0, 1, 0, 1, 2, 1};

// The frames of screen 1's and screen 2's animated background tiles, one per 14 frames.
constexpr std::array<std::uint8_t, 64> kScreen1TileFrames{
    4, 4,  5,  5, 6, 6, 7, 7, 4, 4, 5,  5,  6, 6, 7, 7, 4, 4, 5, 5, 6, 6, 7, 7, 4, 4, 5, 5, 6, 6, 7, 7,
    8, 11, 10, 9, 8, 8, 4, 4, 8, 9, 10, 11, 8, 8, 8, 8, 4, 4, 5, 5, 8, 8, 8, 8, 0, 1, 2, 3, 0, 0, 0, 0};
// tile_step masks its index with size - 1, so this table and kScreen1TileFrames need power-of-two
// sizes (8 and 64).
constexpr std::array<std::uint8_t, 8> kScreen2TileFrames{0, 1, 2, 3, 3, 3, 3, 3};

// The special walk's figures on the hub.
constexpr std::size_t kSpecialWalker = 14;
constexpr std::array<std::size_t, 4> kSpecialTrail{10, 11, 12, 13};  // shown while k < 6, 5, 4, 3
constexpr std::size_t kSpecialTrailEnd = 15;                         // shown while k < 2
constexpr std::uint8_t kSpecialWalkerFigure = 5;
constexpr std::uint8_t kSpecialTrailFigure = 11;

void place(HubObject& object, std::pair<std::uint8_t, std::uint8_t> at, std::uint8_t figure) {
  object.x = at.first;
  object.y = at.second;
  object.figure = figure;
}

}  // namespace

// d is the frame's divider byte. random_1 draws first, then the 8-bit frame counter c advances and
// wraps at 256. The hub rules, the long countdown (which may draw a second byte) and the screen's
// rules follow in that order, and screens 4, 5 and 7 can draw more, so the order of random_byte
// calls within a frame is fixed.
void MapSim::animate_zone(std::uint8_t d) {
  auto& counters = clocks.counters;
  clocks.random_1 ^= random_byte(d);
  const std::uint8_t c = ++counters[anim::kFrame];

  if (screen == kHub) {
    if (c % 8 == 0) {
      // Every 8 frames the shard phase cycles 0, 1, 2, and each of the six markers that is not
      // hidden shows figure 2, 3 or 4; hidden markers stay hidden.
      counters[anim::kShardPhase] = static_cast<std::uint8_t>((counters[anim::kShardPhase] + 1) % 3);
      for (std::size_t k = kFirstShardMarker; k < kFirstShardMarker + 6; ++k) {
        if (hub_objects[k].figure != kHidden) {
          hub_objects[k].figure = static_cast<std::uint8_t>(2 + counters[anim::kShardPhase]);
        }
      }
    }
    if (c % 4 == 0) {
      // The hub clock ticks every 4 frames. Its bit 6 flips every 64 ticks, so objects 1..3 drift
      // one pixel a tick one way for 64 ticks, then back for 64, a 512-frame sway.
      const std::uint8_t clock = ++counters[anim::kHubClock];
      for (std::size_t k = 1; k <= 3; ++k) {
        hub_objects[k].x =
            static_cast<std::uint8_t>((clock & 0x40) != 0 ? hub_objects[k].x + 1 : hub_objects[k].x - 1);
      }
      // The countdown runs 3, 2, 1, 0 over four 4-frame ticks. The starting tick and the odd value
      // 1 show both twinkles at places picked from d, and the even values 2 and 0 hide them. A new
      // run starts only at 0, when bits 1, 4, 5 and 6 of d are clear.
      std::uint8_t& twinkle = counters[anim::kTwinkle];
      bool show = false;
      if (twinkle != 0) {
        --twinkle;
        if (twinkle % 2 == 0) {
          hub_objects[16].figure = kHidden;
          hub_objects[17].figure = kHidden;
        } else {
          show = true;
        }
      } else if ((d & 0x72) == 0) {
        twinkle = 3;
        show = true;
      }
      if (show) {
        place(hub_objects[16], kTwinkleA[(d >> 1) & 7], kTwinkleFigure);
        place(hub_objects[17], kTwinkleB[(d >> 5) & 7], kTwinkleFigure);
      }
    }
    // v is the walk counter before this frame's increment and next is the value after it. The
    // walker goes left while next < 44 and right up to 87, then stands with the plain figure while
    // the counter keeps climbing until it wraps to 0, which stops the walk.
    if (walk.special_walk != 0) {
      const std::uint8_t v = walk.special_walk;
      const std::uint8_t next = ++walk.special_walk;
      HubObject& walker = hub_objects[kSpecialWalker];
      if (next >= 88) {
        walker.figure = kSpecialWalkerFigure;
      } else {
        walker.x = static_cast<std::uint8_t>(next < 44 ? walker.x - 1 : walker.x + 1);
        // From v 15 to 42 the figure steps through +1, +2, +3, +0 every 8 values: v 15 gives +1, v
        // 17 gives +2, v 25 gives +3 and v 33 gives +0.
        walker.figure = v >= 15 && v <= 42
                            ? static_cast<std::uint8_t>(kSpecialWalkerFigure + (((v - 1) >> 3) & 3))
                            : kSpecialWalkerFigure;
        // k is bits 3..5 of (x + 40) mod 256. Trail piece t shows while k < 6 - t and the end
        // piece while k < 2: x 0 gives k 5 and only object 10, while x 216 wraps to k 0 and shows
        // all five.
        const unsigned k = (static_cast<std::uint8_t>(walker.x + 40) >> 3) & 7;
        for (std::size_t t = 0; t < kSpecialTrail.size(); ++t) {
          hub_objects[kSpecialTrail[t]].figure = k < 6 - t ? kSpecialTrailFigure : kHidden;
        }
        hub_objects[kSpecialTrailEnd].figure = k < 2 ? kSpecialTrailFigure : kHidden;
      }
    }
  }

  // When it reaches 0 the countdown starts over at 40 and draws random_2's byte. Its odd values
  // 39, 37, ..., 1 are the frames on which screens 1 and 2 step their paths, 20 of every 40.
  if (--clocks.long_countdown == 0) {
    clocks.long_countdown = 40;
    clocks.random_2 ^= random_byte(d);
  }
  const std::uint8_t long_countdown = clocks.long_countdown;

  // Both are cleared every frame before the screen rules, so only a rule that fires on this frame
  // leaves an effect or shows the alternate figures.
  alternate_shown = 0;
  zone[zone_byte::kPendingEffect] = 0;

  // Every 8 frames while reveal is nonzero, this raises the slot's id by one toward limit.
  // Reaching the limit empties the slot with the done effect, each earlier rise flags the step
  // effect, and an id already at or above the limit is left alone. For limit 31, 29 to 30 is a
  // step and 30 to 31 empties the slot.
  const auto reveal_step = [this, c](std::size_t slot, std::uint8_t limit) {
    if (c % 8 != 0 || reveal == 0) return;
    std::uint8_t& id = slots.ids[slot];
    if (id >= limit) return;
    ++id;
    if (id == limit) {
      id = kEmptySlot;
      zone[zone_byte::kPendingEffect] = kEffectDone;
    } else {
      zone[zone_byte::kPendingEffect] = kEffectStep;
    }
  };

  switch (screen) {
    case 1: {
      // Entry 0 changes every 8 counts over a 64-count cycle and entry 1 every 4 over 16. Entry 1
      // also bobs one pixel every 8 frames, its y falling while bit 5 of c is set.
      const std::uint8_t phase = ++counters[anim::kScreen1Phase];
      figures[0].figure = kScreen1Entry0[(phase >> 3) & 7];
      figures[1].figure = kScreen1Entry1[(phase >> 2) & 3];
      if (c % 8 == 0)
        figures[1].y = static_cast<std::uint8_t>((c & 0x20) != 0 ? figures[1].y - 1 : figures[1].y + 1);
      // On odd long-countdown values entry 2 takes a path step and keeps the step's byte, whose
      // bit 7 picks base 22 instead of 25 below.
      if (long_countdown % 2 == 1) {
        counters[anim::kScreen1PathByte] = follow_path(counters[anim::kScreen1PathStep], figures[2]);
      }
      // Once progress_bit7 holds for 9 the figure is hidden, though the path steps above still
      // move it.
      if (progress_bit7(progress, 9)) {
        figures[2].figure = kHidden;
      } else {
        const std::uint8_t base = (counters[anim::kScreen1PathByte] & 0x80) != 0 ? 22 : 25;
        figures[2].figure =
            static_cast<std::uint8_t>(base + kScreen1Entry2Offsets[counters[anim::kScreen1PathStep] >> 3]);
      }
      // Tile stepping and both reveals depend on progress. Slot 0 reveals toward 39 at node 44 and
      // slot 1 toward 47 at node 47, each only until its progress_bit7 flag holds.
      if (progress_bit7(progress, 39)) tile_step(tiles.a, kScreen1TileFrames);
      if (node == 44 && !progress_bit7(progress, 38)) reveal_step(0, 39);
      if (node == 47 && !progress_bit7(progress, 39)) reveal_step(1, 47);
      break;
    }
    case 2: {
      if (progress_bit7(progress, 36)) tile_step(tiles.b, kScreen2TileFrames);
      // Every 10 frames the phase o advances. Bit 4 of o picks figures 91..94 with a left-down
      // move, or 87..90 with a right-up move, so the direction flips every 160 frames. For
      // example, o 0x13 gives 87 + 4 + 3 = 94, moving left and down.
      if (++zone[zone_byte::kScreen2Divider] == 10) {
        zone[zone_byte::kScreen2Divider] = 0;
        const std::uint8_t o = ++zone[zone_byte::kScreen2Phase];
        ZoneFigure& drifter = figures[2];
        drifter.figure = static_cast<std::uint8_t>(87 + ((o >> 2) & 4) + (o & 3));
        if ((o & 0x10) != 0) {
          --drifter.x;
          ++drifter.y;
        } else {
          ++drifter.x;
          --drifter.y;
        }
      }
      // Entry 1 alternates figures 4 and 5 every two long-countdown values and walks the same path
      // table on odd values, with its own step byte.
      figures[1].figure = static_cast<std::uint8_t>(4 + ((long_countdown >> 1) & 1));
      if (long_countdown % 2 == 1) follow_path(zone[zone_byte::kScreen2PathStep], figures[1]);
      // The figure comes from bits 4..5 of random_2, which changes only when the long countdown
      // expires.
      figures[0].figure =
          progress_bit7(progress, 5) ? kHidden : static_cast<std::uint8_t>((clocks.random_2 >> 4) & 3);
      // Every 16 frames entry 9 grows by one until 109, and the last step flags the done effect.
      if (c % 16 == 0 && figures[9].figure < 109) {
        ++figures[9].figure;
        zone[zone_byte::kPendingEffect] = figures[9].figure == 109 ? kEffectDone : kEffectStep;
      }
      for (std::size_t k = 0; k < 5; ++k) figures[4 + k].figure = stage_flag(progress, 1 + k);
      break;
    }
    case 3:
      reveal_step(0, 31);
      break;
    case 4:
      animate_screen_4(d);
      break;
    case 5:
      animate_screen_5(d);
      break;
    case 6:
      animate_screen_6();
      break;
    case 7:
      animate_screen_7(d);
      break;
    case kLastZone: {
      // Every 8 frames entries 0 and 1 move one pixel in opposite directions, reversing at c 128.
      // Over the 256-frame cycle each makes 16 steps one way and 16 back.
      if (c % 8 == 0) {
        const int way = c < 128 ? -1 : 1;
        figures[0].x = static_cast<std::uint8_t>(figures[0].x + way);
        figures[1].x = static_cast<std::uint8_t>(figures[1].x - way);
      }
      // The coin counter's hundreds, tens and ones (the thousands digit is not shown).
      figures[3].figure = static_cast<std::uint8_t>(0x60 + (coins_high & 15));
      // Each nibble is added to 0x60: coins_low 0x47 gives figures 0x64 and 0x67.
      figures[4].figure = static_cast<std::uint8_t>(0x60 + (coins_low >> 4));
      figures[5].figure = static_cast<std::uint8_t>(0x60 + (coins_low & 15));
      break;
    }
    default:
      break;
  }
  // This runs after every case, so slot ids changed by reveal_step or a screen rule on this frame
  // are written in the same frame.
  write_slots();
}

// tiles.a and tiles.b share one step_counter and step. The counter runs 0..13, and on the call
// that sees 13 (every 14th call) step advances and the state takes frames[step & (size - 1)]; a
// 64-entry table therefore repeats every 64 steps.
void MapSim::tile_step(TileState& state, std::span<const std::uint8_t> frames) {
  const std::uint8_t n = tiles.step_counter;
  tiles.step_counter = static_cast<std::uint8_t>(n + 1 > 13 ? 0 : n + 1);
  if (n > 12) {
    const std::uint8_t s = ++tiles.step;
    state = TileState{1, frames[s & (frames.size() - 1)]};
  }
}

void MapSim::advance_band_scroll() {
  if (screen != 7) return;
  // The band clock ticks on each call. The top band moves every 4 ticks, the middle every 8 and
  // the bottom every 16, each check returning early, so tick 16 moves all three and tick 4 moves
  // only the top.
  const std::uint8_t k = ++clocks.counters[anim::kBandClock];
  if (k % 4 != 0) return;
  --zone[zone_byte::kBandTop];
  if (k % 8 != 0) return;
  std::uint8_t& middle = zone[zone_byte::kBandMiddle];
  --middle;
  if (middle >= 23) middle = 23;  // a period of 24 pixels, the wrap from 0 included
  if (k % 16 != 0) return;
  --zone[zone_byte::kBandBottom];
}

}  // namespace orv2::map_sim
