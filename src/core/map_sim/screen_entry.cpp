// Setting a screen up: its figures, its route patches, its stage flags, the first-arrival route
// reveals, and its music.

#include <array>
#include <span>

#include "core/map_sim/map_sim.hpp"
#include "core/map_sim/route_patch_table.hpp"
#include "core/map_sim/screen_tables.hpp"

namespace orv2::map_sim {
namespace {

// Marks a figure table entry as unused, as in the unlisted entries below.
constexpr ZoneFigure kNone{255, 255, 255};

// The zone figure table as entering screens 1..8 first fills it (x, y, figure); entries not
// listed are (255, 255, 255).
// clang-format off
constexpr std::array<FigureTable, 8> kZoneFigures{{
    {{{84, 53, 15}, {120, 52, 18}, {24, 16, 22}, {86, 101, 255}, {106, 79, 255}, {58, 79, 255},
      {87, 67, 255}, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone}},
    {{{68, 17, 0}, {128, 88, 4}, {28, 50, 6}, {87, 109, 255}, {52, 122, 255}, {92, 122, 255},
      {115, 78, 255}, {48, 78, 255}, {78, 46, 255}, {128, 132, 255}, kNone, kNone, kNone, kNone, kNone, kNone}},
    {{{23, 73, 255}, {0, 0, 255}, {0, 0, 255}, {0, 0, 255}, {23, 129, 255}, {39, 113, 255}, {91, 113, 255},
      {99, 73, 255}, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone}},
    {{{36, 40, 73}, {32, 71, 67}, {32, 32, 67}, {64, 129, 67}, {79, 93, 255}, {63, 45, 255}, {224, 224, 70},
      {248, 144, 255}, {248, 144, 255}, {86, 86, 255}, {151, 45, 255}, kNone, kNone, kNone, kNone, kNone}},
    {{{88, 72, 255}, {24, 120, 42}, {112, 112, 43}, {144, 96, 44}, {79, 45, 255}, {119, 101, 255},
      {95, 125, 255}, {128, 64, 46}, {48, 80, 46}, {160, 64, 50}, {148, 16, 255}, kNone, kNone, kNone, kNone, kNone}},
    {{{70, 36, 28}, {90, 36, 29}, {76, 16, 35}, {74, 44, 36}, {94, 44, 36}, {74, 119, 37}, {114, 43, 30},
      {66, 123, 255}, {84, 101, 255}, {84, 82, 255}, {84, 22, 255}, kNone, kNone, kNone, kNone, kNone}},
    {{{25, 32, 52}, {80, 33, 53}, {52, 28, 255}, {112, 98, 57}, kNone, kNone, kNone, kNone, kNone, kNone,
      kNone, kNone, kNone, kNone, kNone, kNone}},
    {{{8, 16, 66}, {128, 20, 66}, {128, 136, 95}, {141, 144, 96}, {149, 144, 96}, {157, 144, 96}, kNone,
      kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone}},
}};
// clang-format on

// Stage flags: the figure entry that shows bit 7 of a progress byte.
struct StageFlag {
  std::uint8_t screen;
  std::uint8_t progress_byte;
  std::uint8_t entry;
};
// For each entry on the screen being entered, figure `entry` takes stage_flag of its progress
// byte. For example, {3, 35, 0} sets entry 0 of screen 3 from byte 35.
constexpr std::array<StageFlag, 24> kStageFlags{{
    {1, 6, 3},  {1, 7, 4},  {1, 8, 5},   {1, 9, 6},                // screen 1
    {2, 1, 4},  {2, 2, 5},  {2, 3, 6},   {2, 4, 7},   {2, 5, 8},   // screen 2
    {3, 11, 4}, {3, 12, 5}, {3, 13, 6},  {3, 14, 7},  {3, 35, 0},  // screen 3
    {4, 16, 4}, {4, 17, 5}, {4, 41, 10},                           // screen 4
    {5, 21, 4}, {5, 22, 5}, {5, 23, 6},                            // screen 5
    {6, 26, 7}, {6, 27, 8}, {6, 28, 9},  {6, 29, 10},              // screen 6
}};

// The music of screens 0..8; the bonus rooms take 6.
constexpr std::array<std::uint8_t, 9> kScreenMusic{6, 30, 16, 5, 28, 18, 27, 14, 13};
// Used for every screen above kLastZone other than the hub.
constexpr std::uint8_t kRoomScreenMusic = 6;

// Set on the zone screens. The hub sets the speed pattern to 0 instead.
constexpr std::uint8_t kZoneSpeedPattern = 146;  // zone screens: the cursor moves 5 frames of 8

// Screen 6's four turning patches: slot positions and first ids.
constexpr std::array<SlotPosition, 4> kScreen6SlotPositions{{{4, 7}, {14, 7}, {8, 9}, {8, 7}}};
// These ids are written first. Slots 2 and 3 may then be switched to other ids before the final
// write.
constexpr std::array<std::uint8_t, 4> kScreen6SlotIds{0, 3, 6, 9};

}  // namespace

// Writes each slot's patch at the slot's position, slot 0 first. Every cell gets tag 1 so that
// tile_patches picks it up. Later slots and later cells overwrite earlier ones, and empty ids
// write nothing. The overlay is not cleared here, so repeated calls pile up.
void MapSim::write_slots() {
  for (std::size_t k = 0; k < kPatchSlots; ++k) {
    const SlotPosition at = slots.positions[k];
    for (const PatchCell& cell : route_patch(slots.ids[k])) {
      // Offsets wrap around the square overlay: for example, row 30 + 10 becomes row 8.
      const std::size_t row = (at.row + cell.row) % kOverlaySide;
      const std::size_t column = (at.column + cell.column) % kOverlaySide;
      overlay[row * kOverlaySide + column] = OverlayCell{1, cell.tile};
    }
  }
}

// Runs in three steps. It first sets up the screen's figures, and this step may move the node and
// set progress bits. It then clears every patch, overlay tag and reveal. Last, it writes the route
// patches the earlier progress calls for. It returns the screen's music.
std::uint8_t MapSim::enter_screen(std::uint8_t n, std::uint8_t reveal_flag,
                                  std::span<const std::uint8_t> node_records) {
  // This is a snapshot taken before the switch sets bits such as progress[7] |= 1. old_bit0
  // therefore tells whether routes were drawn before this arrival. On a first arrival at node 44
  // on screen 1, bit 0 of byte 7 is set below, yet old_bit0(7) is false, so the reveal runs.
  const save::ProgressBlock old = progress;
  // A first arrival needs a nonzero reveal flag and an arrival not yet handled.
  const bool first_arrival = reveal_flag != 0 && arrival_handled == 0;
  const auto old_bit0 = [&old](std::size_t byte) { return (old[byte] & 1) != 0; };
  auto& counters = clocks.counters;

  screen = n;
  walk.walking = 0;
  walk.look_around = 0;
  std::uint8_t music = kRoomScreenMusic;
  if (n == kHub) {
    hub_objects = kHubObjectDefaults;
    refresh_shard_markers();
    counters[anim::kScreen1PathByte] = 0;
    counters[anim::kHubClock] = 0;
    // The hub keeps the current figures and places the cursor at its current node.
    set_node(node, node_records);
    walk.special_walk = 0;
    walk.speed_pattern = 0;
    music = kScreenMusic[kHub];
  } else {
    counters[anim::kFrame] = 0;
    hub_objects = kHubObjectDefaults;
    if (n <= kLastZone) {
      // Entry n - 1 holds screen n's figures. Copying it discards any changes made on the last
      // visit.
      figures = kZoneFigures[n - 1];
      scroll_x = 0;
      scroll_y = 0;
      walk.speed_pattern = kZoneSpeedPattern;
      switch (n) {
        case 1:
          if (progress_bit7(progress, 9)) figures[2].figure = kHidden;
          if (first_arrival && node == 47) {
            set_node(47, node_records);
            progress[8] |= 1;
          } else if (first_arrival && node == 44) {
            set_node(44, node_records);
            progress[7] |= 1;
          }
          break;
        case 2:
          if (progress_bit7(progress, 5)) figures[0].figure = kHidden;
          if (first_arrival) {
            node = 37;
            set_node(37, node_records);
            progress[2] |= 1;
          } else if (node == 38) {
            node = 39;
            set_node(39, node_records);
            arrival_handled = 255;
          }
          break;
        case 3:
          walk.command = 33;
          if (first_arrival && node == 50) {
            node = 107;
            set_node(107, node_records);
            progress[11] |= 1;
          } else if (arrival_handled == 0 && node == 106) {
            node = 108;
            set_node(108, node_records);
            progress[35] |= 0x80;
            arrival_handled = 255;
          }
          break;
        case 4:
          if (first_arrival) {
            node = 67;
            set_node(67, node_records);
            progress[16] |= 1;
          } else if (node == 68) {
            node = 69;
            set_node(69, node_records);
            arrival_handled = 255;
          }
          break;
        case 5:
          if (progress_bit0(progress, 22)) {
            figures[10].figure = 129;
          } else if (first_arrival) {
            figures[10].figure = 125;
          }
          // Bit 0 of byte 22 is set after the figure check, so only later entries see figure 129.
          if (first_arrival) progress[22] |= 1;
          break;
        case 6:
          // This moves entry 2 to (92, 19) and keeps its figure.
          if (progress_bit7(progress, 29)) figures[2] = ZoneFigure{92, 19, figures[2].figure};
          break;
        case kLastZone:
          set_node(node, node_records);
          break;
        default:
          break;
      }
      // Applied after the per-screen cases, so a stage flag's figure wins over any earlier setting
      // of the same entry.
      for (const StageFlag& flag : kStageFlags) {
        if (flag.screen == n) figures[flag.entry].figure = stage_flag(progress, flag.progress_byte);
      }
      music = kScreenMusic[n];
    }
    counters[anim::kScreen1PathByte] = 0;
    counters[anim::kHubClock] = 0;
  }

  // Every screen starts without patches, overlay cells or reveals.
  slots.ids.fill(kEmptySlot);
  slots.positions.fill(SlotPosition{});
  // Only the tags are cleared. The stale tiles stay, but tile_patches skips them.
  for (OverlayCell& cell : overlay) cell.tag = 0;
  alternate_shown = 0;
  zone[zone_byte::kScrollX] = 0;
  zone[zone_byte::kScrollY] = 0;
  reveal = 0;
  if (n == 1 || n == 2) {
    tiles.step_counter = 0;
    tiles.step = 0;
  }
  tiles.a.flag = 0;
  tiles.b.flag = 0;
  tiles.c.flag = 0;

  // Writing a patch in turn: it goes into slot 0 and the slots are written.
  const auto write_in_turn = [this](std::uint8_t first, std::uint8_t last) {
    for (unsigned id = first; id <= last; ++id) {
      slots.ids[0] = static_cast<std::uint8_t>(id);
      write_slots();
    }
  };
  switch (n) {
    case 1:
      // Routes revealed before this arrival are drawn in full at once.
      if (old_bit0(7)) write_in_turn(31, 38);
      if (old_bit0(8)) write_in_turn(39, 46);
      if (first_arrival && node == 44) {
        // This only places the first patch in slot 0, and the final write_slots draws it. Reveal
        // is 1 only while those routes were not yet drawn.
        slots.ids[0] = 31;
        reveal = old_bit0(7) ? 0 : 1;
      } else if (first_arrival && node == 47) {
        slots.ids[1] = 39;
        reveal = old_bit0(8) ? 0 : 1;
      }
      break;
    case 2:
      zone[zone_byte::kScreen2PathStep] = 0;
      zone[zone_byte::kScreen2Phase] = 16;
      if (old_bit0(2)) {
        // Whether byte 2's routes were drawn before, together with bit 7 of byte 36, chooses
        // figure 9.
        figures[9].figure = progress_bit7(progress, 36) ? 124 : 109;
      } else {
        figures[9].figure = first_arrival ? 106 : kHidden;
      }
      break;
    case 3:
      if (old_bit0(11)) write_in_turn(16, 30);
      if (first_arrival && node == 107) {
        slots.ids[0] = 16;
        reveal = old_bit0(11) ? 0 : 1;
      }
      break;
    case 4:
      zone[zone_byte::kScreen4Blink] = 0;
      zone[zone_byte::kScreen4FlyerState] = 0;
      if (progress_bit0(progress, 16)) {
        zone[zone_byte::kScreen4FlyerState] = 3;
        figures[7].figure = 112;
        figures[9].figure = 123;
      }
      if (old_bit0(16)) {
        // This draws 56, then 51 and 52. Slot 0 is then switched to 57 or 47 for the final write,
        // and 47 is one of the empty patches.
        write_in_turn(56, 56);
        slots.ids[0] = 51;
        slots.ids[1] = 52;
        write_slots();
        if (progress_bit7(progress, 41)) slots.ids[0] = 57;
        if (first_arrival) slots.ids[0] = 47;
      } else if (first_arrival) {
        zone[zone_byte::kScreen4FlyerState] = 1;
        zone[zone_byte::kScreen4FlyerCountdown] = 60;
        figures[9].figure = 117;
        figures[7].figure = kHidden;
        slots.ids[0] = 47;
      }
      break;
    case 5:
      zone[zone_byte::kScreen5CrosserX] = 160;
      break;
    case 6:
      // The first ids are written, then slots 2 and 3 switch to their second patches when bits 27
      // and 28 are set. The final write draws those over the first ones.
      for (std::size_t k = 0; k < kScreen6SlotIds.size(); ++k) {
        slots.positions[k] = kScreen6SlotPositions[k];
        slots.ids[k] = kScreen6SlotIds[k];
      }
      write_slots();
      slots.ids[2] = progress_bit7(progress, 27) ? 8 : 6;
      slots.ids[3] = progress_bit7(progress, 28) ? 11 : 9;
      break;
    case 7:
      zone[zone_byte::kWandererDirection] = 0;
      zone[zone_byte::kWandererCountdown] = 1;
      zone[zone_byte::kBandMiddle] = 23;
      zone[zone_byte::kScreen7BackgroundPalette] = kScreen7PlainPalettes.first;
      zone[zone_byte::kScreen7SpritePalette] = kScreen7PlainPalettes.second;
      break;
    default:
      break;
  }
  // This final write draws whatever the cases above left in the slots.
  write_slots();
  return music;
}

}  // namespace orv2::map_sim
