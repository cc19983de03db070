/*
 * Checks render_vivid_ending and ending_line_sprites against the session kit's vivid presentation.
 * EndingRun starts level 1, forces the ending phase and a chosen step with sprites off, and draws
 * through the session's pristine ending. Tests edit a copy of the presentation's banks with
 * poke_words or std::fill_n, draw, and read pixels back; uniform checks a whole frame against one
 * BGR555 colour.
 */
#include <gtest/gtest.h>

#include "core/level/level_phase.hpp"
#include "tests/support/session_fixture.hpp"
#include "tests/support/vivid_screens.hpp"
#include "vivid/ending_picture.hpp"

namespace orv2::vivid {
namespace {

// A level running the ending at `step`, shown with its background and without sprites.
struct EndingRun {
  session::Session session = session::Session::create(test::load_session_kit());
  level::LevelContext* level = nullptr;

  // The phase, step and sprite switch are set only after begin_level and ending_display.start, so
  // the render sees the ending at `step` with the background alone.
  explicit EndingRun(std::uint8_t step) {
    EXPECT_TRUE(session.begin_level(1, 0).has_value());
    level = session.live_level();
    level->phase.kind = level::kPhaseEndingRunning;
    level->ending_display.start(*session.assets.ending);
    level->ending_display.sprites_on = 0;
    level->ending_scene.current_step = step;
  }
  PictureResult draw(const Presentation& p, int w = 160, int h = 144) const {
    return render_vivid_ending(*level, &*session.assets.ending, p, p.player_graphics(0, 0).mappings, w, h, false);
  }
};

// Writes `count` copies of `word`, low byte first, from a banked address. Banked addresses start
// at 0x4000, so 0x5EC1 lands at byte 0x1EC1 of the bank's data; at() throws when the bank is
// absent.
void poke_words(Presentation& p, std::uint8_t bank, std::uint16_t address, std::size_t count, std::uint16_t word) {
  Bytes& b = p.banks.at(bank);
  for (std::size_t i = 0; i < count; ++i) {
    b[address - 0x4000 + 2 * i] = static_cast<std::uint8_t>(word);
    b[address - 0x4000 + 2 * i + 1] = static_cast<std::uint8_t>(word >> 8);
  }
}

// Walks the frame three bytes at a time and fails on the first pixel whose red, green or blue
// differs from the word converted to 8-bit RGB.
bool uniform(const video::RgbFrame& f, std::uint16_t word) {
  const video::Rgb c = video::bgr555_to_rgb888(word);
  for (std::size_t i = 0; i < f.pixels.size(); i += 3) {
    if (f.pixels[i] != c.r || f.pixels[i + 1] != c.g || f.pixels[i + 2] != c.b) return false;
  }
  return true;
}

TEST(VividEnding, WhiteBeforeStepFiveOrWithTheBackgroundOff) {
  EndingRun run(4);
  // With the live assets gone and a null pristine, step 4 still draws, so nothing before step five
  // reads either source; the 200 x 160 result shows the white covers the whole requested view.
  run.level->ending_display.assets.reset();  // nothing else is read
  auto white = render_vivid_ending(*run.level, nullptr, test::vivid_presentation(), {}, 200, 160, false);
  ASSERT_TRUE(white.has_value());
  EXPECT_EQ(white->width, 200);
  EXPECT_EQ(white->pixels, std::vector<std::uint8_t>(200 * 160 * 3, 0xFF));
  // Step 9 with background_on cleared is also plain white.
  EndingRun off(9);
  off.level->ending_display.background_on = 0;
  EXPECT_EQ(off.draw(test::vivid_presentation())->pixels, std::vector<std::uint8_t>(160 * 144 * 3, 0xFF));
}

TEST(VividEnding, MissingSourcesAreNamed) {
  EndingRun run(6);
  const Presentation& p = test::vivid_presentation();
  // The pristine check comes first: it fires here even though the live assets are still present,
  // and only after they are reset does the scene check fire.
  EXPECT_EQ(render_vivid_ending(*run.level, nullptr, p, {}, 160, 144, false).error(), "ending source missing");
  run.level->ending_display.assets.reset();
  EXPECT_EQ(run.draw(p).error(), "ending scene missing");
  EndingRun short_bank(6);
  Presentation cut = test::vivid_presentation_copy();
  // A bank 0x11 cut to 0x2FFF bytes no longer holds a slice the step needs, which surfaces as the
  // re-import message rather than a crash.
  cut.banks.at(0x11).resize(0x2FFF);
  EXPECT_EQ(short_bank.draw(cut).error(), "Vivid ending assets require re-import");
}

TEST(VividEnding, PalettesFollowTheStep) {
  Presentation p = test::vivid_presentation_copy();
  // Three tables in bank 0x1A and one in bank 0x29 each get a distinct single colour; steps 8, 9
  // and 12 must come out wholly in the bank 0x1A colours in turn, and step 6 in bank 0x29's.
  poke_words(p, 0x1A, 0x5EC1, 32, 0x001F);
  poke_words(p, 0x1A, 0x5F01, 32, 0x03E0);
  poke_words(p, 0x1A, 0x5F41, 32, 0x7C00);
  poke_words(p, 0x29, 0x6769, 32, 0x1234);
  struct Case {
    std::uint8_t step;
    std::uint16_t colour;
  };
  for (const Case c : {Case{8, 0x001F}, Case{9, 0x03E0}, Case{12, 0x7C00}, Case{6, 0x1234}}) {
    EndingRun run(c.step);
    auto picture = run.draw(p);
    ASSERT_TRUE(picture.has_value()) << picture.error();
    EXPECT_TRUE(uniform(*picture, c.colour)) << "step " << int{c.step};
  }
}

TEST(VividEnding, TransferredTilesTakeTheirColourVersion) {
  Presentation p = test::vivid_presentation_copy();
  // Colour background transfer tile 72 all colour 3; the early attributes all palette 0.
  std::fill_n(p.banks.at(0x10).begin() + 0x2000 + 72 * 16, 16, 0xFF);
  std::fill_n(p.banks.at(0x29).begin() + 0x1200, 576, 0x00);
  // Palette 0 colours 0 to 2 become 0x0000 and colour 3, the word at +6, becomes 0x7FFF, so only
  // colour-3 pixels come out white.
  poke_words(p, 0x29, 0x6769, 4, 0x0000);
  poke_words(p, 0x29, 0x6769 + 6, 1, 0x7FFF);
  EndingRun run(6);
  ending::AssetFile& live = *run.level->ending_display.assets;
  const ending::AssetFile& pristine = *run.session.assets.ending;
  // The pristine monochrome transfer tile 72 sits in live slot 200 and map entry 0 points at it
  // with no scroll, so the top-left 8 x 8 cell must be recognised as that transfer and drawn from
  // the colour tile filled above; only the red byte of each pixel is checked.
  std::copy_n(pristine.transfer_background.begin() + 72 * 16, 16, live.tiles.begin() + 200 * 16);
  live.tilemap[0] = 200;
  run.level->ending_display.scroll_x = 0;
  run.level->ending_display.scroll_y = 0;
  auto picture = run.draw(p);
  ASSERT_TRUE(picture.has_value()) << picture.error();
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(picture->pixels[static_cast<std::size_t>(y * 160 + x) * 3], 0xFF) << x << "," << y;
    }
  }
  // Flipping bits of the slot's first byte makes it match no known source, and the slot number
  // appears in the error.
  live.tiles[200 * 16] ^= 0x5A;
  EXPECT_EQ(run.draw(p).error(), "unrecognized ending tile transfer 200");
}

TEST(VividEnding, AtMostTenSpritesALineOrderedByX) {
  std::vector<video::OamEntry> entries;
  // Eleven entries share the first value 40 and take x 100 - i; the extra entry at 80 lies on no
  // line tested here.
  for (std::uint8_t i = 0; i < 11; ++i) entries.push_back({40, static_cast<std::uint8_t>(100 - i), i, 0});
  entries[3].x = entries[4].x;  // equal x keeps entry order
  entries.push_back({80, 10, 20, 0});  // another line
  const LineOrder order = ending_line_sprites(entries, 24);
  ASSERT_EQ(order.count, 10u);
  EXPECT_EQ(std::vector<std::size_t>(order.index.begin(), order.index.end()),
            (std::vector<std::size_t>{9, 8, 7, 6, 5, 3, 4, 2, 1, 0}));
  EXPECT_EQ(ending_line_sprites(entries, 31).count, 10u);
  EXPECT_EQ(ending_line_sprites(entries, 32).count, 0u);
}

}  // namespace
}  // namespace orv2::vivid
