/*
 * Tests the browser window by running Dear ImGui frames headlessly. PickerRig writes a temporary
 * folder with two files and a subfolder, opens a picker on it, and logs each frame's drawn text
 * into a string that tests search. Pointer and key input are set between frames. Row positions
 * come from the list's child window, using the browser's own row arithmetic.
 */
#include "desktop/ui/file_picker_sdl.hpp"

#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "platform/utf8_path.hpp"
#include "tests/support/headless_gui.hpp"
#include "tests/support/temp_dir.hpp"

namespace orv2::desktop::ui {
namespace {

namespace fs = std::filesystem;
using app::FilePickerResult;

constexpr int kEscapeIndex = 27;  // where the test's key map puts Escape

// The browser on a small folder in a window without a renderer.
struct PickerRig {
  test::HeadlessGui gui;
  test::TempDir dir;
  app::FilePicker picker;
  std::string drawn_text;  // the last frame's window as text

  // Members are built in declaration order, so dir exists before make_picker writes into it, and
  // gui's context exists before the key map is set.
  explicit PickerRig(float width = 1280.0f) : gui(width, 720.0f), picker(make_picker(dir)) {
    ImGui::GetIO().KeyMap[ImGuiKey_Escape] = kEscapeIndex;
  }

  static app::FilePicker make_picker(const test::TempDir& dir) {
    dir.write("roms/b.vq", "b");
    dir.write("roms/notes.txt", "n");
    dir.write("roms/Saves/c.vqc", "c");
    return app::FilePicker::open(dir / "roms", app::FilePickerMode::OriginalRom, dir.path());
  }

  FilePickerResult frame() {
    ImGui::NewFrame();
    drawn_text.clear();
    ImGuiIO& io = ImGui::GetIO();
    io.ClipboardUserData = &drawn_text;
    // The lambda captures nothing, so it converts to the function pointer ImGui takes; the target
    // string comes through ClipboardUserData, and each logged chunk is appended.
    io.SetClipboardTextFn = [](void* text, const char* logged) {
      static_cast<std::string*>(text)->append(logged);
    };
    ImGui::LogToClipboard();
    const FilePickerResult result = file_picker_ui(picker);
    ImGui::LogFinish();
    ImGui::Render();
    return result;
  }

  // The pointer moved to a point, then a press and release of the primary button there: the
  // result of the release frame.
  FilePickerResult click(ImVec2 at) {
    // The move-only frame lets ImGui see the hover before the press.
    gui.pointer(at, false);
    frame();
    gui.pointer(at, true);
    frame();
    gui.pointer(at, false);
    return frame();
  }

  FilePickerResult escape() {
    ImGui::GetIO().KeysDown[kEscapeIndex] = true;
    const FilePickerResult result = frame();
    // Escape is held for one frame only, so the next escape() is a new press.
    ImGui::GetIO().KeysDown[kEscapeIndex] = false;
    return result;
  }

  // The middle of list row `index`, from where the list's scroll area lies.
  ImVec2 row_centre(std::size_t index) const {
    for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows) {
      if (std::string_view(window->Name).starts_with("##file-picker/##entries")) {
        // Same row arithmetic as the browser: with a 13-pixel line, spacing 4 and padding 8, row
        // 1's centre lies 8 + 23 + 9.5 = 40.5 below the inner top; x sits 40 in, on the label.
        const float row = ImGui::GetTextLineHeight() + 6.0f;
        const float step = row + ImGui::GetStyle().ItemSpacing.y;
        return ImVec2(window->InnerRect.Min.x + 40.0f, window->InnerRect.Min.y +
                                                           ImGui::GetStyle().WindowPadding.y +
                                                           step * static_cast<float>(index) + row * 0.5f);
      }
    }
    ADD_FAILURE() << "no list drawn";
    return ImVec2(0.0f, 0.0f);
  }

  // Frames enough for the window to fit its content and centre itself again.
  void settle() {
    frame();
    frame();
  }

