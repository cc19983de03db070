#pragma once

// The import rig's App (fake jobs and caches, the synthetic colour edition at hand) drawn through
// the program's own central panel and menus in a renderer-less Dear ImGui, frame by frame. The
// textures keep their pictures, and what the central panel painted can be read back by texture.

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <imgui.h>

#include "desktop/app/app_core.hpp"
#include "desktop/ui/file_picker_sdl.hpp"
#include "desktop/ui/game_view_sdl.hpp"
#include "desktop/ui/menu_screens_sdl.hpp"
#include "tests/support/headless_gui.hpp"
#include "tests/support/import_rig.hpp"

namespace orv2::test {

// Textures by id with their pictures; counts what was made, written again and released.
class KeptTextures final : public desktop::app::GuiTextures {
 public:
  desktop::app::TextureId create(std::string_view name, const desktop::app::RgbaPicture& picture) override {
    names.emplace_back(name);
    pictures[++made] = picture;
    return made;
  }
  void replace(desktop::app::TextureId texture, const desktop::app::RgbaPicture& picture) override {
    ++replaced;
    pictures[texture] = picture;
  }
  void release(desktop::app::TextureId texture) override {
    ++released;
    pictures.erase(texture);
  }
  desktop::app::TextureId made = 0;
  std::size_t replaced = 0;
  std::size_t released = 0;
  std::vector<std::string> names;
  std::map<desktop::app::TextureId, desktop::app::RgbaPicture> pictures;
};

// The rectangle covered by one texture's quads in the last frame, in points.
struct PaintedImage {
  ImVec2 min, max;   // the quads' corners
  ImVec4 clip;       // the clip rectangle of the first command that painted it
};

struct GuiImportRig {
  // The id the shell's frame texture has here; far from the ids the App's textures get.
  static constexpr desktop::app::TextureId kFrameTexture = 1000;

  HeadlessGui gui;
  KeptTextures textures;  // outlives the App, which lets its textures go when it ends
  ImportRig rig;
  desktop::gamepad::Controllers controllers{nullptr};
  std::string drawn_text;  // the last frame's menu windows as text

  explicit GuiImportRig(ImportRig::Options options = {}, float width = 1280.0f, float height = 720.0f)
      : gui(width, height), rig(std::move(options)) {}
  GuiImportRig(const GuiImportRig&) = delete;
  GuiImportRig& operator=(const GuiImportRig&) = delete;

  desktop::app::AppCore& core() { return *rig.core; }

  void resize(float width, float height) { ImGui::GetIO().DisplaySize = ImVec2(width, height); }

  // One window frame with these keys pressed (down, then up at once).
  desktop::app::FrameRequests frame(const std::vector<std::string>& keys = {}) {
    rig.now += 1'000'000'000 / 60 + 1;
    desktop::app::FrameEvents events;
    events.now_ns = rig.now;
    for (const std::string& key : keys) events.keys.push_back({key, true, false});
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    events.window_size = {display.x, display.y};
    desktop::app::FrameRequests requests;
    core().begin_frame(events, requests);
    ImGui::NewFrame();
    desktop::ui::UiFrame ui{core(), requests, &controllers, &textures};
    const std::optional<ImRect> strip = desktop::ui::show_game_view(ui, kFrameTexture, 0.0f);
    drawn_text.clear();
    ImGuiIO& io = ImGui::GetIO();
    io.ClipboardUserData = &drawn_text;
    io.SetClipboardTextFn = [](void* text, const char* logged) { static_cast<std::string*>(text)->append(logged); };
    ImGui::LogToClipboard();
    desktop::ui::show_menus(ui, strip);
    ImGui::LogFinish();
    desktop::ui::show_file_browser(core());
    ImGui::Render();
    core().end_frame(events, requests);
    for (const std::string& key : keys) core().input().set(desktop::input::Button::key_named(key), false);
    return requests;
  }

  bool shows(std::string_view text) const { return drawn_text.find(text) != std::string::npos; }

  // Where the last frame painted `texture`, none when it did not.
  static std::optional<PaintedImage> painted(desktop::app::TextureId texture) {
    const ImDrawData* data = ImGui::GetDrawData();
    if (data == nullptr) return std::nullopt;
    std::optional<PaintedImage> found;
    for (int l = 0; l < data->CmdListsCount; ++l) {
      const ImDrawList* list = data->CmdLists[l];
      for (const ImDrawCmd& cmd : list->CmdBuffer) {
        if (cmd.UserCallback != nullptr || cmd.GetTexID() != reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture))) continue;
        for (unsigned i = 0; i < cmd.ElemCount; ++i) {
          const ImDrawVert& v = list->VtxBuffer[cmd.VtxOffset + list->IdxBuffer[cmd.IdxOffset + i]];
          if (!found) {
            found = PaintedImage{v.pos, v.pos, cmd.ClipRect};
            continue;
          }
          found->min = ImVec2(std::min(found->min.x, v.pos.x), std::min(found->min.y, v.pos.y));
          found->max = ImVec2(std::max(found->max.x, v.pos.x), std::max(found->max.y, v.pos.y));
        }
      }
    }
    return found;
  }
};

}  // namespace orv2::test
