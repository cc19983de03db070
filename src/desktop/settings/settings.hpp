#pragma once

// Every user preference of the desktop program, with the identities of the installed game data.

#include <array>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "desktop/input/bindings.hpp"
#include "desktop/settings/filter.hpp"
#include "vivid/cache_key.hpp"

namespace orv2::desktop::settings {

// Window scale: fit to the window, or a whole-number factor (1..8 once validated).
struct Zoom {
  enum class Kind : std::uint8_t { Auto, Integer };
  Kind kind = Kind::Auto;
  std::uint8_t factor = 0;  // the factor when kind is Integer

  static constexpr Zoom integer(std::uint8_t factor) { return Zoom{Kind::Integer, factor}; }
  friend bool operator==(const Zoom&, const Zoom&) = default;
};

// The in-level status bar's look. A stored "Corner" reads as Modern.
enum class HudStyle : std::uint8_t { Classic, Modern };

enum class Character : std::uint8_t { Vello, Tammo };

// The view's aspect; WindowSize follows the window.
enum class Widescreen : std::uint8_t { Off, Wide16x9, Wide21x9, WindowSize };

// The view's visible height: 144, 180, 216 or 288 console pixels.
enum class CameraZoom : std::uint8_t { Native, Zoom125, Zoom150, Zoom200 };

// The imported original cartridge image, as the settings file records it.
struct VanillaInstall {
  std::string revision;  // the accepted image's revision name
  std::string sha256;    // the image's digest, 64 lower-case hexadecimal digits

  friend bool operator==(const VanillaInstall&, const VanillaInstall&) = default;
};

// The only layout version this program reads and writes.
inline constexpr std::uint32_t kSettingsVersion = 3;

// Fields in document order: the order they are written and the order of the array form.
struct Settings {
  std::uint32_t version = kSettingsVersion;                 // layout version; only 3 is valid
  std::array<float, 2> window_size = {800.0f, 720.0f};      // inner width, height in logical units
  bool fullscreen = false;
  Zoom zoom;                                                // Auto
  bool integer_scaling = true;                              // draw the picture at whole multiples
  Filter filter;                                            // Gray
  HudStyle hud_style = HudStyle::Classic;
  float volume = 0.7f;                                      // overall, 0..1
  float music_volume = 1.0f;                                // within the overall volume, 0..1
  float effects_volume = 1.0f;                              // within the overall volume, 0..1
  bool muted = false;
  float dead_zone = 0.3f;                                   // left stick, 0.1..0.8
  std::optional<std::string> preferred_controller;          // a gamepad's identity, 32 hex digits
  desktop::input::Bindings bindings = desktop::input::Bindings::defaults();
  std::optional<vivid::CacheKey> vivid_installation;        // the installed colour edition's cache entry
  bool vivid_mode = false;
  Character character = Character::Vello;
  Widescreen widescreen = Widescreen::Off;
  CameraZoom camera_zoom = CameraZoom::Native;
  bool motion_smoothing = false;                            // on displays faster than 60 Hz
  bool expanded_levels = true;                              // pipe-joined sections as one map
  bool show_toolbar = true;
  std::optional<VanillaInstall> vanilla;

  // Reads and validates the settings file; a missing file gives the defaults.
  static std::expected<Settings, std::string> load(const std::filesystem::path& path);

  // Checks the record and clamps what may be clamped; stops at the first failure.
  std::expected<void, std::string> validate();

  // Validates a copy and writes it atomically; this record is left as it is.
  std::expected<void, std::string> save(const std::filesystem::path& path) const;

  // The view size in console pixels (width, height) for a window of the given size.
  std::pair<std::uint32_t, std::uint32_t> view_size_for_window(std::uint32_t width, std::uint32_t height) const;
  // The view size for the stored window size.
  std::pair<std::uint32_t, std::uint32_t> view_size() const;

  friend bool operator==(const Settings&, const Settings&) = default;
};

// Where the settings file and the save file lie.
struct SettingsPaths {
  std::filesystem::path settings;  // <roaming>/orv2-port/config/settings.json
  std::filesystem::path save;      // <local>/orv2-port/data/saves/default.sav
};

std::expected<SettingsPaths, std::string> settings_paths();

// The settings document for a record, in the file's exact layout (no newline at the end).
std::string write_settings(const Settings& settings);

}  // namespace orv2::desktop::settings
