/*
 * Tests the contact pass, projectile and bump hits, process_hit's rules and the debug hit boxes.
 * Most tests build a harness with inert keys, so no routine changes the slots, and a small layout.
 * They place the player and camera at (0x100, 0x100) and an object at a screen y chosen to give a
 * known v, then run one step. A step runs both the contact pass and each object's run, so the
 * results show process_hit's work too: a stomped object ends with hit 0 and flags 0 in the same
 * step.
 */
#include "core/objects/object_contact.hpp"

#include <gtest/gtest.h>

#include "core/objects/object_world.hpp"
#include "tests/support/object_harness.hpp"

namespace orv2::objects {
namespace {

using test::active_object;
using test::harness_record;
using test::ObjectHarness;

// Per key_table_test, this key's routine leaves the slot unchanged, so only contact and hit
// processing touch the slots.
constexpr std::uint32_t kInert = 0x58100;

// An object whose box meets the player at (0x100, 0x100) with the camera there too: screen x
// 100 overlaps horizontally, screen y 115 gives v = 11 (from above), 114 gives v = 12.
ObjectSlot touching(std::uint8_t flags, std::uint8_t screen_y) {
  // World x and y match the player's, so beyond_contact_window never excludes these objects.
  ObjectSlot s = active_object(0x100, 0x100, 0);
  s.flags = flags;
  s.screen_y = screen_y;
  s.screen_x = 100;
  return s;
}

ObjectHarness contact_harness(const PlayerSnapshot& p) {
  ObjectHarness h;
  h.keys({kInert, kInert, kInert}).layout(2, 2).player(p);
  return h;
}

PlayerSnapshot player_at_camera() {
  PlayerSnapshot p;
  p.player_x = 0x100;
  p.player_y = 0x100;
  return p;
}

TEST(ObjectContact, StompAtV11SideHitAtV12) {
  struct Case {
    const char* name;
    std::uint8_t screen_y;
    std::uint8_t vertical_index;  // 24 or more with no float: rising
    bool stomp;
  };
  // v 11 is the last stomp row and v 12 the first side row. Rising turns v 11 into a side hit, and
  // screen_y 126 reaches v 0, the top row.
  for (const Case c : {Case{"v 11", 115, 0, true}, Case{"v 12", 114, 0, false},
                       Case{"v 11 rising", 115, 24, false}, Case{"v 0", 126, 0, true}}) {
    PlayerSnapshot p = player_at_camera();
    p.vertical_index = c.vertical_index;
    ObjectHarness h = contact_harness(p);
    h.slot(0, touching(0x41, c.screen_y));
    h.step();
    const ObjectWorld& w = h.world;
    EXPECT_EQ(w.mailbox.touched, 1) << c.name;
    EXPECT_EQ(w.mailbox.stomped, c.stomp ? 1 : 0) << c.name;
    EXPECT_EQ(w.mailbox.stomp_bounce, c.stomp ? 1 : 0) << c.name;
    EXPECT_EQ(w.mailbox.hurt, c.stomp ? 0 : 15) << c.name;
    EXPECT_EQ(w.requests.sfx_request, c.stomp ? 0 : 15) << c.name;
    // A stomp defeats the object in its run; a side hit leaves it.
    EXPECT_EQ(w.slots[0].flags, c.stomp ? 0 : 0x41) << c.name;
    EXPECT_EQ(w.defeat_count, c.stomp ? 1 : 0) << c.name;
    // hit reads 0 because process_hit consumed the contact bits during the same step.
    EXPECT_EQ(w.slots[0].hit, 0) << c.name;
    if (c.stomp) {
      // With top -8, v = 118 - (screen_y - 8): screen_y 115 gives 11, so carry_y is 0x100 - 17 =
      // 0xEF.
      const int v = static_cast<std::uint8_t>(118 - (c.screen_y - 8));
      EXPECT_EQ(w.mailbox.carry_y.present, 1) << c.name;
      EXPECT_EQ(w.mailbox.carry_y.value, 0x100 - (v + 6)) << c.name;
    }
  }
}

TEST(ObjectContact, AStompIntoAWallKeepsThePlayersHeight) {
  ObjectHarness h = contact_harness(player_at_camera());
  // With the layout built from 0x20 cells, the landing-cell test keeps py, so carry_y is 0x100 and
  // not 0xEF.
  h.layout(2, 2, 0x20).slot(0, touching(0x41, 115));
  h.step();
  EXPECT_EQ(h.world.mailbox.carry_y.value, 0x100);
}

TEST(ObjectContact, LargePlayerSideHitRequestsItsOwnSound) {
  PlayerSnapshot p = player_at_camera();
  // A nonzero power makes the player big, which selects sound 20 instead of 15.
  p.power = 1;
  ObjectHarness h = contact_harness(p);
  h.slot(0, touching(0x40, 110));
  h.step();
  EXPECT_EQ(h.world.mailbox.hurt, 15);
  EXPECT_EQ(h.world.requests.sfx_request, 20);
}

TEST(ObjectContact, TheShieldTakesTheFirstHitAndGuardsTheRestOfThePass) {
  PlayerSnapshot p = player_at_camera();
  // The snapshot's flags 0x05 end as shield_bits 0x01. The first object spends the 0x04 shield,
  // and the second (flags 0x48) meets guard 0x80 and does nothing.
  p.flags = 0x05;
  ObjectHarness h = contact_harness(p);
  h.slot(0, touching(0x40, 110)).slot(1, touching(0x48, 112));
  h.step();
  EXPECT_EQ(h.world.mailbox.shield_bits, 0x01);
  EXPECT_EQ(h.world.mailbox.guard, 0x80);
  EXPECT_EQ(h.world.mailbox.hurt, 0);
  EXPECT_EQ(h.world.requests.sfx_request, 0);
}

TEST(ObjectContact, ABlinkingPlayerIsNotHurt) {
  PlayerSnapshot p = player_at_camera();
  // The blink timer shows up as guard 30, and a nonzero guard skips the hurt.
  p.blink_timer = 30;
  ObjectHarness h = contact_harness(p);
  h.slot(0, touching(0x40, 110));
  h.step();
  EXPECT_EQ(h.world.mailbox.hurt, 0);
  EXPECT_EQ(h.world.mailbox.guard, 30);
}

TEST(ObjectContact, InvincibleKillsCountAChainAndTheFifthOnGiveLives) {
  struct Case {
    std::uint8_t chain_before, lives_before;
    std::uint8_t chain_after, lives_after, sound;
  };
  // Each case gives the chain and lives before, then the chain, lives and sound after. 0x04 to
  // 0x05 is the first kill that gives a life, with sound 9. 0x09 to 0x10 shows the BCD carry.
  // Lives at 255 stay at 255. 0x99 wraps to 0x00, below 0x05, so no life is given and sound 16
  // remains.
  for (const Case c : {Case{0x00, 0, 0x01, 0, 16}, Case{0x04, 0, 0x05, 1, 9}, Case{0x09, 3, 0x10, 4, 9},
                       Case{0x20, 255, 0x21, 255, 9}, Case{0x99, 0, 0x00, 0, 16}}) {
    PlayerSnapshot p = player_at_camera();
    p.star = 1;
    ObjectHarness h = contact_harness(p);
    h.world.mailbox.kill_chain = c.chain_before;
    h.world.mailbox.extra_lives = c.lives_before;
    h.slot(0, touching(0x40, 110));
    h.step();
    const std::string name = "chain " + std::to_string(c.chain_before);
    EXPECT_EQ(h.world.mailbox.kill_chain, c.chain_after) << name;
    EXPECT_EQ(h.world.mailbox.extra_lives, c.lives_after) << name;
    EXPECT_EQ(h.world.mailbox.chain_marker, 0x20) << name;
    EXPECT_EQ(h.world.requests.sfx_request, c.sound) << name;
    EXPECT_EQ(h.world.mailbox.hurt, 0) << name;
    EXPECT_EQ(h.world.slots[0].flags, 0) << name;  // beaten
  }
}

TEST(ObjectContact, PlatformsCarryThePlayerAndStarsLeaveThemAlone) {
  PlayerSnapshot p = player_at_camera();
  p.star = 1;
  ObjectHarness h = contact_harness(p);
  // Slot 0 sits at v 11 and carries the player to 0x100 - 1 = 0xFF. Slot 1 sits at v 16, so it
  // reaches side_contact, where a star spares platforms. Both keep flags 0x20 and the chain stays
  // 0.
  h.slot(0, touching(0x20, 115)).slot(1, touching(0x20, 110));
  h.step();
  EXPECT_EQ(h.world.mailbox.platform, 1);
  EXPECT_EQ(h.world.mailbox.carry_y.value, 0xFF);
  EXPECT_EQ(h.world.mailbox.kill_chain, 0);
  EXPECT_EQ(h.world.slots[0].flags, 0x20);
  EXPECT_EQ(h.world.slots[1].flags, 0x20);
}

TEST(ObjectContact, PickupsHandTheirKindAndAreCollected) {
  ObjectHarness h = contact_harness(player_at_camera());
  // 0x11 inert keys are loaded, one more than the anim 0x10 the collected pickup switches to.
  h.keys(std::vector<std::uint32_t>(0x11, kInert));
  h.slot(0, touching(0x83, 110));
  h.step();
  EXPECT_EQ(h.world.mailbox.pickup, 3);
  EXPECT_EQ(h.world.slots[0].anim, 0x10);
}

TEST(ObjectContact, NoContactThroughAPipeOrWhileHurt) {
  for (int variant = 0; variant < 2; ++variant) {
    PlayerSnapshot p = player_at_camera();
    // Variant 0 shows that a pipe skips the pass and leaves the preset touched flag alone. Variant
    // 1 shows that a pending hurt clears the mailbox and hurts nothing further.
    if (variant == 0) p.pipe_flag = 1;
    ObjectHarness h = contact_harness(p);
    if (variant == 1) h.world.frame_inputs.hurt = 15;
    h.world.mailbox.touched = 1;
    h.slot(0, touching(0x40, 110));
    h.step();
    EXPECT_EQ(h.world.mailbox.hurt, 0) << variant;
    EXPECT_EQ(h.world.mailbox.touched, variant == 0 ? 1 : 0) << variant;  // a pipe keeps the mailbox
  }
}

TEST(ObjectContact, KickGuardAllowsOneCarryUntilCleared) {
  PlayerSnapshot p = player_at_camera();
  p.b_held = 1;
  ObjectHarness h = contact_harness(p);
  // Flags 0x06 with B held: the object takes anim 2 and kick_guard is set. With the guard still
  // set, touching it again below leaves anim 2.
  h.keys(std::vector<std::uint32_t>(8, kInert)).slot(0, touching(0x06, 114));
  h.step();
  EXPECT_EQ(h.world.slots[0].anim, 2);
  EXPECT_EQ(h.world.pending.kick_guard, 1);
  // Touched again with the guard set: nothing.
  ObjectSlot again = touching(0x06, 114);
  again.anim = 2;
  h.slot(0, again);
  h.step();
  EXPECT_EQ(h.world.slots[0].anim, 2);
}

TEST(ObjectContact, AKickWithoutBPushesTheObject) {
  struct Case {
    std::uint8_t facing;
    std::uint8_t wall;  // metatile of the cell the push probes
    std::uint16_t x;
    std::uint8_t phase, flags;
  };
  // Right: the probe tests x + 16 + 11; left: x - 16 - 11, both at y - 19 first.
  for (const Case c : {Case{1, 0x58, 0x110, 0, 0x06}, Case{1, 0x10, 0x100, 1, 0x5F},
                       Case{0, 0x58, 0xF0, 0, 0x06}, Case{0, 0x10, 0x100, 2, 0x5F}}) {
    PlayerSnapshot p = player_at_camera();
    p.facing_right = c.facing;
    ObjectHarness h = contact_harness(p);
    const std::size_t column = c.facing ? (0x100 + 27) / 16 : (0x100 - 27) / 16;
    h.keys(std::vector<std::uint32_t>(8, kInert)).cell(column, (0x100 - 19) / 16, c.wall);
    h.slot(0, touching(0x06, 114));
    h.step();
    const std::string name = "facing " + std::to_string(c.facing) + " wall " + std::to_string(c.wall);
    // Without B the kick sets anim 1, pushes instead of carrying, and leaves kick_guard clear.
    EXPECT_EQ(h.world.slots[0].anim, 1) << name;
    EXPECT_EQ(h.world.slots[0].x(), c.x) << name;
    EXPECT_EQ(h.world.slots[0].phase, c.phase) << name;
    EXPECT_EQ(h.world.slots[0].flags, c.flags) << name;
    EXPECT_EQ(h.world.pending.kick_guard, 0) << name;
  }
}

TEST(ObjectContact, ProjectilesDefeatOnlyObjectsWithBit2) {
  struct Case {
    std::uint8_t flags;
    std::uint8_t result, hit;
  };
  // Only non-pickup objects with flags bit 0x04 return 1 and get kHitProjectile. 0x40 returns 2
  // unmarked, while pickup 0x84 and 0 return 0.
  for (const Case c :
       {Case{0x40, 2, 0}, Case{0x44, 1, 0x02}, Case{0x04, 1, 0x02}, Case{0x84, 0, 0}, Case{0, 0, 0}}) {
    ObjectWorld w;
    ObjectSlot s = touching(c.flags, 0x50);
    s.screen_x = 0x60;
    w.slots[3] = s;
    EXPECT_EQ(w.hit_by_projectile(0x50, 0x60, 0x100, 0x100), c.result) << int(c.flags);
    EXPECT_EQ(w.slots[3].hit, c.hit) << int(c.flags);
    // Just outside the box: bottom - top + 12 = 27 rows from the box's top - 6.
    EXPECT_EQ(w.hit_by_projectile(static_cast<std::uint8_t>(0x50 - 6 - 8 + 27), 0x60, 0x100, 0x100), 0)
        << int(c.flags);
  }
}

TEST(ObjectContact, WideViewsLeaveFarObjectsOutOfProjectileTests) {
  ObjectWorld w;
  w.view.view_margin_x = 40;
  ObjectSlot s = touching(0x44, 0x50);
  s.screen_x = 0x60;
  // 96 pixels from the point is one more than the 95-pixel reach, so the wide view excludes the
  // object.
  s.set_x(0x100 + 96);
  w.slots[0] = s;
  EXPECT_EQ(w.hit_by_projectile(0x50, 0x60, 0x100, 0x100), 0);
  w.snapshot.camera_room = 16;  // room mode tests every object
  EXPECT_EQ(w.hit_by_projectile(0x50, 0x60, 0x100, 0x100), 1);
}

TEST(ObjectContact, BumpFromBelowMarksEveryObjectOverTheBlock) {
  // Scroll registers 0: objects with screen y 0x78..0x87 and screen x 0x38..0x4B over cell
  // (0x40, 0x80).
  ObjectWorld w;
  ObjectSlot box = touching(0x80, 0x80);
  box.screen_x = 0x40;
  ObjectSlot walker = touching(0x41, 0x78);
  walker.screen_x = 0x4B;
  ObjectSlot below = touching(0x41, 0x88);
  below.screen_x = 0x40;
  ObjectSlot harmless = touching(0, 0x80);
  harmless.screen_x = 0x40;
  ObjectSlot already_hit = touching(0x41, 0x80);
  already_hit.screen_x = 0x40;
  already_hit.hit = 0x10;
  w.slots = {box, walker, below, harmless, already_hit};
  // Returns true because a pickup-flagged object (slot 0) was over the block. Slot 2 is below the
  // range, slot 3 has no contact flags, and slot 4 keeps its earlier touch.
  EXPECT_TRUE(w.bump_from_below(0x80, 0x40, 0, 0));
  EXPECT_EQ(w.slots[0].hit, 0x20);
  EXPECT_EQ(w.slots[1].hit, 0x20);
  EXPECT_EQ(w.slots[2].hit, 0);
  EXPECT_EQ(w.slots[3].hit, 0);
  EXPECT_EQ(w.slots[4].hit, 0x10);

  ObjectWorld no_box;
  no_box.slots[0] = walker;
  // Without a pickup over the block the bump still marks the walker, but the call returns false.
  EXPECT_FALSE(no_box.bump_from_below(0x80, 0x40, 0, 0));
  EXPECT_EQ(no_box.slots[0].hit, 0x20);
}

TEST(ObjectContact, HitProcessingByFirstMatchingRule) {
  struct Case {
    const char* name;
    std::uint8_t hit, flags, pound, sfx_before;
    std::uint8_t anim_after, flags_after, sfx_after, knocked, defeats, changed;
  };
  // The object is a child (its restart keeps its bytes), anim 5, phase 3.
  const Case cases[] = {
      {"stomp turns 0x02", 0x01, 0x02, 0, 0, 6, 0x02, 3, 0, 0, 1},
      {"stomp turns back 0x03", 0x01, 0x03, 0, 0, 4, 0x03, 3, 0, 0, 1},
      {"pound defeats", 0x01, 0x02, 1, 0, 0, 0, 0, 0, 1, 1},
      {"stomp defeats 0x01", 0x01, 0x41, 0, 0, 0, 0, 0, 0, 1, 1},
      {"projectile", 0x02, 0x44, 0, 0, 0, 0, 6, 0, 1, 1},
      {"projectile keeps sound 9", 0x02, 0x44, 0, 9, 0, 0, 9, 0, 1, 1},
      {"star", 0x04, 0x40, 0, 0, 0, 0, 16, 0, 1, 1},
      {"pickup 0x85", 0x10, 0x85, 0, 0, 0x10, 0x85, 0, 0, 0, 1},
      {"pickup 0x81", 0x10, 0x81, 0, 0, 0x10, 0x81, 0, 0, 0, 1},
      {"pickup 0x86 waits", 0x10, 0x86, 0, 0, 5, 0x86, 0, 0, 0, 0},
      {"pickup 0x8A waits", 0x10, 0x8A, 0, 0, 5, 0x8A, 0, 0, 0, 0},
      {"touched harmless", 0x10, 0x40, 0, 0, 5, 0x40, 0, 0, 0, 0},
      {"touch wins over bump", 0x30, 0x40, 0, 0, 5, 0x40, 0, 0, 0, 0},
      {"bump flips 0x10", 0x20, 0x10, 0, 0, 6, 0x10, 0, 1, 0, 1},
      {"bump flips back 0x18", 0x20, 0x18, 0, 0, 4, 0x18, 0, 1, 0, 1},
      {"bump defeats 0x08", 0x20, 0x08, 0, 0, 0, 0, 0, 0, 1, 1},
      {"bump other", 0x20, 0x40, 0, 0, 5, 0x40, 0, 1, 0, 1},
      {"bump pickup", 0x20, 0x85, 0, 0, 5, 0x85, 0, 2, 0, 1},
      {"stood on", 0x08, 0x20, 0, 0, 5, 0x20, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    ObjectWorld w;
    w.snapshot.pound = c.pound;
    w.requests.sfx_request = c.sfx_before;
    WorkingSlot copy{active_object(0x100, 0x100, 5)};
    copy.slot.hit = c.hit;
    copy.slot.flags = c.flags;
    copy.slot.phase = 3;
    // 0x20 inert keys cover the anim indexes that the restarts in these cases switch to.
    w.process_hit(copy, test::harness_tables(std::vector<std::uint32_t>(0x20, kInert)));
    EXPECT_EQ(copy.slot.anim, c.anim_after) << c.name;
    EXPECT_EQ(copy.slot.flags, c.flags_after) << c.name;
    EXPECT_EQ(w.requests.sfx_request, c.sfx_after) << c.name;
    EXPECT_EQ(copy.slot.knocked(), c.knocked) << c.name;
    EXPECT_EQ(w.defeat_count, c.defeats) << c.name;
    EXPECT_EQ(w.counts.slot_changed, c.changed) << c.name;
  }
}

TEST(ObjectContact, RestartOfARecordObjectTakesTheNewSpriteAndClearsItsBytes) {
  ObjectWorld w;
  WorkingSlot copy{active_object(0x100, 0x100, 5)};
  // Link 0xAB08 ties the slot to a record, so the restart takes its sprite from the anim table and
  // clears slot bytes 14 to 30. Of the behaviour bytes only the last, 8, survives.
  copy.slot.set_link(0xAB08);
  copy.slot.hit = 0x01;
  copy.slot.flags = 0x02;
  copy.slot.flip_c = 0x10;
  copy.slot.behaviour_24 = {1, 2, 3, 4, 5, 6, 7, 8};
  w.process_hit(copy, test::harness_tables(std::vector<std::uint32_t>(0x20, kInert)));
  EXPECT_EQ(copy.slot.anim, 6);
  EXPECT_EQ(copy.slot.sprite, 6);
  EXPECT_EQ(copy.slot.flip_c, 0);
  EXPECT_EQ(copy.slot.flags, 0);
  EXPECT_EQ(copy.slot.behaviour_24, (std::array<std::uint8_t, 8>{0, 0, 0, 0, 0, 0, 0, 8}));
}

TEST(ObjectContact, ABumpedCoinBoxGivesThePowerUpToALargePlayerForGood) {
  // A small player gets anim 0x11 and a powered one 0x12, and flags become anim + 0x70. Writing
  // the anim back into the record is what keeps the change after the slot is reloaded.
  for (const std::uint8_t power : {0, 1}) {
    ObjectWorld w;
    w.records = {harness_record(0x100, 0x100, 0x11)};
    w.snapshot.power = power;
    WorkingSlot copy{active_object(0x100, 0x100, 0x11)};
    copy.slot.set_link(0xAB08);
    copy.slot.hit = 0x20;
    copy.slot.flags = 0x80;
    w.process_hit(copy, test::harness_tables({kInert}));
    const std::uint8_t anim = power ? 0x12 : 0x11;
    EXPECT_EQ(copy.slot.anim, anim);
    EXPECT_EQ(copy.slot.flags, anim + 0x70);
    EXPECT_EQ(copy.slot.phase, 1);
    EXPECT_EQ(copy.slot.y(), 0x110);
    EXPECT_EQ(copy.slot.record_flags, 0x10);
    EXPECT_EQ(w.records[0].anim_index, anim);
    if (power) {
      EXPECT_EQ(copy.slot.sprite, 0x1A);
    }
  }
}

TEST(ObjectContact, DebugHitBoxes) {
  ObjectWorld w;
  w.snapshot.player_x = 0x100;
  w.snapshot.player_y = 0x100;
  ObjectSlot s = touching(0x41, 0x60);
  s.screen_x = 0x50;
  w.slots[0] = s;
  EXPECT_FALSE(w.slot_outside_window(0));
  // Origin (0, 0): X = low byte of (0x50 + 0 - 0x100 + 31) + 0x100 - 31.
  const auto box = w.slot_hitbox(0, 0, 0);
  ASSERT_TRUE(box.has_value());
  // 0x50 - 0x100 + 31 = -145, whose low byte is 111. 111 + 0x100 - 31 = 0x150, so the box spans
  // 0x148 to 0x157.
  const int x = ((0x50 - 0x100 + 31) & 0xFF) + 0x100 - 31;
  // 0x60 - 0x100 + 29 = -131, whose low byte is 125. 125 + 0x100 - 29 = 0x160.
  const int y = ((0x60 + 0 - 0x100 + 29) & 0xFF) + 0x100 - 29;  // (top + bottom) / 2 = 0
  EXPECT_EQ(*box, (std::array<std::int32_t, 4>{x - 8, y - 8, x + 7, y + 7}));

  w.view.view_margin_x = 40;
  w.slots[0].set_x(0x100 + 96);
  EXPECT_TRUE(w.slot_outside_window(0));
  const auto far = w.slot_hitbox(0, 0x10, 0x20);
  ASSERT_TRUE(far.has_value());
  // Outside the window the box is built from world x and the origin: 0x160 - 0x10 + 88, less 8.
  EXPECT_EQ((*far)[0], 0x100 + 96 - 0x10 + 88 - 8);
  EXPECT_EQ((*far)[1], 0x100 - 0x20 + 88 - 8);

  w.slots[0].state = kSlotParked;
  // A parked slot gives no box, and neither does an active slot with flags 0.
  EXPECT_FALSE(w.slot_hitbox(0, 0, 0).has_value());
  w.slots[1] = touching(0, 0x60);
  EXPECT_FALSE(w.slot_hitbox(1, 0, 0).has_value());
}

}  // namespace
}  // namespace orv2::objects
