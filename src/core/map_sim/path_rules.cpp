// The fixed path rules that steer the cursor through corner nodes and secret branches, and the
// arrival rule at zone nodes.

#include <array>

#include "core/map_sim/map_sim.hpp"
#include "core/map_sim/node_tables.hpp"
#include "core/map_sim/screen_tables.hpp"

namespace orv2::map_sim {
namespace {

enum class Rule : std::uint8_t {
  kUp,
  kDown,
  kLeft,
  kRight,
  kStart,
  kBranchA,  // node 53: right to 54 once byte 13 is cleared, left to 55 once byte 35 is
  kBranchB,  // node 50: up to 57 once bit 0 of byte 11 is set
  kBranchC,  // node 106: right to 108 once byte 35 is cleared
};

struct PathRule {
  std::uint8_t node;
  Rule rule;
};

// Scanned in order; a rule may move the cursor to a node that a later rule handles.
constexpr std::array<PathRule, 38> kPathRules{{
    {20, Rule::kUp},     {53, Rule::kBranchA}, {50, Rule::kBranchB}, {106, Rule::kBranchC},
    {23, Rule::kLeft},   {75, Rule::kDown},    {44, Rule::kDown},    {74, Rule::kUp},
    {47, Rule::kUp},     {49, Rule::kDown},    {56, Rule::kDown},    {46, Rule::kUp},
    {107, Rule::kUp},    {71, Rule::kUp},      {101, Rule::kLeft},   {69, Rule::kLeft},
    {39, Rule::kLeft},   {103, Rule::kStart},  {91, Rule::kStart},   {90, Rule::kUp},
    {104, Rule::kRight}, {37, Rule::kRight},   {108, Rule::kRight},  {67, Rule::kRight},
    {121, Rule::kRight}, {105, Rule::kDown},   {115, Rule::kLeft},   {114, Rule::kRight},
    {63, Rule::kRight},  {116, Rule::kLeft},   {117, Rule::kRight},  {17, Rule::kStart},
    {2, Rule::kStart},   {12, Rule::kStart},   {11, Rule::kStart},   {9, Rule::kStart},
    {6, Rule::kStart},   {100, Rule::kRight},
}};

// For progress index i, the stage after it: while that one is still to be cleared, an arrival
// at i walks on by itself.
constexpr std::array<std::uint8_t, 40> kArrivalTable{0,  2,  3,  5,  5,  5,  7,  8,  9,  9,  11, 12, 13, 14,
                                                     14, 16, 17, 17, 19, 16, 21, 22, 23, 23, 25, 26, 27, 28,
                                                     29, 29, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40};

constexpr std::uint8_t kLastHubNode = 29;
constexpr std::uint8_t kHubStartNode = 20;  // node 0 moves here once byte 0 is cleared

}  // namespace

std::uint8_t MapSim::apply_path_rules(std::uint8_t pressed, std::span<const std::uint8_t> nodes) {
  const auto branch = [this, &pressed](std::uint8_t to, std::uint8_t button) {
    node = to;
    pressed = button;
  };
  for (const PathRule& r : kPathRules) {
    if (r.node != node) continue;
    switch (r.rule) {
      case Rule::kUp:
        pressed = joypad::kPadUp;
        break;
      case Rule::kDown:
        pressed = joypad::kPadDown;
        break;
      case Rule::kLeft:
        pressed = joypad::kPadLeft;
        break;
      case Rule::kRight:
        pressed = joypad::kPadRight;
        break;
      case Rule::kStart:
        pressed = joypad::kPadStart;
        break;
      case Rule::kBranchA:
        if ((pressed & joypad::kPadRight) != 0) {
          if (progress_bit7(progress, 13)) branch(54, joypad::kPadRight);
        } else if ((pressed & joypad::kPadLeft) != 0 && progress_bit7(progress, 35)) {
          branch(55, joypad::kPadLeft);
        }
        break;
      case Rule::kBranchB:
        if ((pressed & joypad::kPadUp) != 0 && progress_bit0(progress, 11)) branch(57, joypad::kPadUp);
        break;
      case Rule::kBranchC:
        if ((pressed & joypad::kPadRight) != 0 && progress_bit7(progress, 35)) branch(108, joypad::kPadRight);
        break;
    }
  }

  // The arrival rule. The first standing frame at a zone node marks the arrival handled; when
  // the stage's next stage is still to be cleared, that frame presses the stage's mask, so that
  // after a clear the cursor walks on by itself. Later frames keep the player's buttons (the
  // mask pressed on every frame would leave no frame for A or Start).
  if (node > kLastHubNode) {
    if (arrival_handled == 0 && walk.walking == 0) {
      arrival_handled = 255;
      const auto index = progress_index(nodes, node);
      if (index && *index < kNoProgress) {
        const bool next_cleared =
            *index < kArrivalTable.size() && progress_bit7(progress, kArrivalTable[*index]);
        const auto mask = retreat_mask(nodes, *index);
        if (!next_cleared && mask) pressed = *mask;
      }
    }
  } else if (node == 0) {
    if (walk.walking == 0 && progress_bit7(progress, 0)) node = kHubStartNode;
  }
  return pressed;
}

}  // namespace orv2::map_sim
