/*
 * Checks the backdrop logic with table-driven cases. It covers which session screens want a
 * backdrop and the layout's sizes and rectangles, with their numbers traced by hand. It also
 * checks the reasons given for skipping, the key comparison and its Vqt-only preset rule, and the
 * texture cache's render, replace, failure and release sequence. The cache test runs against a
 * recording GuiTextures that numbers textures from 1.
 */
#include "desktop/app/castle_backdrop.hpp"

#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "core/castle/castle_door.hpp"
#include "runtime/session/session.hpp"
#include "tests/support/session_fixture.hpp"

namespace orv2::desktop::app {
namespace {

using settings::Filter;
using settings::FilterKind;

TEST(CastleBackdrop, WantedOnTheGameOverAndCastleDoorScreensOnly) {
  struct Case {
    const char* name;
    std::function<void(session::Session&)> enter;
    std::optional<BackdropWant> want;
  };
  // Enters the castle reveal the normal way, then overwrites the door's state and palette directly
  // so each door state can be tried without playing up to it.
  const auto door_in_state = [](std::uint8_t state, std::uint8_t palette) {
    return [state, palette](session::Session& s) {
      s.start_castle_reveal(castle::CastleDoor::make({}), 8, 0, 0);
      castle::CastleDoor& door = std::get<castle::CastleDoor>(s.state);
      door.state = state;
      door.background_palette = palette;
    };
  };
  const Case cases[] = {
      {"game over", [](session::Session& s) { s.state = std::make_unique<session::GameOverScreen>(); },
       BackdropWant{BackdropScreen::GameOver, 0xE4}},
      {"door menu", door_in_state(castle::kDoorMenu, 0x90), BackdropWant{BackdropScreen::CastleDoor, 0x90}},
      {"door placement", door_in_state(castle::kDoorPlacement, 0xE4), BackdropWant{BackdropScreen::CastleDoor, 0xE4}},
      {"congratulations entry", door_in_state(castle::kDoorCongratsEntry, 0xE4), std::nullopt},
      {"congratulations", door_in_state(castle::kDoorCongrats, 0xE4), std::nullopt},
      {"title", [](session::Session& s) { s.reset_to_title(); }, std::nullopt},
      {"file select", [](session::Session& s) { s.start_file_select(); }, std::nullopt},
  };
  // The assets are loaded once, but each case gets a fresh session so one case's screen cannot
  // leak into the next.
  const asset_store::AssetStore store = test::load_session_kit();
  for (const Case& c : cases) {
    session::Session s = session::Session::create(store);
    c.enter(s);
    EXPECT_EQ(backdrop_wanted(s), c.want) << c.name;
  }
}

// Tall area: the area is 800 x 1000 points and the game 800 x 720, so the scale is 5. Across,
// 800/5 - 160 = 0; down, 1000/5 - 144 = 56, half 28, so the height is 200 and the top is 160 -
// 28*5 = 20.
TEST(CastleBackdrop, LayoutFillsHalfOfEachMarginAroundThePicture) {
  struct Case {
    const char* name;
    PointRect area;
    PointRect game;
    std::uint32_t view_w, view_h;
    std::uint32_t want_w, want_h;
    PointRect want_rect;
  };
  // Both ways: scale 2 across and down, and (640/2 - 160)/2 = 80 and (576/2 - 144)/2 = 72 give 320
  // x 288 at 260 - 160 = 100 and 194 - 144 = 50.
  const Case cases[] = {
      // 5 points a console pixel: 48 console pixels fill each 240-point side margin.
      {"1280 x 720, view 160 x 144", {0, 0, 1280, 720}, {240, 0, 1040, 720}, 160, 144, 256, 144, {0, 0, 1280, 720}},
      // An odd spare width is rounded up: 49 pixels each side, reaching past the area.
      {"1285 x 720", {0, 0, 1285, 720}, {242, 0, 1042, 720}, 160, 144, 258, 144, {-3, 0, 1287, 720}},
      {"tall area", {10, 20, 810, 1020}, {10, 160, 810, 880}, 160, 144, 160, 200, {10, 20, 810, 1020}},
      {"both ways, offset area", {100, 50, 740, 626}, {260, 194, 580, 482}, 160, 144, 320, 288, {100, 50, 740, 626}},
  };
  // A clip far larger than every area, so the layout's clip should equal the area itself.
  const PointRect everywhere{-10000, -10000, 10000, 10000};
  for (const Case& c : cases) {
    const auto layout = backdrop_layout(c.area, everywhere, c.game, c.view_w, c.view_h);
    ASSERT_TRUE(layout) << c.name;
    EXPECT_EQ(layout->width, c.want_w) << c.name;
    EXPECT_EQ(layout->height, c.want_h) << c.name;
    EXPECT_EQ(layout->rect, c.want_rect) << c.name;
    EXPECT_EQ(layout->clip, c.area) << c.name;
  }
  // The clip is the area within the region's clip.
  const auto clipped = backdrop_layout({0, 0, 1280, 720}, {0, 100, 2000, 600}, {240, 0, 1040, 720}, 160, 144);
  ASSERT_TRUE(clipped);
  EXPECT_EQ(clipped->clip, (PointRect{0, 100, 1280, 600}));
}

TEST(CastleBackdrop, LayoutSaysWhyThereIsNone) {
  struct Case {
    const char* name;
    PointRect area;
    PointRect game;
    BackdropSkip want;
  };
  // Overhang: 798/5 - 160 is negative and clamps to 0. No picture: a zero-width game makes the
  // scale 0. Absurdly small: a game about 0.2 points wide gives margins near 1.6 million pixels,
  // far over 8192.
  const Case cases[] = {
      {"picture fills the area", {0, 0, 800, 720}, {0, 0, 800, 720}, BackdropSkip::NoMargin},
      {"picture overhangs the area", {0, 0, 798, 720}, {-1, 0, 799, 720}, BackdropSkip::NoMargin},
      {"no picture drawn", {0, 0, 1280, 720}, {640, 360, 640, 360}, BackdropSkip::NoPicture},
      {"picture absurdly small", {0, 0, 4000, 720}, {1999.9f, 0, 2000.1f, 720}, BackdropSkip::NoPicture},
  };
  for (const Case& c : cases) {
    const auto layout = backdrop_layout(c.area, c.area, c.game, 160, 144);
    ASSERT_FALSE(layout) << c.name;
    EXPECT_EQ(layout.error(), c.want) << c.name;
  }
}

TEST(CastleBackdrop, KeysCompareThePresetOnlyForVqt) {
  const BackdropKey base{256, 144, Filter{FilterKind::Vqa, 3}, false, {BackdropScreen::CastleDoor, 0xE4}, {}};
  struct Case {
    const char* name;
    std::function<void(BackdropKey&)> change;
    bool same;
  };
  const Case cases[] = {
      {"unchanged", [](BackdropKey&) {}, true},
      {"preset of a Vqa filter", [](BackdropKey& k) { k.filter.preset = 7; }, true},
      {"width", [](BackdropKey& k) { k.width = 258; }, false},
      {"height", [](BackdropKey& k) { k.height = 146; }, false},
      {"filter kind", [](BackdropKey& k) { k.filter.kind = FilterKind::Amber; }, false},
      {"drawn in colour", [](BackdropKey& k) { k.vivid = true; }, false},
      {"screen", [](BackdropKey& k) { k.want.screen = BackdropScreen::GameOver; }, false},
      {"palette byte", [](BackdropKey& k) { k.want.palette = 0x90; }, false},
      {"colour edition installed",
       [](BackdropKey& k) { k.installation = vivid::CacheKey::make(std::string(64, 'a'), std::string(64, 'b')); },
       false},
  };
  for (const Case& c : cases) {
    BackdropKey changed = base;
    c.change(changed);
    EXPECT_EQ(base.same_as(changed), c.same) << c.name;
    // Both orders are checked because same_as takes the preset rule from the left-hand key's
    // filter kind.
    EXPECT_EQ(changed.same_as(base), c.same) << c.name;
  }
  BackdropKey vqt = base;
  vqt.filter = Filter::vqt(3);
  BackdropKey other_preset = vqt;
  other_preset.filter.preset = 4;
  // For Vqt the preset does count, unlike the Vqa change above.
  EXPECT_FALSE(vqt.same_as(other_preset));
}

// Keeps the pictures the textures were given.
class PictureTextures final : public GuiTextures {
 public:
  TextureId create(std::string_view name, const RgbaPicture& picture) override {
    names.emplace_back(name);
    last = picture;
    // Ids start at 1 and rise with each create, so a second texture is recognisable as 2.
    return ++made;
  }
  void replace(TextureId texture, const RgbaPicture& picture) override {
    replaced.push_back(texture);
    last = picture;
  }
  void release(TextureId texture) override { released.push_back(texture); }

