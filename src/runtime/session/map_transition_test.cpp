#include <string>

#include <gtest/gtest.h>

#include "runtime/session/map_transition.hpp"

namespace orv2::session {
namespace {

TEST(MapTransition, PalettesFadeByWalkAndCounter) {
  struct Case {
    std::string name;
    std::uint8_t entering;
    std::uint16_t counter;
    std::uint8_t screen;
    std::uint32_t expected;  // BGP | OBP0 << 8 | OBP1 << 16
  };
  const Case cases[] = {
      {"out, still full", 0, 84, 0, 0xD0D0E4},
      {"out at 79", 0, 79, 0, 0xD0D0E4},
      {"out at 85", 0, 85, 0, 0x808090},
      {"out at 95", 0, 95, 0, 0x000000},
      {"in, hub at 0", 1, 0, 2, 0xD0D0E4},
      {"in, hub at 13", 1, 13, 2, 0x808090},
      {"in, hub at 47", 1, 47, 2, 0x000000},
      {"in, zone at 48", 1, 48, 2, 0x000000},
      {"in, zone at 53", 1, 53, 2, 0x404040},
      {"in, zone at 200", 1, 200, 2, 0xD0D0E4},
      {"in, screen 7", 1, 48, 7, 0x39D0E1},
  };
  for (const Case& c : cases) {
    MapTransition t{map_sim::MapSim::make(), c.counter, 48, c.entering, 1};
    EXPECT_EQ(t.palettes(c.screen), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace orv2::session
