#pragma once

// Dear ImGui without a renderer: a context with a display size and a built font atlas, so that
// the program's real GUI code can run frame by frame in a test. Pointer input is set directly.

#include <imgui.h>

namespace orv2::test {

class HeadlessGui {
 public:
  explicit HeadlessGui(float width = 1280.0f, float height = 720.0f) : context_(ImGui::CreateContext()) {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(width, height);
    io.DeltaTime = 1.0f / 60.0f;
    io.IniFilename = nullptr;
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  }
  ~HeadlessGui() { ImGui::DestroyContext(context_); }
  HeadlessGui(const HeadlessGui&) = delete;
  HeadlessGui& operator=(const HeadlessGui&) = delete;

  // The primary button down or up at a point, for the next frame.
  void pointer(ImVec2 at, bool down) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = at;
    io.MouseDown[0] = down;
  }

 private:
  ImGuiContext* context_;
};

}  // namespace orv2::test