  TextureId made = 0;
  std::vector<std::string> names;
  std::vector<TextureId> replaced;
  std::vector<TextureId> released;
  RgbaPicture last;
};

// The renders vector records every call to the render function, including failed ones, while
// backdrop.renders() counts only successful renders.
TEST(CastleBackdrop, TextureIsRenderedOnlyWhenItsKeyChanges) {
  PictureTextures textures;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> renders;
  bool render_fails = false;
  const CastleBackdrop::Render render = [&](std::uint32_t w, std::uint32_t h, RgbaPicture& out) {
    renders.emplace_back(w, h);
    if (render_fails) return false;
    out = RgbaPicture{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, 0x40)};
    return true;
  };
  BackdropKey key{256, 144, Filter{}, false, {BackdropScreen::GameOver, 0xE4}, {}};
  {
    CastleBackdrop backdrop;
    EXPECT_EQ(backdrop.texture_for(textures, key, render), TextureId{1});
    EXPECT_EQ(textures.names, std::vector<std::string>{"orv2-castle-backdrop"});
    EXPECT_EQ(textures.last.width, 256u);
    EXPECT_EQ(backdrop.texture_for(textures, key, render), TextureId{1});
    EXPECT_EQ(renders.size(), 1u) << "an equal key reuses the texture";

    // A new palette byte is written into the same texture.
    key.want.palette = 0x90;
    // The size change also forces a render, and because the store is the same the texture is
    // replaced rather than created.
    key.width = 258;
    EXPECT_EQ(backdrop.texture_for(textures, key, render), TextureId{1});
    EXPECT_EQ(renders.back(), (std::pair<std::uint32_t, std::uint32_t>{258, 144}));
    EXPECT_EQ(textures.replaced, std::vector<TextureId>{1});
    EXPECT_EQ(textures.last.width, 258u);

    // A picture that cannot be drawn: nothing this frame, and the cache stays as it was.
    render_fails = true;
    // The failing render is tried with a palette not yet cached, so it really runs and returns
    // nothing.
    key.want.palette = 0x40;
    EXPECT_EQ(backdrop.texture_for(textures, key, render), std::nullopt);
    // Back to the cached key: the failure did not overwrite key_, so the texture is reused without
    // calling render.
    key.want.palette = 0x90;
    const std::size_t before = renders.size();
    EXPECT_EQ(backdrop.texture_for(textures, key, render), TextureId{1});
    EXPECT_EQ(renders.size(), before);
    // Two successful renders so far: the first one and the 258-wide one.
    EXPECT_EQ(backdrop.renders(), 2u);

    backdrop.release();
    EXPECT_FALSE(backdrop.cached());
    EXPECT_EQ(textures.released, std::vector<TextureId>{1});
    render_fails = false;
    EXPECT_EQ(backdrop.texture_for(textures, key, render), TextureId{2}) << "a new texture after a release";
    EXPECT_EQ(textures.made, 2u);
  }
  // Texture 2 is released by the destructor when the block above ends.
  EXPECT_EQ(textures.released, (std::vector<TextureId>{1, 2})) << "the texture goes with the cache";
}

}  // namespace
}  // namespace orv2::desktop::app
