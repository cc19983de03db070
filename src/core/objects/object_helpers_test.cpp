/*
 * Runs each object helper, and the ObjectWorld methods built on them, against a small world: an
 * ObjectHarness or a bare ObjectWorld, with slot copies made by active_object. Each test calls one
 * helper and checks what it leaves in the slot copy, in world.counts and in the records. The probe
 * tests sweep tables of cases over one fixed position and set a single cell, so each probe point
 * can be told apart. The knocked-motion tests call the motion run by run until it lands; one
 * instead lets the harness's frame loop drive it.
 */
#include "core/objects/object_helpers.hpp"

#include <gtest/gtest.h>

#include "core/objects/object_world.hpp"
#include "tests/support/object_harness.hpp"

namespace orv2::objects {
namespace {

using test::active_object;
using test::harness_record;
using test::ObjectHarness;

// The one key these tests hand to harness_tables and to the harness's keys list for each animation
// they set up.
constexpr std::uint32_t kInert = 0x58100;

// tile_at takes 8 from x and 16 from y before masking, so (3*16+8, 2*16+16) is cell (3,2), and
// adding 15 to both stays in that cell. A 2x1 layout is 32 columns by 16 rows, so column 32 and
// row 16 fall outside and read 0.
TEST(ObjectHelpers, TileAtTakesSpriteSpaceAndMasksTheCoordinates) {
  ObjectHarness h;
  h.layout(2, 1).cell(3, 2, 0x10).cell(31, 15, 0x11);
  const level_docs::LayoutView v = h.view();
  EXPECT_EQ(tile_at(0x0FFF, v, 3 * 16 + 8, 2 * 16 + 16), 0x10);
  EXPECT_EQ(tile_at(0x0FFF, v, 3 * 16 + 8 + 15, 2 * 16 + 16 + 15), 0x10);
  EXPECT_EQ(tile_at(0x0FFF, v, 31 * 16 + 8, 15 * 16 + 16), 0x11);
  EXPECT_EQ(tile_at(0x0FFF, v, 32 * 16 + 8, 16), 0);                      // right of the layout
  EXPECT_EQ(tile_at(0x0FFF, v, 8, 16 * 16 + 16), 0);                      // below it
  // The 0x1000 bit lies outside mask 0x0FFF, so this x reads the same cell (3,2) as the first
  // check.
  EXPECT_EQ(tile_at(0x0FFF, v, 0x1000 + 3 * 16 + 8, 2 * 16 + 16), 0x10);  // masked
}

// For each probe, solid 0 leaves both points open. Solid 1 puts metatile 0x37, one below
// kFirstOpenMetatile, at the first point. Solid 2 puts 0x00 at the second point only. The probe
// must stop at a blocked first point.
TEST(ObjectHelpers, WallProbesTestTheSecondPointOnlyWhenTheFirstIsOpen) {
  struct Case {
    const char* name;
    void (*probe)(ObjectWorld&, WorkingSlot&, const level_docs::LayoutView&);
    int dx, first, second;  // the probe's geometry
    bool right;
  };
  const Case cases[] = {
      {"left 7/11", probe_left_7_11, -7, 11, 5, false},
      {"right 7/11", probe_right_7_11, 7, 11, 5, true},
      {"left 7/8", probe_left_7_8, -7, 8, 5, false},
      {"right 7/8", probe_right_7_8, 7, 8, 5, true},
      {"left 11/19", probe_left_11_19, -11, 19, 4, false},
      {"right 11/19", probe_right_11_19, 11, 19, 4, true},
      {"left 19/11", probe_left_19_11, -19, 11, 5, false},
      {"right 19/11", probe_right_19_11, 19, 11, 5, true},
  };
  // With these values the probe columns are 16 for dx ±7, 15 for -11 and -19, and 17 for +11 and
  // +19. The rows are 7 for y-11 and y-19, and 8 for y-8, y-5 and y-4.
  const std::uint16_t x = 0x108, y = 0x88;
  for (const Case& c : cases) {
    // Both points of a probe share this column, since they differ only in y.
    const std::size_t column = static_cast<std::size_t>(x + c.dx) / 16;
    const std::uint8_t blocked = c.right ? 0x11 : 0x22, open = c.right ? 0x10 : 0x20;
    for (int solid = 0; solid < 3; ++solid) {  // 0 none, 1 the first point, 2 the second
      ObjectHarness h;
      h.layout(2, 1);
      // Both points may share a cell; fill the first's row, or only the second's.
      if (solid == 1) h.cell(column, static_cast<std::size_t>(y - c.first) / 16, 0x37);
      // For the 7/8 probes, y-8 = 0x80 and y-5 = 0x83 both lie in row 8. Filling the second's cell
      // would also block the first, so that case is skipped instead of tested.
      if (solid == 2 && (y - c.first) / 16 != (y - c.second) / 16) {
        h.cell(column, static_cast<std::size_t>(y - c.second) / 16, 0x00);
      } else if (solid == 2) {
        continue;
      }
      WorkingSlot copy{active_object(x, y, 0)};
      c.probe(h.world, copy, h.view());
      // Every blocked value has a low bit of its side set and every open value has none, which is
      // what probe_blocked reads.
      EXPECT_EQ(h.world.counts.probe_flags, solid ? blocked : open) << c.name << " solid " << solid;
      EXPECT_EQ(probe_blocked(h.world), solid != 0) << c.name;
      EXPECT_EQ(copy.probe_x, x + c.dx) << c.name;
      // A blocked first point leaves probe_y there, showing the second point was never read;
      // otherwise probe_y ends at the second point.
      EXPECT_EQ(copy.probe_y, y - (solid == 1 ? c.first : c.second)) << c.name << " solid " << solid;
    }
  }
}

// Metatiles below 0x48 count as ground (0x47 and 0x00), and 0x48 does not. Over metatile 0x10, y
// 0x84 (bit 2) and 0x88 (bit 3) find no ground, while 0x83 does.
TEST(ObjectHelpers, GroundProbe) {
  struct Case {
    std::uint16_t y;
    std::uint8_t cell;
    bool ground;
  };
  // y 0x130 is row 19, past the 16 rows; its bits 2..3 are clear, and it reads as ground even
  // though the clamped cell written at row 15 holds 0x58.
  for (const Case c : {Case{0x80, 0x47, true}, Case{0x80, 0x48, false}, Case{0x80, 0x00, true},
                       Case{0x84, 0x10, false}, Case{0x88, 0x10, false}, Case{0x83, 0x10, true},
                       Case{0x130, 0x58, true}}) {  // below a one-screen layout: ground
    ObjectHarness h;
    // The row is clamped to 15 so that the 0x130 case writes inside the layout.
    h.layout(2, 1).cell(0x40 / 16, std::min<std::size_t>(c.y / 16, 15), c.cell);
    WorkingSlot copy{active_object(0x40, c.y, 0)};
    EXPECT_EQ(ground_probe(h.world, copy, h.view(), 0x40, c.y), c.ground) << c.y << " " << int(c.cell);
    EXPECT_EQ(h.world.counts.probe_flags, c.ground ? 0x88 : 0x80);
    EXPECT_EQ(copy.probe_y, c.y);
  }
}

// The cases show what despawn does to record 1. Undefeated, its mode_flag takes the slot's
// record_flags and its spawned entry drops to 0. Defeated, the record keeps mode_flag 2 and
// spawned 1, and defeat_count grows only for an active slot.
TEST(ObjectHelpers, DespawnGivesTheRecordBackUnlessDefeated) {
  struct Case {
    const char* name;
    std::uint8_t state, defeat_mode, record_flags;
    std::uint8_t record_byte, spawned, defeats;
  };
  const Case cases[] = {
      {"active", kSlotActive, 0, 0, 0, 0, 0},
      {"active, flags 0x10", kSlotActive, 0, 0x10, 0x10, 0, 0},
      {"active, defeated", kSlotActive, 1, 0, 2, 1, 1},
      {"parked, defeated: no reward", kSlotParked, 1, 0, 2, 1, 0},
  };
  for (const Case& c : cases) {
    ObjectWorld w;
    w.records = {harness_record(0x100, 0x100, 0), harness_record(0x200, 0x100, 0)};
    // Record 1 starts with mode_flag 2 and spawned 1, so a defeated despawn shows up as these
    // values staying put.
    w.records[1].mode_flag = 2;
    w.spawned = {0, 1};
    w.counts.defeat_mode = c.defeat_mode;
    w.counts.parked_count = w.counts.active_count = 1;
    WorkingSlot copy{active_object(0x200, 0x100, 0)};
    copy.slot.state = c.state;
    // 0xAB0E is six bytes past 0xAB08, which the respawn test below shows to be record 0's link,
    // so this links record 1.
    copy.slot.set_link(0xAB06 + 6 + 2);
    copy.slot.record_flags = c.record_flags;
    w.despawn(copy, test::harness_tables({kInert}));
    EXPECT_EQ(w.records[1].mode_flag, c.record_byte) << c.name;
    EXPECT_EQ(w.spawned[1], c.spawned) << c.name;
    EXPECT_EQ(w.defeat_count, c.defeats) << c.name;
    EXPECT_EQ(copy.slot.state, kSlotEmpty) << c.name;
    // In every case despawn resets the extents to 0xF8, 7, 0xF8, 7, sets slot_changed to 2, clears
    // defeat_mode, and drops the count for the slot's state from 1 to 0.
    EXPECT_EQ(copy.slot.extents, (std::array<std::uint8_t, 4>{0xF8, 7, 0xF8, 7})) << c.name;
    EXPECT_EQ(w.counts.slot_changed, 2) << c.name;
    EXPECT_EQ(w.counts.defeat_mode, 0) << c.name;
    EXPECT_EQ(c.state == kSlotParked ? w.counts.parked_count : w.counts.active_count, 0) << c.name;
  }
}

// The target at 0x180 lies right of x 0x100, so the first run picks leftward (phase 2, flip_b 0).
// Later runs rise, fall and stop at y 0x100 or below, past the one-screen layout, on a row whose y
// has bits 2..3 clear.
TEST(ObjectHelpers, KnockedMotionHopsAwayAndLandsBelowTheLayoutOnARowBoundary) {
  ObjectHarness h;
  h.layout(2, 1);
  WorkingSlot copy{active_object(0x100, 0xF0, 0)};
  copy.slot.behaviour_24[3] = 1;  // knocked
  const KnockedResult first = knocked_motion(copy, 0x180, h.world, h.view());
  EXPECT_EQ(first.kind, KnockedResult::kStarted);
  EXPECT_EQ(copy.slot.phase, 2);  // away from a target on the right: leftward
  EXPECT_EQ(copy.slot.flip_b, 0);
  int runs = 0;
  std::uint16_t top = copy.slot.y();
  KnockedResult r;
  do {
    r = knocked_motion(copy, 0x180, h.world, h.view());
    top = std::min(top, copy.slot.y());
    ++runs;
  } while (r.kind == KnockedResult::kMoving && runs < 200);
  EXPECT_EQ(r.kind, KnockedResult::kLanded);
  // The first 15 rise steps are 3+3+2+3+2+1+2+2+1+2+1+1+1+0+0 = 24.
  EXPECT_EQ(top, 0xF0 - 24);  // the rise table's first 15 steps
  EXPECT_GE(copy.slot.y(), 0x100);
  EXPECT_EQ(copy.slot.y() & 0x0C, 0);
  // x drops one pixel on each run after the starting run, which does not move it.
  EXPECT_EQ(copy.slot.x(), 0x100 - runs);
}

// Knocked byte 2 marks a pickup. Its landing returns kLandedRestore with the flags 0x85 it held
// when knocked.
TEST(ObjectHelpers, KnockedPickupLandsWithItsFlags) {
  ObjectHarness h;
  h.layout(2, 1);
  WorkingSlot copy{active_object(0x100, 0x7F, 0)};
  copy.slot.behaviour_24[3] = 2;
  copy.slot.phase = 3;
  copy.slot.flags = 0x85;
  // Fall step 5 of kFallSteps is 2, so y goes from 0x7F to 0x81.
  copy.slot.behaviour_16 = 5;  // falls 2 pixels: y 0x81, a row boundary in open air (0x58)
  // Metatile 0x20 is below kFirstNoGroundMetatile, so cell (16, 8) is ground.
  h.cell(0x101 / 16, 0x81 / 16, 0x20);
  const KnockedResult r = knocked_motion(copy, 0, h.world, h.view());
  EXPECT_EQ(r.kind, KnockedResult::kLandedRestore);
  EXPECT_EQ(r.flags, 0x85);
}

TEST(ObjectHelpers, KnockedObjectLandsThroughTheWorld) {
  // A record's object knocked from below hops, falls back onto the ground row and starts over
  // with its animation's sprite and cleared behaviour bytes.
  ObjectHarness h;
  // Rows 0x110/16 = 17 through 31 are filled with ground metatile 0x20 across all 32 columns. The
  // player at x 0x180 is right of the object, so the hop goes left.
  h.keys({kInert, kInert}).layout(2, 2).player_at(0x180, 0x100);
  for (std::size_t row = 0x110 / 16; row < 32; ++row) {
    for (std::size_t column = 0; column < 32; ++column) h.cell(column, row, 0x20);
  }
  ObjectSlot o = active_object(0x100, 0x110, 1);
  o.set_link(0xAB08);
  o.flags = 0x41;
  o.hit = 0x20;
  o.sprite = 9;
  h.records({harness_record(0x100, 0x110, 1)}).slot(0, o);
  // spawned[0] = 1 matches the slot linked to record 0, as while that record's object is out.
  h.world.spawned[0] = 1;
  h.world.scan.prev_camera_x = 0x100;
  const auto trace = h.run(120, 0);
  // harness_record gave anim 1, so the restart's sprite is 1, not the 9 set above.
  EXPECT_EQ(trace.front().sprite, 1);  // restarted: sprite of anim 1
  EXPECT_EQ(h.world.slots[0].knocked(), 0);
  EXPECT_EQ(h.world.slots[0].y() & 0x0C, 0);
  EXPECT_LT(h.world.slots[0].x(), 0x100);
  EXPECT_EQ(h.world.slots[0].flags, 0);
}

// Covers four outcomes of respawn_from_link: a record link read into a parked slot, the end mark
// past the last record, a link into slot memory, and the three failure statuses.
TEST(ObjectHelpers, RespawnFromLinkReadsTheOrigin) {
  const level_docs::ObjectTables tables = test::harness_tables({kInert, kInert, kInert, kInert});
  {
    ObjectWorld w;
    w.records = {harness_record(0x100, 0x80, 0), harness_record(0x150, 0x90, 3, 2)};
    w.pending.spawn_facing = 0x20;
    WorkingSlot copy{active_object(0x400, 0x20, 3)};
    copy.slot.set_link(0xAB06 + 6 + 2);
    copy.slot.flip_b = 0x20;
    copy.slot.phase = 2;
    EXPECT_TRUE(w.respawn_from_link(copy, tables).done());
    EXPECT_EQ(copy.slot.x(), 0x150);
    EXPECT_EQ(copy.slot.y(), 0x90);
    EXPECT_EQ(copy.slot.record_flags, 2);
    EXPECT_EQ(copy.slot.state, kSlotParked);
    EXPECT_EQ(copy.slot.sprite, 3);
    EXPECT_EQ(copy.slot.flip_b, 0x20);  // byte 13 is not among the cleared bytes
    EXPECT_EQ(copy.slot.phase, 0);
    EXPECT_EQ(w.pending.spawn_facing, 0);
    EXPECT_EQ(w.counts.slot_changed, 1);
  }
  {
    // A link to the record after the last reads the stream's end mark.
    ObjectWorld w;
    w.records = {harness_record(0x100, 0x80, 0)};
    WorkingSlot copy{active_object(0x400, 0x20, 0)};
    copy.slot.set_link(0xAB06 + 6 + 2);
    EXPECT_TRUE(w.respawn_from_link(copy, tables).done());
    EXPECT_EQ(copy.slot.x(), 0xFFFF);
    EXPECT_EQ(copy.slot.record_flags, 0);
    EXPECT_EQ(copy.slot.y(), 0);
  }
  {
    // A parent slot's link reads slot bytes and keeps the behaviour bytes.
    ObjectWorld w;
    w.slots[2].set_x(0x1234);
    w.slots[2].record_flags = 0x56;
    w.slots[1].behaviour_24[6] = 0xAA;
    w.slots[1].behaviour_24[7] = 0xBB;
    WorkingSlot copy{active_object(0x400, 0x20, 0)};
    copy.slot.set_link(0xAD40);
    copy.slot.flip_b = 0x20;
    copy.slot.phase = 5;
    EXPECT_TRUE(w.respawn_from_link(copy, tables).done());
    // A slot-memory link reads neighbouring slot bytes. x comes from slots[1]'s behaviour bytes 6
    // and 7. record_flags 0x12 and y 0x3456 come from slots[2]'s x 0x1234 and record_flags 0x56.
    EXPECT_EQ(copy.slot.x(), 0xAABB);
    EXPECT_EQ(copy.slot.record_flags, 0x12);
    EXPECT_EQ(copy.slot.y(), 0x3456);
    EXPECT_EQ(copy.slot.phase, 5);
    EXPECT_EQ(w.pending.spawn_facing, 0x20);
  }
  {
    ObjectWorld w;
    WorkingSlot copy{active_object(0x400, 0x20, 0)};
    copy.slot.set_link(0x1234);
    const RespawnResult r = w.respawn_from_link(copy, tables);
    EXPECT_EQ(r.status, RespawnResult::kUnmappedAddress);
    // The reported address is the link less 2.
    EXPECT_EQ(r.address, 0x1232);
  }
  {
    ObjectWorld w;
    w.records.assign(85, harness_record(0, 0, 0));
    WorkingSlot copy{active_object(0x400, 0x20, 0)};
    copy.slot.set_link(0xAB08);
    EXPECT_EQ(w.respawn_from_link(copy, tables).status, RespawnResult::kNotSupported);
    // On kNotSupported the slot copy is left as it was.
    EXPECT_EQ(copy.slot.x(), 0x400);
  }
  {
    ObjectWorld w;
    w.setup.level = 3;
    w.records = {harness_record(0x100, 0x80, 9)};
    WorkingSlot copy{active_object(0x400, 0x20, 9)};
    copy.slot.set_link(0xAB08);
    const RespawnResult r = w.respawn_from_link(copy, tables);
    EXPECT_EQ(r.status, RespawnResult::kAnimOutOfRange);
    EXPECT_EQ(r.level, 3);
    EXPECT_EQ(r.anim, 9);
  }
}

// The slot filled is room_count + 1. Counts 1 and 14 place into slots 2 and 15, and count 15
// places nothing but still clears spawn_anim. Count 16 keeps the request and notes one unported
// key.
TEST(ObjectHelpers, SpawnRoomObjectFillsTheNextRoomSlot) {
  struct Case {
    std::uint8_t room_count;
    bool placed, cleared, noted;
  };
  for (const Case c : {Case{1, true, true, false}, Case{14, true, true, false}, Case{15, false, true, false},
                       Case{16, false, false, true}}) {
    ObjectWorld w;
    w.boss.room_count = c.room_count;
    w.pending.spawn_anim = 4;
    w.pending.spawn_sprite = 9;
    w.pending.spawn_facing = 0x20;
    // Marks x in the target slot, clamped to 15 for counts 15 and 16, to show the placement leaves
    // that byte.
    w.slots[std::min<std::size_t>(c.room_count + 1, 15)].set_x(0x77);
    WorkingSlot copy{active_object(0, 0, 3)};
    copy.slot.screen_y = 0x40;
    copy.slot.screen_x = 0x50;
    w.spawn_room_object(copy);
    const std::string name = "count " + std::to_string(c.room_count);
    if (c.placed) {
      const ObjectSlot& s = w.slots[c.room_count + 1];
      EXPECT_EQ(w.boss.room_count, c.room_count + 1) << name;
      EXPECT_EQ(s.anim, 4) << name;
      EXPECT_EQ(s.sprite, 9) << name;
      EXPECT_EQ(s.flip_b, 0x20) << name;
      EXPECT_EQ(s.state, kSlotActive) << name;
      EXPECT_EQ(s.screen_y, 0x40) << name;
      EXPECT_EQ(s.link(), copy.slot.link()) << name;
      EXPECT_EQ(s.x(), 0x77) << name;  // other bytes stay
    } else {
      EXPECT_EQ(w.boss.room_count, c.room_count) << name;
    }
    EXPECT_EQ(w.pending.spawn_anim, c.cleared ? 0 : 4) << name;
    EXPECT_EQ(w.unported_keys.size(), c.noted ? 1u : 0u) << name;
  }
}

// From counter 0, the steps add kWalkCycle[1], [2], [3], [0], [1]: 10+1 = 11, 11-1 = 10, 10+2 =
// 12, 12-2 = 10, 10+1 = 11.
TEST(ObjectHelpers, WalkCycleVisitsBaseAndItsNeighbours) {
  std::uint8_t counter = 0, sprite = 10;
  std::vector<int> sprites;
  for (int i = 0; i < 5; ++i) {
    walk_cycle_step(counter, sprite);
    sprites.push_back(sprite);
  }
  EXPECT_EQ(sprites, (std::vector<int>{11, 10, 12, 10, 11}));
}

// Records hold 4-byte cells of y offset, x offset, tile and attribute. Placement 0x004050FF gives
// sprite 0xFF, base x 0x50, base y 0x40 and no flip. The last cell's offsets 0x08 and 0xF8 give y
// 0x48 and x 0x50-8 = 0x48.
TEST(ObjectHelpers, BossMetaspriteCells) {
  const std::vector<std::uint8_t> record = {
      0x00, 0x00, 0x10, 0x01,  // at the base
      0x00, 0x58, 0x11, 0x02,  // x 0x50 + 0x58 = 168: emitted with y byte 0
      0x70, 0x00, 0x12, 0x03,  // y 0x40 + 0x70 = 176: skipped
      0x88, 0x08,              // origin marker
      0x08, 0xF8, 0x13, 0x04,  // signed offsets wrap
      0x80, 0x00, 0x00, 0x00,  // end
  };
  std::vector<RoomSpriteCell> plain;
  draw_boss_metasprite(record, 0x004050FF, plain);
  EXPECT_EQ(plain, (std::vector<RoomSpriteCell>{
                       {0x40, 0x50, 0x10, 0x01}, {0, 0xA8, 0x11, 0x02}, {0x48, 0x48, 0x13, 0x04}}));

  std::vector<RoomSpriteCell> flipped;
  // Flip 0x60 mirrors the offsets: the base cell lands 8 pixels up and left, at (0x38, 0x48), and
  // its attribute gains 0x60.
  draw_boss_metasprite(record, 0x60405000u, flipped);  // mirrored both ways
  EXPECT_EQ(flipped, (std::vector<RoomSpriteCell>{
                         {0x38, 0x48, 0x10, 0x61}, {0, 0xF0, 0x11, 0x02}, {0x38, 0x50, 0x13, 0x64}}));
  std::vector<RoomSpriteCell> cut;
  // A record cut short inside its first cell emits nothing.
  draw_boss_metasprite(std::vector<std::uint8_t>{0x00, 0x00, 0x10}, 0x00405000, cut);
  EXPECT_TRUE(cut.empty());
}

}  // namespace
}  // namespace orv2::objects
