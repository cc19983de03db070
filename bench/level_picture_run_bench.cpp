#include <algorithm>
#include <cstdint>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/level/level_context.hpp"
#include "runtime/render/level_picture.hpp"
#include "runtime/render/level_view.hpp"
#include "runtime/render/margin.hpp"
#include "runtime/render/view.hpp"
#include "tests/support/level_fixture.hpp"

// The level picture's harder frames: the camera following a running player, a split region,
// scenery in reach of a 160 x 144 view and many changed cells. Each iteration draws the 600
// frames of one recorded run through the same buffers, as the game does; "frame" is the time of
// one frame. Each benchmark fails when the frames it drew were not the kind its name says.

namespace {

using orv2::render::LevelPictureInput;
using orv2::render::ViewGeometry;

constexpr int kFrames = 600;

// What the picture reads of one frame of the run.
struct RunFrame {
  std::uint16_t camera_x = 0;
  std::uint16_t camera_y = 0;
  orv2::camera::CameraBounds bounds;
  std::uint16_t player_x = 0;
  std::uint16_t player_y = 0;
};

// A 16 x 3-screen level with a floor across row 8 (y 0x80) near its top, patterned cells below
// the floor, a patterned background tile block, and scenery above the level and left of it.
// The player runs right along the floor with B held for kFrames frames; the camera and the
// player of every frame are recorded.
struct RunningLevel {
  orv2::level::LevelContext context;
  std::vector<RunFrame> frames;
  std::vector<std::uint8_t> hud_row;
  orv2::render::MotionOffsets motion;

  static orv2::test::LevelFixture fixture() {
    orv2::test::LevelFixture f;
    f.size(16, 3).floor(8).camera_start(0x50, 0x48).player_start(0x40, 0x64).tile_anim_table_value(0x30);
    for (std::size_t row = 9; row < 48; ++row) {
      for (std::size_t column = 0; column < 256; ++column) {
        f.cell(column, row, static_cast<std::uint8_t>((column * 7 + row * 3) % 100));
      }
    }
    return f;
  }

  explicit RunningLevel(bool smoothed) : context(fixture().context()) {
    orv2::joypad::Joypad run;
    run.right = true;
    run.b = true;
    const std::vector<std::uint8_t> node_table(256, 0);
    for (int frame = 0; frame < kFrames; ++frame) {
      context.step(run, false, false, false, false, 0, node_table);
      frames.push_back({context.camera.x, context.camera.y, context.camera.bounds(), context.draw->player_x,
                        context.draw->player_y});
    }
    for (std::size_t i = 0; i < context.working_background.size(); ++i) {
      context.working_background[i] = static_cast<std::uint8_t>(i * 37 + (i >> 4));
    }
    for (std::size_t i = 0; i < context.draw->object_tiles.size(); ++i) {
      context.draw->object_tiles[i] = static_cast<std::uint8_t>(i * 11 + (i >> 3));
    }
    std::vector<orv2::scenery::SceneryPaint> paints;
    for (std::int16_t x = -16; x < 272; ++x) {
      paints.push_back({x, -2, 3});
      paints.push_back({x, -1, 4});
    }
    for (std::int16_t y = 0; y < 48; ++y) {
      paints.push_back({-2, y, 5});
      paints.push_back({-1, y, 6});
    }
    context.scenery = orv2::scenery::SceneryCanvas::from_paints(paints, 128).value();
    context.draw->player_visible = 1;
    hud_row = orv2::render::write_hud_digits(context.hud, 0x0004'0012'3405ULL);
    motion.scale = 1;
    if (smoothed) {
      motion.camera = {1, -1};
      motion.player = {2, 0};
    }
  }

  LevelPictureInput input(ViewGeometry view, bool with_scenery) {
    LevelPictureInput in =
        orv2::render::level_picture_input(context, view.width, view.height, false, &motion, false, hud_row);
    in.scenery = with_scenery ? &context.scenery : nullptr;
    return in;
  }

  // Puts the camera, the player and 16 objects spread over the view at frame i of the run.
  void show_frame(LevelPictureInput& in, std::size_t i) {
    const RunFrame& f = frames[i];
    in.camera_x = f.camera_x;
    in.camera_y = f.camera_y;
    in.bounds = f.bounds;
    orv2::level::LevelDrawState& draw = *context.draw;
    draw.player_x = f.player_x;
    draw.player_y = f.player_y;
    draw.player_frame = 0;  // the fixture's tables map the standing pose only
    draw.object_sprites.clear();
    for (std::uint8_t k = 0; k < 16; ++k) {
      draw.object_sprites.push_back({static_cast<std::uint16_t>(f.camera_x - 76 + 10 * k),
                                     static_cast<std::uint16_t>(f.camera_y - 60 + 8 * k), 0,
                                     static_cast<std::uint8_t>((k & 3) << 5), k});
    }
  }

