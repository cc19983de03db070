#pragma once

// Checks shared by the key tables' tests (included by tests only): each key of a family runs on
// the phases it handles without reporting itself, and reports itself on the first phase beyond
// them.

#include <cstdint>
#include <span>
#include <vector>

#include <gtest/gtest.h>

#include "core/objects/key_table/key_table.hpp"
#include "tests/support/object_harness.hpp"

namespace orv2::objects::key_table {

struct KeyCase {
  std::uint32_t key;
  std::uint8_t last_phase;     // phases above this are reported as unported by design
  std::uint8_t leg_start = 0;  // bytes 24 and 25 as the key's first run leaves them, when it matters
};

// Phases up to this are all handled.
inline constexpr std::uint8_t kAnyPhase = 9;

// Each key starts in every phase it handles, at every frame count 0..3, for eight runs on a
// floor, the player to its left; none may report a key. With `parent`, slot 15 holds an
// active object (the parent of followers).
inline void expect_keys_run_clean(std::span<const KeyCase> cases, bool parent = false) {
  for (const KeyCase& c : cases) {
    ASSERT_NE(find_behaviour(c.key), nullptr) << std::hex << c.key;
    for (std::uint8_t phase = 0; phase <= c.last_phase; ++phase) {
      for (std::uint8_t count = 0; count < 4; ++count) {
        test::ObjectHarness h;
        // Anim 1 runs the key; the neighbouring animations (a shell's other forms) stand still.
        h.keys({0x58100, c.key, 0x58100});
        for (std::size_t col = 0; col < 32; ++col) h.cell(col, 10, 0x10);
        if (parent) h.slot(15, test::active_object(180, 140, 0));
        ObjectSlot s = test::active_object(200, 160, 1);
        s.phase = phase;
        s.byte(24) = s.byte(25) = c.leg_start;
        h.slot(1, s);
        h.world.scan.target_x = 150;
        h.world.clock.frame_count = count;
        h.run_counting(8, 1);
        EXPECT_TRUE(h.world.unported_keys.empty())
            << std::hex << c.key << std::dec << " phase " << int(phase) << " count " << int(count);
      }
    }
  }
}

// Each key with a last phase reports itself, and nothing else, on the phase after it.
inline void expect_keys_report_beyond(std::span<const KeyCase> cases, bool parent = false) {
  for (const KeyCase& c : cases) {
    if (c.last_phase == kAnyPhase) continue;
    test::ObjectHarness h;
    h.keys({c.key});
    if (parent) h.slot(15, test::active_object(180, 140, 0));
    ObjectSlot s = test::active_object(200, 160, 0);
    s.phase = static_cast<std::uint8_t>(c.last_phase + 1);
    h.slot(1, s);
    h.run_behaviour(1, 1);
    EXPECT_EQ(h.world.unported_keys, std::vector<std::uint32_t>{c.key}) << std::hex << c.key;
  }
}

}  // namespace orv2::objects::key_table
