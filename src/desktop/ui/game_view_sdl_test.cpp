#include "desktop/ui/game_view_sdl.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "core/castle/castle_door.hpp"
#include "core/front_end/file_select.hpp"
#include "tests/support/gui_import_rig.hpp"

namespace orv2::desktop::ui {
namespace {

using app::MenuScreen;
using test::GuiImportRig;

void expect_painted_at(const std::optional<test::PaintedImage>& painted, ImVec2 min, ImVec2 max,
                       const std::string& what) {
  ASSERT_TRUE(painted) << what << " was not painted";
  EXPECT_FLOAT_EQ(painted->min.x, min.x) << what;
  EXPECT_FLOAT_EQ(painted->min.y, min.y) << what;
  EXPECT_FLOAT_EQ(painted->max.x, max.x) << what;
  EXPECT_FLOAT_EQ(painted->max.y, max.y) << what;
}

// Whether the last frame filled anything with black at the menu screens' dimming alpha.
bool dimmed() {
  const ImDrawData* data = ImGui::GetDrawData();
  for (int l = 0; l < data->CmdListsCount; ++l) {
    for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer) {
      if (v.col == IM_COL32(0, 0, 0, 150)) return true;
    }
  }
  return false;
}

std::optional<app::TextureId> backdrop_texture(const test::KeptTextures& textures) {
  const auto named = std::find(textures.names.begin(), textures.names.end(), "orv2-castle-backdrop");
  if (named == textures.names.end()) return std::nullopt;
  return static_cast<app::TextureId>(named - textures.names.begin() + 1);
}

TEST(GameView, CastleBackdropFillsTheMarginsAndIsRenderedOnlyWhenItsKeyChanges) {
  GuiImportRig g;
  g.frame();
  session::Session& session = g.core().game()->session();
  session.start_castle_reveal(castle::CastleDoor::make({}), 8, 0, 0);
  // No ticks: the door keeps the palette it is given.
  g.core().set_debug_paused(true);
  for (int i = 0; i < 3; ++i) g.frame();

  const std::optional<app::TextureId> backdrop = backdrop_texture(g.textures);
  ASSERT_TRUE(backdrop);
  EXPECT_EQ(g.core().castle_backdrop().renders(), 1u) << "later frames reuse the texture";
  // 5 points a console pixel: the 160 x 144 picture at (240, 0), and 48 console pixels of the
  // wider screen on each side filling the margins.
  expect_painted_at(GuiImportRig::painted(GuiImportRig::kFrameTexture), {240, 0}, {1040, 720}, "picture");
  expect_painted_at(GuiImportRig::painted(*backdrop), {0, 0}, {1280, 720}, "backdrop");
  const app::RgbaPicture& wide = g.textures.pictures.at(*backdrop);
  ASSERT_EQ(wide.width, 256u);
  ASSERT_EQ(wide.height, 144u);
  // Its middle is the picture itself, pixel for pixel.
  const app::RgbaPicture& picture = g.core().picture();
  ASSERT_EQ(picture.width, 160u);
  for (std::uint32_t y = 0; y < 144; ++y) {
    const auto row = wide.pixels.begin() + (y * 256 + 48) * 4;
    ASSERT_TRUE(std::equal(row, row + 160 * 4, picture.pixels.begin() + y * 160 * 4)) << "row " << y;
  }

  // A new palette byte: rendered again into the same texture.
  std::get<castle::CastleDoor>(session.state).background_palette = 0x90;
  g.frame();
  g.frame();
  EXPECT_EQ(g.core().castle_backdrop().renders(), 2u);
  EXPECT_EQ(g.textures.replaced, 1u);
  EXPECT_EQ(g.textures.made, *backdrop);

  // The congratulations screen has none: the texture goes.
  std::get<castle::CastleDoor>(session.state).state = castle::kDoorCongrats;
  g.frame();
  EXPECT_FALSE(g.core().castle_backdrop().cached());
  EXPECT_EQ(g.textures.released, 1u);
  EXPECT_FALSE(GuiImportRig::painted(*backdrop));
}

TEST(GameView, FrozenViewBehindAMenuIsRecentredNotRescaledOrRendered) {
  GuiImportRig g;
  g.frame();
  g.frame();
  expect_painted_at(GuiImportRig::painted(GuiImportRig::kFrameTexture), {240, 0}, {1040, 720}, "live");
  const app::PixelRect live_rect = g.core().game_rect_px();
  EXPECT_FALSE(dimmed());

  g.core().open_menu_screen(MenuScreen::PauseMenu);
  app::FrameRequests requests = g.frame();
  EXPECT_FALSE(requests.picture_uploaded) << "behind a menu the picture is not rendered";
  expect_painted_at(GuiImportRig::painted(GuiImportRig::kFrameTexture), {240, 0}, {1040, 720}, "frozen");
  EXPECT_TRUE(dimmed());

  // A smaller window: the same 800 x 720 picture, centred in the 1000 x 600 area and clipped.
  g.resize(1000, 600);
  requests = g.frame();
  EXPECT_FALSE(requests.picture_uploaded);
  const auto frozen = GuiImportRig::painted(GuiImportRig::kFrameTexture);
  expect_painted_at(frozen, {100, -60}, {900, 660}, "recentred");
  EXPECT_EQ(frozen->clip.x, 0.0f);
  EXPECT_EQ(frozen->clip.y, 0.0f);
  EXPECT_EQ(frozen->clip.z, 1000.0f);
  EXPECT_EQ(frozen->clip.w, 600.0f);
  EXPECT_EQ(g.core().game_rect_px(), live_rect) << "the placement is the last live draw's";
  EXPECT_TRUE(dimmed());

  // Back in the game, the picture is placed and drawn for the new size.
  g.core().open_menu_screen(MenuScreen::Closed);
  requests = g.frame();
  EXPECT_TRUE(requests.picture_uploaded);
  EXPECT_FALSE(dimmed());
  const app::PixelRect rect = g.core().game_rect_px();
  EXPECT_EQ(rect.width, 640u);
  expect_painted_at(GuiImportRig::painted(GuiImportRig::kFrameTexture),
                    {static_cast<float>(rect.x), static_cast<float>(rect.y)},
                    {static_cast<float>(rect.x + rect.width), static_cast<float>(rect.y + rect.height)}, "live again");
}

// A click at console x on the file-select picture, from pointer down to pointer up.
void click_at_console_x(GuiImportRig& g, int console_x) {
  const app::PixelRect rect = g.core().game_rect_px();
  const float scale = static_cast<float>(rect.width) / 160.0f;
  const ImVec2 at(static_cast<float>(rect.x) + (static_cast<float>(console_x) + 0.5f) * scale,
                  static_cast<float>(rect.y) + 60.0f * scale);
  g.gui.pointer(at, true);
  g.frame();
  g.gui.pointer(at, false);
  g.frame();
}

TEST(GameView, FileSelectClickFollowsTheColourScreensScroll) {
  struct Case {
    bool vivid_mode;
    std::uint8_t cursor_x;
    int console_x;
    app::FileSelectTarget want;
  };
  const Case cases[] = {
      {false, 160, 117, {0, 104}},
      {true, 151, 117, {0, 104}},
      // The colour screen has scrolled by cursor x - 152 = 8: the block's column is under x 117.
      {true, 160, 117, {1, 0}},
      // Past the block: the right end, where the colour screen's character switch lies.
      {false, 200, 150, {1, 0}},
      {true, 200, 150, {2, 1}},
      {true, 255, 60, {1, 0}},
  };
  GuiImportRig g;
  g.rig.install_colour_edition();
  ASSERT_NE(g.core().presentation(), nullptr) << g.core().status_line();
  // No ticks: the figure stays where each case puts it.
  g.core().set_debug_paused(true);
  for (const Case& c : cases) {
    const std::string name = std::string(c.vivid_mode ? "colour" : "grey") + ", cursor " +
                             std::to_string(c.cursor_x) + ", x " + std::to_string(c.console_x);
    g.core().settings().vivid_mode = c.vivid_mode;
    session::Session& session = g.core().game()->session();
    session.start_file_select();
    std::get<front_end::FileSelect>(session.state).x = c.cursor_x;
    g.core().click_file_select({});
    g.frame();
    click_at_console_x(g, c.console_x);
    EXPECT_EQ(g.core().file_select_target(), c.want) << name;
  }

  // On the title the picture only senses hovering: the click is the title menu's.
  g.core().game()->session().reset_to_title();
  g.core().click_file_select({});
  g.frame();
  click_at_console_x(g, 30);
  EXPECT_FALSE(g.core().file_select_target().active());
}

}  // namespace
}  // namespace orv2::desktop::ui
