#include <cstddef>
#include <cstdint>

#include <gtest/gtest.h>

#include "runtime/session/session.hpp"
#include "tests/support/kit_objects.hpp"
#include "tests/support/object_harness.hpp"
#include "tests/support/register_trace.hpp"
#include "tests/support/session_fixture.hpp"

namespace orv2::session {
namespace {

using test::kNoButtons;

// The contact pass reads an object's screen bytes as its last run left them: place a harmful
// enemy beside the standing player, its box meeting the player's side (sprite space is the
// level less the camera, plus 88).
void enemy_beside_player(level::LevelContext& level, std::size_t slot) {
  constexpr std::uint8_t kHurtsOnContact = 0x40;
  constexpr int kSpriteOffset = 88;
  const std::uint16_t x = static_cast<std::uint16_t>(level.player.x + 9);
  const std::uint16_t y = static_cast<std::uint16_t>(level.player.y + 22);
  objects::ObjectSlot s = test::active_object(x, y, test::kit_anims::kWalker);
  s.flags = kHurtsOnContact;
  s.screen_x = static_cast<std::uint8_t>(x - level.camera.x + kSpriteOffset);
  s.screen_y = static_cast<std::uint8_t>(y - level.camera.y + kSpriteOffset);
  level.objects.slots[slot] = s;
}

// Enemies beaten one after another by a star-powered player: each of the first four kills
// starts pulse effect 16 on the step of the chain it makes; the fifth asks for the extra-life
// sound instead.
TEST(LevelFrame, InvincibleKillsPlayTheirChainStep) {
  struct Case {
    const char* name;
    std::uint8_t chain;        // the kill chain after the kill
    std::uint8_t effect;       // the pulse effect that starts
    const char* pulse_writes;  // the driver's pulse queue on the kill's frame
  };
  const Case cases[] = {
      {"first kill", 0x01, 16, "0:00 1:AF 2:80 3:06 4:C7"},
      {"second kill", 0x02, 16, "0:00 1:AF 2:80 3:21 4:C7"},
      {"third kill", 0x03, 16, "0:00 1:AF 2:80 3:39 4:C7"},
      {"fourth kill", 0x04, 16, "0:00 1:AF 2:80 3:4F 4:C7"},
      {"fifth kill", 0x05, 9, "0:00 1:80 2:C7 3:B5 4:87"},
  };
  test::SessionDriver d;
  ASSERT_TRUE(d.session.begin_level(3, 0));
  level::LevelContext& level = *d.session.live_level();
  test::floor_under_player(level);
  ASSERT_TRUE(d.session.give_star());
  // The star's song starts (a song start drops the effect requests of its frame).
  d.hold(kNoButtons, 4);
  ASSERT_NE(level.player.star_high, 0);
  std::size_t slot = 8;
  for (const Case& c : cases) {
    enemy_beside_player(level, slot++);
    d.tick();
    EXPECT_EQ(level.objects.mailbox.kill_chain, c.chain) << c.name;
    EXPECT_EQ(d.session.sound.pulse_effect.active_id, c.effect) << c.name;
    EXPECT_EQ(test::trace(d.session.sound.pulse_queue), c.pulse_writes) << c.name;
    // The effect plays out before the next kill.
    ASSERT_TRUE(d.idle_until([](const Session& s) { return !s.sound.pulse_effect.active(); }, 200)) << c.name;
  }
}

// A demo's level hands the driver its kill chain the way a played level does.
TEST(LevelFrame, TheAttractDemoHandsTheKillChainToo) {
  test::SessionDriver d;
  ASSERT_TRUE(d.session.start_attract_demo(0));
  d.session.live_level()->objects.mailbox.kill_chain = 0x03;
  d.tick();
  ASSERT_EQ(d.session.mode(), SessionMode::AttractDemo);
  EXPECT_EQ(d.session.sound.effect_parameter, 3);
}

}  // namespace
}  // namespace orv2::session
