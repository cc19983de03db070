/*
 * Draws the central panel each frame. show_game_view sizes a borderless black window below the top
 * inset and measures its area, clip and framebuffer scale into a Region. It then picks one of
 * three central views: nothing, the live view, or the frozen view. The live view converts the area
 * to physical pixels and lets the core place the game picture in it. It then builds the shapes
 * (backdrop, picture, debug overlays), paints them and records them with the area. The frozen view
 * replays that record recentred under a black dim. The title strip comes only from a live draw.
 */
#include "desktop/ui/game_view_sdl.hpp"

#include <cmath>
#include <cstdint>
#include <variant>

#include "core/front_end/file_select.hpp"
#include "desktop/app/debug_overlays.hpp"
#include "desktop/app/game_view.hpp"
#include "desktop/app/live_view.hpp"

namespace orv2::desktop::ui {
namespace {

using app::MenuScreen;
using app::PointRect;

// The menu screens darken the frozen view with black at this alpha.
constexpr std::uint8_t kFrozenDim = 150;

ImVec2 top_left(const PointRect& rect) { return ImVec2(rect.left, rect.top); }
ImVec2 bottom_right(const PointRect& rect) { return ImVec2(rect.right, rect.bottom); }

ImU32 colour_of(const app::Rgba& colour) { return IM_COL32(colour[0], colour[1], colour[2], colour[3]); }

// The id is widened to pointer width first so that the cast into ImTextureID is a plain
// integer-to-handle conversion.
ImTextureID texture_of(app::TextureId texture) {
  return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture));
}

// Where the region's geometry stands this frame.
struct Region {
  PointRect area;   // the available rectangle, points
  PointRect clip;   // the draw list's clip rectangle
  float ppp = 1.0f;  // physical pixels per point
};

// The live view: placement, shapes painted and kept, the click on the file-select picture; the
// title menu's strip.
std::optional<ImRect> draw_live_view(UiFrame& frame, app::TextureId frame_texture, const Region& region) {
  app::AppCore& core = frame.app;
  // The origin is rounded to whole pixels. For example, left 10.3 points at 2 pixels a point gives
  // 20.6, which becomes 21.
  const float left_px = std::round(region.area.left * region.ppp);
  const float top_px = std::round(region.area.top * region.ppp);
  core.set_game_rect_origin(app::saturating_u32(left_px), app::saturating_u32(top_px));
  // Sizes are floored rather than rounded, so the placement never gets more pixels than the area
  // holds. For example, 640.7 points at 1.5 gives 961.
  const std::uint32_t aw = app::saturating_u32(std::floor(region.area.width() * region.ppp));
  const std::uint32_t ah = app::saturating_u32(std::floor(region.area.height() * region.ppp));
  const app::PixelRect rect = core.place_game_view(aw, ah);
  // The placement's pixel offset is added to the pixel origin and then divided back into points.
  // With origin 0, x 480 and 2 pixels a point, the picture starts at 240 points.
  const float game_left = (left_px + static_cast<float>(rect.x)) / region.ppp;
  const float game_top = (top_px + static_cast<float>(rect.y)) / region.ppp;
  const PointRect game{game_left, game_top, game_left + static_cast<float>(rect.width) / region.ppp,
                       game_top + static_cast<float>(rect.height) / region.ppp};
  const auto [view_width, view_height] = core.view_size();

  app::LiveViewParts parts;
  parts.area = region.area;
  parts.clip = region.clip;
  parts.game = game;
  parts.frame_texture = frame_texture;
  parts.debug_paused = core.debug_paused();
  // Backdrop and overlays need a running game, and the backdrop also needs the texture store.
  if (core.game() != nullptr) {
    if (frame.textures != nullptr) parts.backdrop = core.castle_backdrop_shape(*frame.textures, region.area, region.clip, game);
    parts.overlays = app::debug_overlay_outlines(core.game()->session(), core.debug_panel(),
                                                 {game.left, game.top, game.width(), view_width, view_height});
  }
  std::vector<app::ViewShape> shapes = app::live_view_shapes(parts);
  paint_shapes(*ImGui::GetWindowDrawList(), shapes);
  // The recorded shapes and area are what the frozen view replays while a menu screen is open.
  core.record_view({std::move(shapes), region.area});

  // With no game or an empty placement there is no hit area and no strip.
  if (core.game() == nullptr || rect.width == 0 || rect.height == 0) return std::nullopt;
  const session::Session& session = core.game()->session();
  // The invisible item is placed exactly over the picture, so clicks outside it are not taken.
  ImGui::SetCursorScreenPos(top_left(game));
  const ImVec2 size(game.width(), game.height());
  if (session.mode() == session::SessionMode::Title) {
    // Only hovering: the clicks belong to the title menu.
    ImGui::Dummy(size);
  } else if (ImGui::InvisibleButton("game-view", size) && core.menu_screen() == MenuScreen::Closed &&
             core.file_picker() == nullptr && session.mode() == session::SessionMode::FileSelect) {
    const ImVec2 mouse = ImGui::GetIO().MousePos;
    // The figure's x goes along because the colour screen scrolls with it, which changes the
    // column under the pointer.
    const std::uint8_t cursor_x = std::get<front_end::FileSelect>(session.state).x;
    if (auto target = app::file_select_target_for_click(mouse.x, mouse.y, game.left, game.top, game.width(),
                                                        game.height(), view_width, view_height,
                                                        core.vivid_drawing_active(), cursor_x)) {
      core.click_file_select(*target);
    }
  }
  // The title picture's bottom edge: the 144-line screen is centred in the view.
  const float bottom = game.top + static_cast<float>((static_cast<std::int64_t>(view_height) - 144) / 2 + 144) *
                                      (game.height() / static_cast<float>(view_height));
  // The strip spans the area's full width, from the title picture's bottom edge down.
  return ImRect(ImVec2(region.area.left, bottom), bottom_right(region.area));
}

