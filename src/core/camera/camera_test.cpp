#include "core/camera/camera.hpp"

#include <gtest/gtest.h>

#include "core/player/player_sim.hpp"

namespace orv2::camera {
namespace {

// A camera over a layout of `width` x `height` screens without edges.
Camera camera_over(std::uint16_t width, std::uint16_t height, std::uint16_t x, std::uint16_t y) {
  Camera c = Camera::make(x, y);
  c.dims = {width, height, 0x0FFF, 1};
  c.edge_table.assign(std::size_t{width} * height, 0);
  return c;
}

TEST(Camera, MakeStartsWithoutEdgesOnTheFileLayout) {
  const Camera c = Camera::make(0x150, 0x48);
  EXPECT_EQ(c.edge_table, std::vector<std::uint8_t>(48, 0));
  EXPECT_TRUE(c.scene_table.empty());
  EXPECT_EQ(c.dims, (level_docs::LayoutGeometry{16, 3, 0x0FFF, 1}));
  EXPECT_EQ(c.player_screen_word, 64u);
  EXPECT_EQ(c.player_screen_byte, 64);
  EXPECT_EQ(c.prev_player_y, 0x48);
  EXPECT_EQ(c.scy, 0x00);  // 0x48 - 72
  EXPECT_EQ(c.scx, 0x00);  // 0x50 - 80
}

TEST(Camera, RightEdgeWaitsForThePlayerThenScrolls160PixelsIn40Frames) {
  Camera c = camera_over(4, 1, 0x1B0, 0x48);
  c.edge_table[1] = kEdgeRight;
  c.scene_table = {0, 0x37, 0, 0};
  c.may_scroll_right = 1;
  player::PlayerSim p;
  p.x = 0x1F0;
  p.y = 0x48;
  p.x_delta = 2;  // walking right does not push past the edge

  c.player_screen_byte = 0x9F;
  c.step(p);
  EXPECT_EQ(c.transition, kTransitionNone);
  EXPECT_EQ(c.x, 0x1B0);

  // The player's view clamp stops it at 0xA0: that is where the edge opens.
  c.player_screen_byte = 0xA0;
  c.step(p);
  ASSERT_EQ(c.transition, kTransitionRight);
  EXPECT_EQ(c.x, 0x1B0);
  EXPECT_EQ(c.scene_marker, 0xFF);
  EXPECT_EQ(c.pending_scene, 0x37);  // the scene of the player's screen (column 1)

  for (int frame = 1; frame <= 40; ++frame) {
    c.step(p);
    EXPECT_EQ(c.transition, frame < 40 ? kTransitionRight : kTransitionNone) << frame;
    EXPECT_EQ(c.moved, kTransitionRight) << frame;
  }
  EXPECT_EQ(c.x, 0x250);
  EXPECT_EQ(p.x, 0x1F0 + 40);
  EXPECT_EQ(c.transition_end_counter, 5);
  EXPECT_EQ(c.scx, 0x00);
}

// Below 15 the player is past the view's left limit (carried there, the clamp holds a walker at
// 0x10), in the screen left of the edge: the transition moves it to that screen's last pixel
// column + 1 and carries it along, so it ends inside the view. At the limit itself the edge
// stays shut, as a wall.
TEST(Camera, LeftEdgeOpensOnlyForAPlayerCarriedPastTheViewsLimit) {
  struct Case {
    std::uint8_t screen_byte;
    std::uint16_t player_x;
    bool opens;
  };
  const Case cases[] = {{0x10, 0x100, false}, {0x0F, 0x0FF, false}, {0x0E, 0x0FE, true}, {0x0C, 0x0FC, true}};
  for (const Case& k : cases) {
    Camera c = camera_over(4, 1, 0x150, 0x48);
    c.edge_table[1] = kEdgeLeft;
    c.may_scroll_left = 1;
    player::PlayerSim p;
    p.x = k.player_x;
    p.y = 0x48;
    p.x_delta = static_cast<std::uint8_t>(-1);
    c.player_screen_byte = k.screen_byte;
    c.step(p);
    EXPECT_EQ(c.x, 0x150) << int{k.screen_byte};
    ASSERT_EQ(c.transition, k.opens ? kTransitionLeft : kTransitionNone) << int{k.screen_byte};
    if (!k.opens) {
      EXPECT_EQ(p.x, k.player_x) << int{k.screen_byte};
      continue;
    }
    EXPECT_EQ(p.x, 0x100) << int{k.screen_byte};
    for (int frame = 0; frame < 40; ++frame) c.step(p);
    EXPECT_EQ(c.transition, kTransitionNone) << int{k.screen_byte};
    EXPECT_EQ(c.x, 0xB0) << int{k.screen_byte};
    EXPECT_EQ(p.x, 0x100 - 40) << int{k.screen_byte};
    const int view_position = p.x - c.x + 0x60;
    EXPECT_GE(view_position, 0x10) << int{k.screen_byte};
    EXPECT_LE(view_position, 0xA0) << int{k.screen_byte};
  }
}

TEST(Camera, DownTransitionAddsAPixelToThePlayerOnOddSubFrames) {
  Camera c = camera_over(1, 2, 0x50, 0xC0);
  c.transition = kTransitionDown;
  player::PlayerSim p;
  p.y = 0x100;
  int expected = 0x100;
  for (int frame = 0; frame < 34; ++frame) {
    p.sub_frame = static_cast<std::uint8_t>(frame & 7);
    expected += 1 + (frame & 1);
    c.step(p);
    EXPECT_EQ(p.y, expected) << "sub-frame " << (frame & 7);
  }
  EXPECT_EQ(c.transition, kTransitionNone);
  EXPECT_EQ(c.y, 0x148);  // 136 pixels
  EXPECT_EQ(p.y, 0x100 + 34 + 17);
}

TEST(Camera, TransitionsEndAfterTheirFixedDistance) {
  struct Case {
    const char* name;
    std::uint8_t transition;
    std::uint16_t x, y;
    int frames;
    std::uint16_t end_x, end_y;
  };
  const Case cases[] = {
      {"right", kTransitionRight, 0x1B0, 0x148, 40, 0x250, 0x148},
      {"left", kTransitionLeft, 0x250, 0x148, 40, 0x1B0, 0x148},
      {"up", kTransitionUp, 0x150, 0x148, 36, 0x150, 0x0B8},
      {"down", kTransitionDown, 0x150, 0x0C0, 34, 0x150, 0x148},
  };
  for (const Case& k : cases) {
    Camera c = camera_over(4, 3, k.x, k.y);
    c.transition = k.transition;
    player::PlayerSim p;
    for (int i = 0; i < k.frames - 1; ++i) c.step(p);
    EXPECT_EQ(c.transition, k.transition) << k.name;
    c.step(p);
    EXPECT_EQ(c.transition, kTransitionNone) << k.name;
    EXPECT_EQ(c.x, k.end_x) << k.name;
    EXPECT_EQ(c.y, k.end_y) << k.name;
  }
}

TEST(Camera, HoldOfSixteenOrMoreMovesUntilATransitionEndsThenHolds) {
  Camera c = camera_over(4, 1, 0x1B0, 0x48);
  c.hold = 20;
  c.room = 2;  // a boss room waits behind this transition
  c.transition = kTransitionRight;
  player::PlayerSim p;
  for (int i = 0; i < 40; ++i) c.step(p);
  EXPECT_EQ(c.x, 0x250);
  EXPECT_EQ(c.hold, 4);
  EXPECT_EQ(c.room_request, 1);

  c.may_scroll_right = 1;
  p.x_delta = 3;
  c.step(p);
  EXPECT_EQ(c.x, 0x250);
}

TEST(Camera, RoomModeStandsStillButTakesConveyorPushes) {
  Camera c = camera_over(4, 1, 0x150, 0x48);
  c.room = 16;
  player::PlayerSim p;
  p.camera_push_right = 2;
  p.x_delta = 3;
  c.may_scroll_right = 1;
  c.step(p);
  EXPECT_EQ(c.x, 0x150);
  EXPECT_EQ(c.push_right, 2);
  EXPECT_EQ(p.camera_push_right, 0);
}

TEST(Camera, FollowingRightKeepsThePlayerNearItsFollowPoint) {
  struct Case {
    std::uint16_t player_x;  // s = player x - (x + 2) + 0x60
    std::uint16_t camera_x;
  };
  // Camera at 0x150 scrolls by 2 to 0x152; s below 0x3F slows it, 0x3F keeps, 0x40 speeds it.
  const Case cases[] = {
      {0x150 + 2 - 0x60 + 0x3E, 0x151}, {0x150 + 2 - 0x60 + 0x3F, 0x152}, {0x150 + 2 - 0x60 + 0x40, 0x153}};
  for (const Case& k : cases) {
    Camera c = camera_over(4, 1, 0x150, 0x48);
    c.may_scroll_right = 1;
    player::PlayerSim p;
    p.x = k.player_x;
    p.y = 0x48;
    p.x_delta = 2;
    c.step(p);
    EXPECT_EQ(c.x, k.camera_x) << k.player_x;
    EXPECT_EQ(c.moved & kMovedRight, kMovedRight);
    EXPECT_EQ(c.may_scroll_left, 0);
  }
}

TEST(Camera, AutoScrollMovesOnEvenSubFrames) {
  Camera c = camera_over(4, 1, 0x150, 0x48);
  c.auto_scroll = 1;
  player::PlayerSim p;
  p.y = 0x48;
  for (int frame = 0; frame < 8; ++frame) {
    p.sub_frame = static_cast<std::uint8_t>(frame);
    c.step(p);
  }
  EXPECT_EQ(c.x, 0x154);
}

TEST(Camera, NudgeLooksUpAndDownWithB) {
  player::PlayerSim p;
  p.on_ground = 1;
  joypad::FrameInput up;
  up.set_held(joypad::FrameInput::kB, true);
  up.set_held(joypad::FrameInput::kUp, true);
  joypad::FrameInput down;
  down.set_held(joypad::FrameInput::kB, true);
  down.set_held(joypad::FrameInput::kDown, true);
  joypad::FrameInput up_and_right = up;
  up_and_right.set_held(joypad::FrameInput::kRight, true);

  Camera c = camera_over(1, 2, 0x50, 0x180);
  c.prev_player_y = 0x60;
  c.nudge_vertical(p, up);
  EXPECT_EQ(c.y, 0x17F);
  c.nudge_vertical(p, up_and_right);  // another button held: no nudge
  EXPECT_EQ(c.y, 0x17F);
  c.nudge_vertical(p, down);
  EXPECT_EQ(c.y, 0x180);

  // At the top edge the camera stays but still reports the look.
  Camera top = camera_over(1, 2, 0x50, 0x148);
  top.edge_table[1] = kEdgeTop;
  top.prev_player_y = 0x00;
  top.nudge_vertical(p, up);
  EXPECT_EQ(top.y, 0x148);
  EXPECT_EQ(top.moved & kMovedUp, kMovedUp);

  // In the air there is no nudge.
  player::PlayerSim jumping;
  c.nudge_vertical(jumping, up);
  EXPECT_EQ(c.y, 0x180);
}

TEST(Camera, ScreenBoundsStopAtMarkedEdges) {
  // 4 x 2 screens; row 0: column 1 left edge, column 2 right edge; row 1: column 0 top edge,
  // row 0 column 0 bottom edge.
  Camera c = camera_over(4, 2, 0, 0);
  c.edge_table = {kEdgeBottom, kEdgeLeft, kEdgeRight, 0, kEdgeTop, 0, 0, 0};
  struct Case {
    const char* name;
    std::uint16_t x, y;
    ScreenRect rect;
  };
  const Case cases[] = {
      {"column 0 row 0", 0x050, 0x048, {0, 0, 768, 264}},
      {"column 2 row 0", 0x250, 0x048, {256, 0, 768, 512}},
      {"column 3 row 0", 0x350, 0x048, {256, 0, 1024, 512}},
      {"column 0 row 1", 0x050, 0x148, {0, 256, 1024, 512}},
      {"column 1 row 1", 0x150, 0x148, {0, 0, 1024, 512}},
  };
  for (const Case& k : cases) EXPECT_EQ(c.screen_bounds(k.x, k.y), k.rect) << k.name;
}

TEST(Camera, ZeroWidthOrHeightGivesAnEmptyRectangle) {
  for (const auto& [w, h] : {std::pair{0, 3}, std::pair{16, 0}, std::pair{0, 0}}) {
    Camera c = Camera::make(0x50, 0x48);
    c.dims = {static_cast<std::uint16_t>(w), static_cast<std::uint16_t>(h), 0x0FFF, 1};
    EXPECT_EQ(c.screen_bounds(0x50, 0x48), ScreenRect{}) << w << "x" << h;
    const CameraBounds b = c.bounds();
    EXPECT_EQ(b.current, ScreenRect{}) << w << "x" << h;
    EXPECT_EQ(b.level_width, w * 256);
    c.transition = kTransitionRight;
    EXPECT_EQ(c.bounds().current, ScreenRect{}) << w << "x" << h;
  }
}

TEST(Camera, BoundsInterpolateBetweenTheEndsOfATransition) {
  Camera c = camera_over(4, 1, 0, 0x48);
  c.edge_table = {0, kEdgeRight, kEdgeRight, 0};
  c.transition = kTransitionRight;
  c.x = 0x200;  // 80 of 160 pixels scrolled from 0x1B0
  const CameraBounds b = c.bounds();
  EXPECT_EQ(b.kind, 1u);
  EXPECT_EQ(b.from, (ScreenRect{0, 0, 512, 256}));
  EXPECT_EQ(b.to, (ScreenRect{0, 0, 768, 256}));
  EXPECT_EQ(b.direction_x, 1);
  EXPECT_EQ(b.direction_y, 0);
  EXPECT_EQ(b.progress, 80);
  EXPECT_EQ(b.steps, 160);
  EXPECT_EQ(b.current, (ScreenRect{0, 0, 640, 256}));
  EXPECT_EQ(b.level_width, 1024);
  EXPECT_EQ(b.level_height, 256);

  c.transition = kTransitionNone;
  const CameraBounds still = c.bounds();
  EXPECT_EQ(still.kind, 0u);
  EXPECT_EQ(still.current, (ScreenRect{0, 0, 768, 256}));
}

// Late in a transition between a screen whose right edge ends it and one that runs to the end of
// the layout: on a layout of tens of thousands of screens that rectangle is millions of pixels
// wide, and its difference from the other times the progress passes 32 bits.
TEST(Camera, TransitionBoundsOnLayoutsOfAnyWidth) {
  struct Case {
    const char* name;
    std::uint16_t width;
    std::uint8_t transition;
    std::uint16_t x;  // 156 of 160 pixels scrolled
    std::int32_t from_max_x, to_max_x, current_max_x;
  };
  const Case cases[] = {
      {"4 screens, right", 4, kTransitionRight, 0x24C, 512, 1024, 1011},
      {"60000 screens, right", 60000, kTransitionRight, 0x24C, 512, 15'360'000, 14'976'012},
      {"65535 screens, right", 65535, kTransitionRight, 0x24C, 512, 16'776'960, 16'357'548},
      {"65535 screens, left", 65535, kTransitionLeft, 0x1B4, 16'776'960, 512, 419'924},
  };
  for (const Case& k : cases) {
    Camera c = camera_over(k.width, 1, 0, 0x48);
    c.edge_table[1] = kEdgeRight;
    c.transition = k.transition;
    c.x = k.x;
    const CameraBounds b = c.bounds();
    EXPECT_EQ(b.progress, 156) << k.name;
    EXPECT_EQ(b.from, (ScreenRect{0, 0, k.from_max_x, 256})) << k.name;
    EXPECT_EQ(b.to, (ScreenRect{0, 0, k.to_max_x, 256})) << k.name;
    EXPECT_EQ(b.current, (ScreenRect{0, 0, k.current_max_x, 256})) << k.name;
    EXPECT_EQ(b.level_width, std::int32_t{k.width} * 256) << k.name;
  }
}

TEST(Camera, UpwardTransitionBoundsCountFromTheStartRow) {
  Camera c = camera_over(1, 2, 0x50, 0);
  c.edge_table = {kEdgeBottom, kEdgeTop};
  c.transition = kTransitionUp;
  c.y = 0x100;  // 72 of 144 pixels up from 0x148
  const CameraBounds b = c.bounds();
  EXPECT_EQ(b.progress, 72);
  EXPECT_EQ(b.steps, 144);
  EXPECT_EQ(b.direction_y, -1);
  EXPECT_EQ(b.from, (ScreenRect{0, 256, 256, 512}));
  EXPECT_EQ(b.to, (ScreenRect{0, 0, 256, 264}));
  EXPECT_EQ(b.current, (ScreenRect{0, 128, 256, 388}));
}

}  // namespace
}  // namespace orv2::camera