  bool shows(std::string_view text) const { return drawn_text.find(text) != std::string::npos; }
};

TEST(FilePickerWindow, ShowsTheModeFolderAndListWithinItsWidth) {
  // Three widths cover the clamp: 1280 hits the 560 cap, 400 gives 360 between the limits, and 200
  // falls to the 240 floor.
  for (const float screen : {1280.0f, 400.0f, 200.0f}) {
    PickerRig rig(screen);
    EXPECT_EQ(rig.frame().kind, FilePickerResult::Kind::Nothing);
    rig.settle();
    EXPECT_TRUE(rig.shows("Choose original ROM")) << rig.drawn_text;
    EXPECT_TRUE(rig.shows("Choose the original Orvan Isle 2 UE v1.0 ROM (.vq or .vqc).")) << rig.drawn_text;
    EXPECT_TRUE(rig.shows("File or directory path")) << rig.drawn_text;
    EXPECT_TRUE(rig.shows(platform::path_to_utf8(rig.dir / "roms"))) << rig.drawn_text;
    EXPECT_TRUE(rig.shows("[Folder] Saves")) << rig.drawn_text;
    EXPECT_TRUE(rig.shows("b.vq")) << rig.drawn_text;
    EXPECT_FALSE(rig.shows("notes.txt")) << rig.drawn_text;
    const ImGuiWindow* window = ImGui::FindWindowByName("##file-picker");
    ASSERT_NE(window, nullptr);
    EXPECT_FLOAT_EQ(window->Size.x, std::clamp(screen - 40.0f, 240.0f, 560.0f)) << screen;
  }
}

TEST(FilePickerWindow, FolderRowsOpenAndADoubleClickedFileIsChosenOnce) {
  PickerRig rig;
  rig.settle();
  EXPECT_EQ(rig.click(rig.row_centre(0)).kind, FilePickerResult::Kind::Nothing);  // [Folder] Saves
  EXPECT_EQ(rig.picker.dir(), rig.dir / "roms" / "Saves");
  rig.settle();
  // One click selects the file; a second, quickly, chooses it.
  const ImVec2 file = rig.row_centre(0);
  EXPECT_EQ(rig.click(file).kind, FilePickerResult::Kind::Nothing);
  EXPECT_EQ(rig.picker.selected(), rig.dir / "roms" / "Saves" / "c.vqc");
  // A second press soon after is a double click, and the choice is reported on that press frame,
  // not on release.
  rig.gui.pointer(file, true);
  const FilePickerResult chosen = rig.frame();
  ASSERT_EQ(chosen.kind, FilePickerResult::Kind::Chosen);
  EXPECT_EQ(chosen.path, rig.dir / "roms" / "Saves" / "c.vqc");
  rig.gui.pointer(file, false);
  // Once finished, the picker reports Nothing and its popup is no longer active.
  EXPECT_EQ(rig.frame().kind, FilePickerResult::Kind::Nothing);
  EXPECT_EQ(ImGui::FindWindowByName("##file-picker")->Active, false) << "the window is gone";
}

TEST(FilePickerWindow, EscapeOrAClickOutsideCancels) {
  PickerRig by_key;
  by_key.frame();
  EXPECT_EQ(by_key.escape().kind, FilePickerResult::Kind::Cancelled);
  // A second Escape reports Nothing because the picker already finished.
  EXPECT_EQ(by_key.escape().kind, FilePickerResult::Kind::Nothing);

  PickerRig by_click;
  by_click.settle();
  // A click inside the window, here opening the Saves folder, does not cancel; a press at the
  // screen's corner, outside the centred window, does.
  EXPECT_EQ(by_click.click(by_click.row_centre(0)).kind, FilePickerResult::Kind::Nothing);
  by_click.gui.pointer(ImVec2(5.0f, 5.0f), true);
  EXPECT_EQ(by_click.frame().kind, FilePickerResult::Kind::Cancelled);
}

TEST(FilePickerWindow, MessageShowsBelowTheList) {
  PickerRig rig;
  // A path to a file of the wrong type makes accept fail, and the picker's message then appears in
  // the drawn text.
  rig.picker.set_path_text(platform::path_to_utf8(rig.dir / "roms" / "notes.txt"));
  EXPECT_EQ(rig.picker.accept(), std::nullopt);
  rig.frame();
  rig.frame();
  EXPECT_TRUE(rig.shows("Choose a vq, vqc file")) << rig.drawn_text;
}

}  // namespace
}  // namespace orv2::desktop::ui
