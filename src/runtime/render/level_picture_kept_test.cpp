// The level picture drawn from its kept background, frame after frame, against the same frames
// drawn afresh: scrolling by small and large steps, changed cells coming and going, animated
// tiles, palette and token changes, smoothing borders, the status bar both ways, sprites
// behind the background, split regions, scenery in reach of the view, many cells changed at
// once and metatiles outside the table.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/render/level_picture.hpp"
#include "runtime/render/level_picture_parts.hpp"
#include "tests/support/picture_level.hpp"

namespace orv2::render {
namespace {

namespace m = test::picture_metatiles;
namespace s = test::picture_sprites;

// A level of 6 x 2 screens of mixed metatiles, scenery around it and sprites in view.
test::PictureLevel kept_level() {
  test::PictureLevel level = test::picture_level();
  level.resize(6, 2, m::kSky);
  for (std::size_t row = 0; row < 32; ++row) {
    for (std::size_t column = 0; column < 96; ++column) {
      const std::size_t pattern = (column * 7 + row * 3) % 11;
      level.set_cell(column, row, pattern < 6 ? static_cast<std::uint8_t>(pattern) : m::kSky);
    }
  }
  level.set_cell(10, 12, m::kTwentyFour);
  std::vector<scenery::SceneryPaint> paints;
  for (std::int16_t x = -20; x < 116; ++x) {
    paints.push_back({x, -3, m::kCloud});
    paints.push_back({x, 33, m::kHill});
  }
  for (std::int16_t y = 0; y < 32; y += 2) {
    paints.push_back({-2, y, m::kBrick});
  }
  level.scenery = scenery::SceneryCanvas::from_paints(paints, m::kTableSize).value();
  level.with_scenery = true;
  level.with_draw = true;
  level.draw = test::picture_draw_state();
  level.draw.player_visible = 1;
  level.draw.player_frame = s::kPlayerFrame;
  return level;
}

struct Step {
  std::int32_t dx, dy;  // camera move before the frame
};
// Small scrolls both ways, still frames and jumps of more than a window.
constexpr Step kSteps[] = {{0, 0},  {1, 0},  {3, 1},  {-2, 0}, {8, -1}, {16, 2}, {-5, 0}, {0, 0},
                           {7, 7},  {1, -3}, {0, 0},  {2, 0},  {-1, 0}, {300, 0}, {4, 1}, {0, -9},
                           {-3, 0}, {2, 2},  {5, 0},  {0, 0},  {-400, 60}, {1, 0}, {9, 0}, {-8, -4},
                           {0, 0},  {3, 0},  {1, 1},  {0, 0},  {2, 0},  {0, 0},  {-1, 0}, {6, 0},
                           {0, 3},  {1, 0},  {0, 0},  {2, 0},  {4, 0},  {-700, -200}, {3, 0}, {0, 0}};

// Changes the level before frame `i` the way play does.
void change_level(test::PictureLevel& level, std::size_t i) {
  const auto view_cell = [&](int dx, int dy) {
    return static_cast<std::uint32_t>(((level.camera_y >> 4) + dy) * 96 + (level.camera_x >> 4) + dx);
  };
  if (i % 5 == 1) {
    level.overrides.push_back({view_cell(static_cast<int>(i % 7) - 3, static_cast<int>(i % 3) - 1),
                               static_cast<std::uint8_t>(i % 2 == 0 ? m::kTwentyFour : m::kBlock)});
  }
  if (i % 5 == 3 && !level.overrides.empty()) {
    level.overrides.front().metatile = m::kHill;  // a changed cell changed again
  }
  if (i == 11) {
    level.overrides.push_back(level.overrides.back());  // a cell listed twice: the first wins
    level.overrides.back().metatile = m::kCloud;
  }
  if (i == 21) {
    level.overrides.clear();
  }
  if (i % 7 == 2) {  // an animated tile
    for (std::size_t b = 0; b < 16; ++b) {
      level.background_tiles[0x800 + 16 * test::picture_tiles::kBrick + b] ^= static_cast<std::uint8_t>(0x11 * i + b);
    }
  }
  level.palette_override = i >= 12 && i < 15 ? std::optional<std::uint8_t>(0x1B) : std::nullopt;
  level.token_mode = i == 16 || i == 17;
  level.hud_apart = i >= 8 && i < 12;
  level.motion.camera = i % 2 == 1 ? MotionOffset{static_cast<std::int32_t>(i % 5) - 2, 1} : MotionOffset{};
  level.draw.split_mode = i >= 25 && i < 28 ? std::uint8_t{0} : static_cast<std::uint8_t>(level::kSplitNone);
  level.draw.split_column = level.camera_x + 10;
  level.draw.split_offset_x = 24;
  if (i == 30) {
    level.overrides.push_back({40, 99});  // outside the table, far above the view for now
  }
  if (i == 34) {
    level.overrides.push_back({view_cell(0, 0), 98});  // outside the table, in view
  }
  if (i == 36) {
    level.overrides.clear();
  }
  level.draw.player_x = static_cast<std::uint16_t>(level.camera_x + 4);
  level.draw.player_y = static_cast<std::uint16_t>(level.camera_y + 10);
  level.draw.player_behind = static_cast<std::uint8_t>(i % 3 == 0);
  level.draw.object_sprites.clear();
  for (std::uint8_t k = 0; k < 6; ++k) {
    level.draw.object_sprites.push_back({static_cast<std::uint16_t>(level.camera_x - 70 + 30 * k),
                                         static_cast<std::uint16_t>(level.camera_y - 40 + 13 * k), s::kObjectSprite,
                                         static_cast<std::uint8_t>((k % 4) << 5 | (k % 2) << 7), k});
  }
}

TEST(KeptLevelPicture, EveryFrameEqualsTheFrameDrawnAfresh) {
  struct Case {
    ViewGeometry view;
    std::uint64_t scale;
  };
  const Case cases[] = {{{160, 144}, 1}, {{160, 144}, 3}, {{120, 100}, 2}, {{200, 160}, 1},
                        {{200, 160}, 2}, {{672, 288}, 1}, {{320, 144}, 1}};
  for (const Case& c : cases) {
    test::PictureLevel level = kept_level();
    level.motion.scale = c.scale;
    level.camera_x = 100;
    level.camera_y = 120;
    LevelPictureBuffers kept;
    LevelPictureBuffers direct;
    video::ShadeFrame kept_frame;
    video::ShadeFrame direct_frame;
    std::size_t i = 0;
    for (const Step& step : kSteps) {
      level.camera_x = static_cast<std::uint16_t>(std::clamp<std::int32_t>(level.camera_x + step.dx, 0, 1535));
      level.camera_y = static_cast<std::uint16_t>(std::clamp<std::int32_t>(level.camera_y + step.dy, 0, 511));
      change_level(level, i);
      const LevelPictureInput input = level.input(c.view);
      const auto from_kept = render_level_frame_into(input, kept, kept_frame);
      const auto afresh = render_level_frame_directly(input, direct, direct_frame);
      const std::string name = std::to_string(c.view.width) + "x" + std::to_string(c.view.height) + " scale " +
                               std::to_string(c.scale) + " frame " + std::to_string(i);
      ASSERT_EQ(from_kept.has_value(), afresh.has_value()) << name;
      if (!afresh) {
        EXPECT_EQ(from_kept.error(), afresh.error()) << name;
      } else {
        ASSERT_EQ(kept_frame.width, direct_frame.width) << name;
        ASSERT_EQ(kept_frame.height, direct_frame.height) << name;
        ASSERT_EQ(kept_frame.pixels, direct_frame.pixels) << name;
      }
      ++i;
    }
  }
}

// Draws `frames` frames of `level` both ways, `change` setting up frame i, and compares them.
template <class Change>
void expect_kept_equals_afresh(test::PictureLevel& level, ViewGeometry view, std::uint64_t scale, int frames,
                               const std::string& what, Change change) {
  level.motion.scale = scale;
  LevelPictureBuffers kept;
  LevelPictureBuffers direct;
  video::ShadeFrame kept_frame;
  video::ShadeFrame direct_frame;
  for (int i = 0; i < frames; ++i) {
    change(level, i);
    const LevelPictureInput input = level.input(view);
    const auto from_kept = render_level_frame_into(input, kept, kept_frame);
    const auto afresh = render_level_frame_directly(input, direct, direct_frame);
    const std::string name = what + " " + std::to_string(view.width) + "x" + std::to_string(view.height) +
                             " scale " + std::to_string(scale) + " frame " + std::to_string(i);
    ASSERT_EQ(from_kept.has_value(), afresh.has_value()) << name;
    if (!afresh) {
      EXPECT_EQ(from_kept.error(), afresh.error()) << name;
    } else {
      ASSERT_EQ(kept_frame.width, direct_frame.width) << name;
      ASSERT_EQ(kept_frame.height, direct_frame.height) << name;
      ASSERT_EQ(kept_frame.pixels, direct_frame.pixels) << name;
    }
  }
}

// Moves the camera by (dx, dy) inside the picture level's 6 x 2 screens, the player and six
// objects with it.
void scroll(test::PictureLevel& level, std::int32_t dx, std::int32_t dy) {
  level.camera_x = static_cast<std::uint16_t>(std::clamp<std::int32_t>(level.camera_x + dx, 0, 1535));
  level.camera_y = static_cast<std::uint16_t>(std::clamp<std::int32_t>(level.camera_y + dy, 0, 511));
  level.draw.player_x = static_cast<std::uint16_t>(level.camera_x + 4);
  level.draw.player_y = static_cast<std::uint16_t>(level.camera_y + 10);
  level.draw.object_sprites.clear();
  for (std::uint8_t k = 0; k < 6; ++k) {
    level.draw.object_sprites.push_back({static_cast<std::uint16_t>(level.camera_x - 70 + 30 * k),
                                         static_cast<std::uint16_t>(level.camera_y - 40 + 13 * k), s::kObjectSprite,
                                         static_cast<std::uint8_t>((k % 4) << 5 | (k % 2) << 7), k});
  }
}

// The hard frames of play, each as a run of frames in which the camera keeps moving, at the
// console's size, a small view, a wide view and at scale 3.
struct RunCase {
  ViewGeometry view;
  std::uint64_t scale;
};
constexpr RunCase kRunCases[] = {{{160, 144}, 1}, {{672, 288}, 1}, {{120, 100}, 1}, {{160, 144}, 3}, {{672, 288}, 2}};

TEST(KeptLevelPicture, ScrollingRunsEqualTheFramesDrawnAfresh) {
  for (const RunCase& c : kRunCases) {
    test::PictureLevel level = kept_level();
    level.camera_x = 200;
    level.camera_y = 150;
    // Right a pixel or three a frame with a changed cell now and then, then down and back up
    // with the smoothing border on alternate frames and the status bar drawn apart for a while.
    expect_kept_equals_afresh(level, c.view, c.scale, 90, "scrolling", [](test::PictureLevel& l, int i) {
      scroll(l, i < 60 ? 1 + i % 3 : -2, i >= 30 && i < 45 ? 2 : (i >= 45 && i < 60 ? -3 : 0));
      l.motion.camera = i % 2 == 1 ? MotionOffset{1, -1} : MotionOffset{};
      l.hud_apart = i >= 50 && i < 70;
      if (i % 9 == 4) {
        l.overrides.push_back({static_cast<std::uint32_t>((l.camera_y >> 4) * 96 + (l.camera_x >> 4) + 2),
                               m::kBlock});
      }
    });
  }
}

TEST(KeptLevelPicture, SplitRegionsEqualTheFramesDrawnAfresh) {
  for (const RunCase& c : kRunCases) {
    test::PictureLevel level = kept_level();
    level.camera_x = 300;
    level.camera_y = 200;
    // A split region whose column stays in the level while the camera scrolls, both modes, with
    // offsets of a screen's jump either way, up and down, and near the level's edges, and a
    // split that comes and goes; changed cells and an animated tile on either side.
    expect_kept_equals_afresh(level, c.view, c.scale, 96, "split", [](test::PictureLevel& l, int i) {
      if (i == 48) {
        l.camera_x = 60;  // the left edge: the split region's ring origin is held at 0
        l.camera_y = 40;
      }
      if (i == 72) {
        l.camera_x = 1500;  // the right edge
        l.camera_y = 480;
      }
      scroll(l, 1 + i % 2, i % 11 == 5 ? 1 : 0);
      const bool split = i % 24 < 20;
      l.draw.split_mode = split ? static_cast<std::uint8_t>((i / 8) % 2) : static_cast<std::uint8_t>(level::kSplitNone);
      l.draw.split_column = (l.camera_x & ~0xF) + 16 * (i % 5) - 32;
      constexpr std::int32_t kOffsets[][2] = {{160, 0}, {-160, 0}, {0, 144}, {24, -8}, {-300, 100}, {0, 0}};
      l.draw.split_offset_x = kOffsets[(i / 6) % 6][0];
      l.draw.split_offset_y = kOffsets[(i / 6) % 6][1];
      l.motion.camera = i % 4 == 1 ? MotionOffset{-1, 1} : MotionOffset{};
      if (i % 7 == 3) {
        l.overrides.push_back({static_cast<std::uint32_t>((l.camera_y >> 4) * 96 + (l.camera_x >> 4) + i % 4),
                               i % 2 == 0 ? m::kTwentyFour : m::kHill});
      }
      if (i % 10 == 6) {
        for (std::size_t b = 0; b < 16; ++b) {
          l.background_tiles[0x800 + 16 * test::picture_tiles::kHill + b] ^= static_cast<std::uint8_t>(0x21 + b);
        }
      }
    });
  }
}

TEST(KeptLevelPicture, SceneryInReachEqualsTheFramesDrawnAfresh) {
  for (const RunCase& c : kRunCases) {
    test::PictureLevel level = kept_level();
    // Scenery right above and left of the level, a patch of it over level cells (drawn over the
    // background in views up to the console's size), one changed cell under the patch, and
    // for a few frames a scenery metatile outside the table.
    std::vector<scenery::SceneryPaint> paints;
    for (std::int16_t x = -4; x < 100; ++x) {
      paints.push_back({x, -1, static_cast<std::uint8_t>(x % 2 == 0 ? m::kCloud : m::kBrick)});
    }
    for (std::int16_t y = 0; y < 32; ++y) {
      paints.push_back({-1, y, m::kHill});
    }
    for (std::int16_t x = 12; x < 15; ++x) {
      paints.push_back({x, 3, m::kBlock});
    }
    level.scenery = scenery::SceneryCanvas::from_paints(paints, m::kTableSize).value();
    level.overrides.push_back({3 * 96 + 13, m::kGround});
    level.camera_x = static_cast<std::uint16_t>(c.view.width / 2 - 24);
    level.camera_y = static_cast<std::uint16_t>(c.view.height / 2 - 12);
    const scenery::SceneryCanvas original = level.scenery;
    expect_kept_equals_afresh(level, c.view, c.scale, 80, "scenery", [&original](test::PictureLevel& l, int i) {
      scroll(l, i < 40 ? 1 + i % 3 : -(i % 2), i < 20 ? i % 2 : (i < 50 ? 0 : -1 - i % 2));
      l.motion.camera = i % 3 == 1 ? MotionOffset{2, 1} : MotionOffset{};
      l.hud_apart = i >= 30 && i < 45;
      if (i == 25) {
        l.overrides.push_back({4 * 96 + 2, m::kBlock});
      }
      if (i == 60) {
        // A new cell outside the table: the frames fail while it is in reach.
        ASSERT_TRUE(l.scenery.set(2, -2, 40, 64));
      }
      if (i == 64) {
        l.scenery = original;  // a cell fewer: the kept picture sees the canvas changed
      }
      if (i % 6 == 2) {
        for (std::size_t b = 0; b < 16; ++b) {
          l.background_tiles[0x800 + 16 * test::picture_tiles::kCloud + b] ^= static_cast<std::uint8_t>(0x42 + b);
        }
      }
    });
  }
}

TEST(KeptLevelPicture, StatusBarChangesEqualTheFramesDrawnAfresh) {
  for (const RunCase& c : kRunCases) {
    test::PictureLevel level = kept_level();
    level.camera_x = 250;
    level.camera_y = 180;
    // The bar kept over still and scrolling frames while its digits, their glyphs, the palette,
    // its place or its presence change now and then, and around a frame that cannot be drawn.
    expect_kept_equals_afresh(level, c.view, c.scale, 60, "status bar", [](test::PictureLevel& l, int i) {
      scroll(l, i % 4 == 0 ? 0 : 1, 0);
      if (i % 7 == 3) {
        l.hud_row = render::write_hud_digits(l.hud, 0x1111'1111'1111ULL * static_cast<std::uint64_t>(i % 9));
      }
      if (i % 11 == 5) {  // the glyph of digit 3 changes
        for (std::size_t b = 0; b < 16; ++b) {
          l.background_tiles[16 * 3 + b] ^= static_cast<std::uint8_t>(0x5A + b);
        }
      }
      l.palette_override = i >= 20 && i < 23 ? std::optional<std::uint8_t>(0x1B) : std::nullopt;
      l.level_palette = i >= 26 && i < 28 ? std::uint8_t{0x27} : std::uint8_t{0xE4};
      l.with_status_bar = i < 30 || i >= 34;
      l.hud_apart = i >= 38 && i < 46;
      if (i == 48) {
        l.overrides.push_back({static_cast<std::uint32_t>((l.camera_y >> 4) * 96 + (l.camera_x >> 4) + 1), 97});
      }
      if (i == 50) {
        l.overrides.clear();
        l.hud_row = render::write_hud_digits(l.hud, 0x0004'0012'3405ULL);
      }
    });
  }
}

TEST(KeptLevelPicture, ManyChangedCellsEqualTheFramesDrawnAfresh) {
  for (const RunCase& c : kRunCases) {
    test::PictureLevel level = kept_level();
    level.camera_x = 400;
    level.camera_y = 200;
    // Every few frames 300 cells from near the view's corner change at once, the block a row
    // lower or higher than the last (more cells than a small view's window redraws one by one),
    // in between one or two, and once the whole list goes.
    expect_kept_equals_afresh(level, c.view, c.scale, 40, "many cells", [](test::PictureLevel& l, int i) {
      scroll(l, 1 + i % 2, i % 5 == 0 ? 1 : 0);
      const std::uint32_t first =
          static_cast<std::uint32_t>(((l.camera_y >> 4) - 5 + (i / 3) % 2) * 96 + (l.camera_x >> 4) - 6);
      if (i % 3 == 0) {
        l.overrides.clear();
        for (std::uint32_t k = 0; k < 300; ++k) {
          const std::uint32_t cell = first + (k / 24) * 96 + k % 24;
          l.overrides.push_back({cell, static_cast<std::uint8_t>((cell + static_cast<std::uint32_t>(i)) % 6)});
        }
      } else if (!l.overrides.empty()) {
        l.overrides[static_cast<std::size_t>(i) % l.overrides.size()].metatile = m::kTwentyFour;
      }
      if (i == 31) {
        l.overrides.clear();
      }
    });
  }
}

}  // namespace
}  // namespace orv2::render
