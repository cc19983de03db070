/*
 * Turns a Settings record into the indented JSON text of the settings file, writing the keys in a
 * fixed order through IndentedWriter. Enumerations with data (an Integer zoom, a Vqt filter)
 * become one-key objects and the others bare names. Absent optionals become null. Unknown keys the
 * file once held are not kept, and the old "Corner" name is never written.
 */
#include "desktop/settings/indented_writer.hpp"
#include "desktop/settings/settings.hpp"

namespace orv2::desktop::settings {
namespace {

// Only two outputs, so Modern is always written under its current name.
std::string_view hud_style_name(HudStyle style) { return style == HudStyle::Classic ? "Classic" : "Modern"; }

std::string_view character_name(Character character) { return character == Character::Vello ? "Vello" : "Tammo"; }

// The return after the switch gives "Off" for a value outside the four enumerators.
std::string_view widescreen_name(Widescreen widescreen) {
  switch (widescreen) {
    case Widescreen::Off:
      return "Off";
    case Widescreen::Wide16x9:
      return "Wide16x9";
    case Widescreen::Wide21x9:
      return "Wide21x9";
    case Widescreen::WindowSize:
      return "WindowSize";
  }
  return "Off";
}

// Falls back to "Native" in the same way for a value outside the enumerators.
std::string_view camera_zoom_name(CameraZoom zoom) {
  switch (zoom) {
    case CameraZoom::Native:
      return "Native";
    case CameraZoom::Zoom125:
      return "Zoom125";
    case CameraZoom::Zoom150:
      return "Zoom150";
    case CameraZoom::Zoom200:
      return "Zoom200";
  }
  return "Native";
}

}  // namespace

// The keys come in the same order as the reader's field list, and the output ends at the closing
// brace with no newline.
std::string write_settings(const Settings& s) {
  IndentedWriter w;
  w.open_object();
  w.unsigned_number("version", s.version);
  w.open_array("window_size");
  // An empty key writes a bare array element.
  w.float_number({}, s.window_size[0]);
  w.float_number({}, s.window_size[1]);
  w.close_array();
  w.boolean("fullscreen", s.fullscreen);
  // An Auto zoom is written as a bare name and an Integer zoom as {"Integer": factor}, both of
  // which read_json for Zoom accepts.
  if (s.zoom.kind == Zoom::Kind::Auto) {
    w.text("zoom", "Auto");
  } else {
    w.open_object("zoom");
    w.unsigned_number("Integer", s.zoom.factor);
    w.close_object();
  }
  w.boolean("integer_scaling", s.integer_scaling);
  if (s.filter.kind == FilterKind::Vqt) {
    w.open_object("filter");
    w.unsigned_number("Vqt", s.filter.preset);
    w.close_object();
  } else {
    w.text("filter", filter_kind_name(s.filter.kind));
  }
  w.text("hud_style", hud_style_name(s.hud_style));
  w.float_number("volume", s.volume);
  w.float_number("music_volume", s.music_volume);
  w.float_number("effects_volume", s.effects_volume);
  w.boolean("muted", s.muted);
  w.float_number("dead_zone", s.dead_zone);
  if (s.preferred_controller) {
    w.text("preferred_controller", *s.preferred_controller);
  } else {
    w.null("preferred_controller");
  }
  w.open_array("bindings");
  // Every list is written, including empty ones as [], so the file always holds one list per
  // action.
  for (const auto& list : s.bindings.lists) {
    w.open_array();
    for (const desktop::input::Button& button : list) {
      w.open_object();
      if (button.is_key()) {
        w.text("Key", button.key);
      } else {
        w.text("Pad", desktop::input::pad_button_name(button.pad));
      }
      w.close_object();
    }
    w.close_array();
  }
  w.close_array();
  // Written in source, base, importer version, schema version order. The reader also accepts this
  // order in array form.
  if (s.vivid_installation) {
    const vivid::CacheKey& key = *s.vivid_installation;
    w.open_object("vivid_installation");
    w.text("source_sha256", key.source_sha256);
    w.text("base_sha256", key.base_sha256);
    w.unsigned_number("importer_version", key.importer_version);
    w.unsigned_number("schema_version", key.schema_version);
    w.close_object();
  } else {
    w.null("vivid_installation");
  }
  w.boolean("vivid_mode", s.vivid_mode);
  w.text("character", character_name(s.character));
  w.text("widescreen", widescreen_name(s.widescreen));
  w.text("camera_zoom", camera_zoom_name(s.camera_zoom));
  w.boolean("motion_smoothing", s.motion_smoothing);
  w.boolean("expanded_levels", s.expanded_levels);
  w.boolean("show_toolbar", s.show_toolbar);
  if (s.vanilla) {
    w.open_object("vanilla");
    w.text("revision", s.vanilla->revision);
    w.text("sha256", s.vanilla->sha256);
    w.close_object();
  } else {
    w.null("vanilla");
  }
  w.close_object();
  return w.str();
}

}  // namespace orv2::desktop::settings