// The view behind a menu screen: the kept shapes recentred (the live view once, when none was
// kept yet), darkened.
std::optional<ImRect> draw_frozen_view(UiFrame& frame, app::TextureId frame_texture, const Region& region) {
  std::optional<ImRect> strip;
  // A record is replayed recentred, not rescaled. An 800 × 720 record in a 1000 × 600 area lands
  // at (100, −60) and is clipped.
  if (const auto& recorded = frame.app.recorded_view()) {
    paint_shapes(*ImGui::GetWindowDrawList(), app::replayed_shapes(*recorded, region.area, region.clip, region.ppp));
  } else if (frame.app.game() != nullptr) {
    strip = draw_live_view(frame, frame_texture, region);
  }
  // The dim is drawn after the shapes so it lies over them.
  ImGui::GetWindowDrawList()->AddRectFilled(top_left(region.area), bottom_right(region.area),
                                            IM_COL32(0, 0, 0, kFrozenDim));
  return strip;
}

}  // namespace

void paint_shapes(ImDrawList& draw, const std::vector<app::ViewShape>& shapes) {
  for (const app::ViewShape& shape : shapes) {
    // The negated comparisons also skip shapes whose clip size is NaN.
    if (!(shape.clip.width() > 0.0f) || !(shape.clip.height() > 0.0f)) continue;
    // Intersecting with the current clip keeps a shape from drawing outside the window, whatever
    // its own clip says.
    draw.PushClipRect(top_left(shape.clip), bottom_right(shape.clip), true);
    switch (shape.kind) {
      case app::ViewShape::Kind::Image:
        draw.AddImage(texture_of(shape.texture), top_left(shape.rect), bottom_right(shape.rect));
        break;
      case app::ViewShape::Kind::Outline:
        // Half a point in, so that the 1-point line lies inside the box.
        draw.AddRect(ImVec2(shape.rect.left + 0.5f, shape.rect.top + 0.5f),
                     ImVec2(shape.rect.right - 0.5f, shape.rect.bottom - 0.5f), colour_of(shape.colour), 0.0f, 0,
                     1.0f);
        break;
      case app::ViewShape::Kind::Text:
        draw.AddText(ImGui::GetFont(), shape.font_size, top_left(shape.rect), colour_of(shape.colour),
                     shape.text.c_str());
        break;
    }
    // The clip is popped once per pushed shape, so the draw list's clip stack ends balanced.
    draw.PopClipRect();
  }
}

std::optional<ImRect> show_game_view(UiFrame& frame, app::TextureId frame_texture, float top_inset) {
  app::AppCore& core = frame.app;
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  // The window starts below the inset, and its height is held at zero when the inset exceeds the
  // work area.
  ImGui::SetNextWindowPos(ImVec2(viewport->WorkPos.x, viewport->WorkPos.y + top_inset));
  ImGui::SetNextWindowSize(ImVec2(viewport->WorkSize.x, std::max(viewport->WorkSize.y - top_inset, 0.0f)));
  // No padding, border or rounding, so the content area is the whole window.
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
  // The black background is also all the Empty view shows.
  ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(0, 0, 0, 255));
  ImGui::Begin("central", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoBringToFrontOnFocus |
                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav);
  // A non-positive framebuffer scale falls back to 1, so the divisions by ppp stay finite.
  const float scale = ImGui::GetIO().DisplayFramebufferScale.x;
  Region region;
  region.ppp = scale > 0.0f ? scale : 1.0f;
  const ImVec2 origin = ImGui::GetCursorScreenPos();
  const ImVec2 avail = ImGui::GetContentRegionAvail();
  region.area = {origin.x, origin.y, origin.x + avail.x, origin.y + avail.y};
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImVec2 clip_min = draw->GetClipRectMin();
  const ImVec2 clip_max = draw->GetClipRectMax();
  region.clip = {clip_min.x, clip_min.y, clip_max.x, clip_max.y};
  // The core gets the central size in whole pixels, floored as in the live placement.
  core.set_central_size(app::saturating_u32(std::floor(avail.x * region.ppp)),
                        app::saturating_u32(std::floor(avail.y * region.ppp)));

  std::optional<ImRect> strip;
  switch (core.central_view()) {
    case app::CentralView::Empty:  // the panel's black fill
      break;
    case app::CentralView::Live:
      strip = draw_live_view(frame, frame_texture, region);
      break;
    case app::CentralView::Frozen:
      strip = draw_frozen_view(frame, frame_texture, region);
      break;
  }
  // The style pushes are read at Begin, so they are popped after End. Three vars match the three
  // pushes.
  ImGui::End();
  ImGui::PopStyleColor();
  ImGui::PopStyleVar(3);
  return strip;
}

}  // namespace orv2::desktop::ui
