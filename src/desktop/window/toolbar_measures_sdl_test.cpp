// The toolbar measured before the first frame, as the window does to size itself for a zoom,
// against the panel the GUI then lays out, in the toolkit's own font and in the program's.

#include <cstddef>
#include <set>

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "desktop/app/toolbar_layout.hpp"
#include "desktop/ui/menu_screens_sdl.hpp"
#include "desktop/window/embedded_font.hpp"
#include "tests/support/app_ui_rig.hpp"

namespace orv2::desktop::window {
namespace {

constexpr float kProgramFontSize = 16.0f;

// Every width from a narrow panel to one that holds the whole toolbar, point by point, so that
// each place where an item moves to the next line is passed.
TEST(ToolbarMeasures, HeightWorkedOutAheadIsThePanelsAtEveryWidth) {
  test::AppUiRig rig;
  ImGuiIO& io = ImGui::GetIO();
  ImFont* toolkit_font = io.Fonts->Fonts[0];
  ImFontConfig config;
  config.FontDataOwnedByAtlas = false;
  const std::span<const std::uint8_t> ttf = dejavu_sans_ttf();
  ImFont* program_font = io.Fonts->AddFontFromMemoryTTF(const_cast<std::uint8_t*>(ttf.data()),
                                                        static_cast<int>(ttf.size()), kProgramFontSize, &config);
  ASSERT_TRUE(io.Fonts->Build());
  for (ImFont* font : {toolkit_font, program_font}) {
    const char* name = font == toolkit_font ? "toolkit font" : "program font";
    io.FontDefault = font;
    const app::ToolbarMeasures measures = ui::toolbar_measures(*font);
    ASSERT_EQ(measures.item_widths.size(), 2 + app::kSettingsPageCount) << name;
    std::set<std::size_t> lines_seen;
    for (int width = 100; width <= 700; ++width) {
      io.DisplaySize = ImVec2(static_cast<float>(width), 720.0f);
      // The panel fits its content of the frame before.
      rig.frame();
      rig.frame();
      const ImGuiWindow* toolbar = ImGui::FindWindowByName("##toolbar");
      ASSERT_NE(toolbar, nullptr);
      const float want = app::toolbar_height(measures, static_cast<float>(width));
      EXPECT_EQ(toolbar->Size.y, want) << name << " at " << width;
      if (toolbar->Size.y != want) break;
      lines_seen.insert(app::toolbar_lines(measures, static_cast<float>(width)));
    }
    // From one item a line to all on one.
    EXPECT_GE(lines_seen.size(), 4u) << name;
    EXPECT_TRUE(lines_seen.contains(1)) << name;
  }
}

}  // namespace
}  // namespace orv2::desktop::window