  // The frames whose camera moved from the frame before.
  int scrolled_frames() const {
    int moved = 0;
    for (std::size_t i = 1; i < frames.size(); ++i) {
      moved += frames[i].camera_x != frames[i - 1].camera_x || frames[i].camera_y != frames[i - 1].camera_y;
    }
    return moved;
  }
};

ViewGeometry view_of(const benchmark::State& state) {
  return {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
}

bool frame_fits(const orv2::video::ShadeFrame& frame, ViewGeometry view) {
  return frame.width == view.width && frame.height == view.height &&
         frame.pixels.size() == static_cast<std::size_t>(view.width) * static_cast<std::size_t>(view.height);
}

void count_frames(benchmark::State& state) {
  state.counters["frame"] = benchmark::Counter(
      kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The camera following the player running right: the background is redrawn where the view
// newly shows level points. "scrolled" is how many of the 600 frames moved the camera and
// "moved" how far it went, in pixels.
void BM_RenderLevelFrameScrolling(benchmark::State& state) {
  const ViewGeometry view = view_of(state);
  RunningLevel level(state.range(2) != 0);
  LevelPictureInput input = level.input(view, false);
  orv2::render::LevelPictureBuffers buffers;
  orv2::video::ShadeFrame frame;
  std::int32_t first_x = -1;
  std::int32_t last_x = -1;
  bool drawn = true;
  for (auto _ : state) {
    for (std::size_t i = 0; i < kFrames; ++i) {
      level.show_frame(input, i);
      drawn = orv2::render::render_level_frame_into(input, buffers, frame).has_value() && drawn;
      benchmark::DoNotOptimize(frame.pixels.data());
      if (i == 0) first_x = input.camera_x;
    }
    last_x = input.camera_x;
  }
  const int scrolled = level.scrolled_frames();
  if (!drawn || !frame_fits(frame, view)) {
    state.SkipWithError("a frame was not drawn at the view's size");
  } else if (scrolled < kFrames * 3 / 4 || last_x - first_x < kFrames) {
    state.SkipWithError("the camera did not scroll through the run");
  }
  state.counters["scrolled"] = scrolled;
  state.counters["moved"] = last_x - first_x;
  count_frames(state);
}
// width, height, smoothed (camera offset: bordered background)
BENCHMARK(BM_RenderLevelFrameScrolling)
    ->Args({160, 144, 0})
    ->Args({160, 144, 1})
    ->Args({672, 288, 0})
    ->Args({672, 288, 1})
    ->Unit(benchmark::kMillisecond);

// The scrolling run with a split region in every frame: the view's right half (from the cell
// at the camera's x on) shows the level 160 pixels further right, as while the camera jumps
// left. "split" counts the frames whose split column fell inside the view.
void BM_RenderLevelFrameSplit(benchmark::State& state) {
  const ViewGeometry view = view_of(state);
  RunningLevel level(false);
  LevelPictureInput input = level.input(view, false);
  orv2::level::LevelDrawState& draw = *level.context.draw;
  draw.split_mode = 0;
  draw.split_offset_x = 160;
  draw.split_offset_y = 0;
  orv2::render::LevelPictureBuffers buffers;
  orv2::video::ShadeFrame frame;
  int split = 0;
  bool drawn = true;
  for (auto _ : state) {
    split = 0;
    for (std::size_t i = 0; i < kFrames; ++i) {
      level.show_frame(input, i);
      draw.split_column = input.camera_x & ~0xF;
      drawn = orv2::render::render_level_frame_into(input, buffers, frame).has_value() && drawn;
      benchmark::DoNotOptimize(frame.pixels.data());
      const std::int32_t origin =
          orv2::render::camera_origin(view, input.camera_x, input.camera_y, 0, input.bounds).x;
      split += draw.split_mode != orv2::level::kSplitNone && draw.split_column > origin &&
               draw.split_column < origin + view.width;
    }
  }
  if (!drawn || !frame_fits(frame, view)) {
    state.SkipWithError("a frame was not drawn at the view's size");
  } else if (split != kFrames || level.scrolled_frames() < kFrames * 3 / 4) {
    state.SkipWithError("a frame had no split region inside the view, or the camera stood still");
  }
  state.counters["split"] = split;
  count_frames(state);
}
BENCHMARK(BM_RenderLevelFrameSplit)->Args({160, 144})->Args({672, 288})->Unit(benchmark::kMillisecond);

// The scrolling run along the top of the level with scenery above it and the smoothing border
// on, so that scenery cells lie within reach of the bordered view in every frame. "scenery"
// counts those frames.
void BM_RenderLevelFrameScenery(benchmark::State& state) {
  const ViewGeometry view = view_of(state);
  RunningLevel level(true);
  LevelPictureInput input = level.input(view, true);
  orv2::render::LevelPictureBuffers buffers;
  orv2::video::ShadeFrame frame;
  orv2::render::MarginGrid grid;
  int in_reach = 0;
  bool drawn = true;
  for (auto _ : state) {
    for (std::size_t i = 0; i < kFrames; ++i) {
      level.show_frame(input, i);
      drawn = orv2::render::render_level_frame_into(input, buffers, frame).has_value() && drawn;
      benchmark::DoNotOptimize(frame.pixels.data());
    }
  }
  // Untimed: which frames had scenery in reach (the smoothing border is the pad).
  for (std::size_t i = 0; i < kFrames; ++i) {
    level.show_frame(input, i);
    orv2::render::collect_view_metatiles_into(view, input.camera_x, input.camera_y, 0, input.bounds, 8,
                                              level.context.scenery, grid);
    in_reach += std::any_of(grid.base.begin(), grid.base.end(),
                            [](const orv2::render::MarginCell& cell) { return cell.present; });
  }
  if (!drawn || !frame_fits(frame, view)) {
    state.SkipWithError("a frame was not drawn at the view's size");
  } else if (in_reach != kFrames || level.scrolled_frames() < kFrames * 3 / 4) {
    state.SkipWithError("a frame had no scenery in reach, or the camera stood still");
  }
  state.counters["scenery"] = in_reach;
  count_frames(state);
}
BENCHMARK(BM_RenderLevelFrameScenery)->Args({160, 144})->Args({672, 288})->Unit(benchmark::kMillisecond);

// The scrolling run where every frame changes 300 cells, those of a block from the view's top
// left corner, each to another metatile than in the frame before: more than a 160 x 144 view's
// window holds. "changed" is the fewest cells one frame changed.
void BM_RenderLevelFrameManyChangedCells(benchmark::State& state) {
  constexpr std::size_t kChanged = 300;
  const ViewGeometry view = view_of(state);
  RunningLevel level(false);
  LevelPictureInput input = level.input(view, false);
  // Untimed: each frame's list of changed cells.
  std::vector<std::vector<orv2::player::MetatileOverride>> lists(kFrames);
  const std::uint32_t columns = 256;
  const std::uint32_t block_columns = static_cast<std::uint32_t>(view.width) / 16 + 2;
  for (std::size_t i = 0; i < kFrames; ++i) {
    const RunFrame& f = level.frames[i];
    const orv2::render::ViewPoint origin = orv2::render::camera_origin(view, f.camera_x, f.camera_y, 0, f.bounds);
    const std::uint32_t first = static_cast<std::uint32_t>(std::max(origin.y, 0) / 16) * columns +
                                static_cast<std::uint32_t>(std::max(origin.x, 0) / 16);
    for (std::uint32_t k = 0; k < kChanged; ++k) {
      const std::uint32_t cell = first + (k / block_columns) * columns + k % block_columns;
      lists[i].push_back({cell, static_cast<std::uint8_t>((cell % 13) + (i % 2) * 16)});
    }
  }
  std::size_t fewest_changed = kChanged;
  for (std::size_t i = 1; i < kFrames; ++i) {
    std::size_t changed = 0;
    for (std::size_t k = 0; k < kChanged; ++k) changed += !(lists[i][k] == lists[i - 1][k]);
    fewest_changed = std::min(fewest_changed, changed);
  }
  orv2::render::LevelPictureBuffers buffers;
  orv2::video::ShadeFrame frame;
  bool drawn = true;
  for (auto _ : state) {
    for (std::size_t i = 0; i < kFrames; ++i) {
      level.show_frame(input, i);
      input.overrides = lists[i];
      drawn = orv2::render::render_level_frame_into(input, buffers, frame).has_value() && drawn;
      benchmark::DoNotOptimize(frame.pixels.data());
    }
  }
  if (!drawn || !frame_fits(frame, view)) {
    state.SkipWithError("a frame was not drawn at the view's size");
  } else if (fewest_changed <= 256) {
    state.SkipWithError("a frame changed 256 cells or fewer");
  }
  state.counters["changed"] = static_cast<double>(fewest_changed);
  count_frames(state);
}
BENCHMARK(BM_RenderLevelFrameManyChangedCells)->Args({160, 144})->Args({672, 288})->Unit(benchmark::kMillisecond);

}  // namespace
