// The colour frame by session mode on the asset kit with the synthetic colour presentation: the
// title, the hub and the castle door sequence, at the console's size and in a wide view.

#include <benchmark/benchmark.h>

#include "core/castle/castle_door.hpp"
#include "tests/support/session_fixture.hpp"
#include "tests/support/vivid_screens.hpp"
#include "vivid/vivid_frame.hpp"

namespace {

using orv2::session::Session;
using orv2::session::SessionMode;

// Times drawing one colour frame of a session at two view sizes, once as a fresh frame per
// iteration and once with buffers and frame reused. A session built by session_in, from the
// session kit with the congrats tiles, is switched to the title or into the castle reveal with a
// default door; the hub case leaves the session as created. Each benchmark records success in one
// flag during the loop and reports a failure only after it, so timing holds just the drawing.
Session session_in(SessionMode mode) {
  Session s = Session::create(orv2::test::with_congrats_tiles(orv2::test::load_session_kit()));
  if (mode == SessionMode::Title) s.reset_to_title();
  if (mode == SessionMode::CastleReveal) s.start_castle_reveal(orv2::castle::CastleDoor{}, 0, 0, 0);
  return s;
}

void BM_VividFrame(benchmark::State& state, SessionMode mode) {
  const Session s = session_in(mode);
  const orv2::vivid::Presentation& presentation = orv2::test::vivid_presentation();
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  bool drawn = true;
  for (auto _ : state) {
    auto frame = orv2::vivid::render_vivid_frame(s, presentation, 0, width, height, 1, 1.0f);
    // The flag stays false once any frame fails or comes back at another size, so one bad
    // iteration fails the whole run.
    drawn = drawn && frame.has_value() && frame->frame.width == width && frame->frame.height == height;
    benchmark::DoNotOptimize(frame);
  }
  // The mode check also catches a session that session_in did not bring into the mode asked for.
  if (!drawn || s.mode() != mode) state.SkipWithError("the frame was not drawn in its mode at its size");
}
// The form the desktop draws with: buffers kept from one frame to the next at one view size.
void BM_VividFrameKeptBuffers(benchmark::State& state, SessionMode mode) {
  const Session s = session_in(mode);
  const orv2::vivid::Presentation& presentation = orv2::test::vivid_presentation();
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  orv2::vivid::VividFrameBuffers buffers;
  orv2::vivid::VividFrame frame;
  bool drawn = true;
  for (auto _ : state) {
    // The frame object outlives the loop, so its size is checked once afterwards and only the
    // call's result is checked per iteration.
    drawn = drawn && orv2::vivid::render_vivid_frame_into(s, presentation, 0, width, height, 1, 1.0f, buffers, frame)
                         .has_value();
    benchmark::DoNotOptimize(frame.frame.pixels.data());
    // ClobberMemory makes writes into the reused pixel buffer count as observed, so they cannot be
    // dropped.
    benchmark::ClobberMemory();
  }
  drawn = drawn && frame.frame.width == width && frame.frame.height == height;
  if (!drawn || s.mode() != mode) state.SkipWithError("the frame was not drawn in its mode at its size");
}

// Each Args pair is width then height.
BENCHMARK_CAPTURE(BM_VividFrame, Title, SessionMode::Title)->Args({160, 144})->Args({672, 288})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_VividFrame, Hub, SessionMode::Overworld)->Args({160, 144})->Args({672, 288})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_VividFrame, Castle, SessionMode::CastleReveal)->Args({160, 144})->Args({672, 288})->Unit(benchmark::kMicrosecond);

BENCHMARK_CAPTURE(BM_VividFrameKeptBuffers, Title, SessionMode::Title)->Args({160, 144})->Args({672, 288})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_VividFrameKeptBuffers, Hub, SessionMode::Overworld)->Args({160, 144})->Args({672, 288})->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_VividFrameKeptBuffers, Castle, SessionMode::CastleReveal)->Args({160, 144})->Args({672, 288})->Unit(benchmark::kMicrosecond);

}  // namespace
