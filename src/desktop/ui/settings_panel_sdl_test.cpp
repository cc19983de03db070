// The settings panel with the colour edition at hand and with the file browser open over it.

#include <gtest/gtest.h>

#include "desktop/app/app_core.hpp"
#include "tests/support/gui_import_rig.hpp"

namespace orv2::desktop::ui {
namespace {

using app::MenuScreen;
using app::SettingsPage;
using test::GuiImportRig;

void open_settings(GuiImportRig& g, SettingsPage page) {
  g.core().set_settings_page(page);
  g.core().set_settings_return(MenuScreen::Closed);
  g.core().open_menu_screen(MenuScreen::SettingsPanel);
  g.frame();
}

TEST(SettingsPanel, FilterPreviewCaptionSaysWhatTheFilterCoversInColour) {
  GuiImportRig g;
  g.rig.install_colour_edition();
  ASSERT_NE(g.core().presentation(), nullptr) << g.core().status_line();
  ASSERT_TRUE(g.core().settings().vivid_mode);
  open_settings(g, SettingsPage::Display);
  ASSERT_NE(g.core().filter_preview(), nullptr);
  EXPECT_TRUE(g.shows("Vivid Mode colors the levels; the filter covers everything else")) << g.drawn_text;
  EXPECT_FALSE(g.shows("Left / right on the filter row to compare")) << g.drawn_text;
  g.core().settings().vivid_mode = false;
  g.frame();
  EXPECT_TRUE(g.shows("Left / right on the filter row to compare")) << g.drawn_text;
  EXPECT_FALSE(g.shows("Vivid Mode colors the levels")) << g.drawn_text;
}

TEST(SettingsPanel, PagingWaitsWhileTheFileBrowserIsOpen) {
  GuiImportRig g;
  open_settings(g, SettingsPage::Game);
  // No file from the system's dialog: the in-app browser opens over the panel.
  g.core().start_file_dialog(app::ImportKind::OriginalRom);
  g.rig.run_jobs();
  g.frame();
  ASSERT_NE(g.core().file_picker(), nullptr);
  g.frame({"PageDown"});
  g.frame({"PageUp"});
  EXPECT_EQ(g.core().settings_page(), SettingsPage::Game);
  // The key stays pressed for the browser rather than being taken by the panel.
  g.core().input().set(input::Button::key_named("PageDown"), true);
  EXPECT_FALSE(g.core().page_settings());
  EXPECT_TRUE(g.core().input().pressed().contains(input::Button::key_named("PageDown")));
  g.core().input().set(input::Button::key_named("PageDown"), false);

  // Once the browser is closed, paging works again.
  g.frame({"Escape"});
  ASSERT_EQ(g.core().file_picker(), nullptr);
  g.frame({"PageDown"});
  EXPECT_EQ(g.core().settings_page(), SettingsPage::Debug);
}

}  // namespace
}  // namespace orv2::desktop::ui
