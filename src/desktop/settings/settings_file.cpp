// Loading (with migration of older layouts), validation and saving of the settings file.

#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "desktop/settings/settings.hpp"
#include "desktop/settings/settings_json.hpp"
#include "desktop/settings/settings_migration.hpp"
#include "platform/file.hpp"
#include "runtime/atomic_write.hpp"

namespace orv2::desktop::settings {
namespace {

// Window sizes a window can plausibly have, in logical units.
constexpr float kMinWindowWidth = 480.0f;
constexpr float kMinWindowHeight = 400.0f;
constexpr float kMaxWindowSide = 7680.0f;

constexpr float kMinDeadZone = 0.1f;
constexpr float kMaxDeadZone = 0.8f;

constexpr std::uint8_t kMaxZoomFactor = 8;

// The file the program writes is about 2 KB; one far larger is not a settings file.
constexpr std::uint64_t kSettingsFileLimit = 1u << 20;

}  // namespace

std::expected<Settings, std::string> Settings::load(const std::filesystem::path& path) {
  // The same limit is passed to read_error_message, so the message for a refused large file names
  // it: "file is larger than 1048576 bytes".
  auto bytes = platform::read_file(path, kSettingsFileLimit);
  if (!bytes) {
    // A first start has no file yet; it is created only when the settings are saved.
    if (platform::is_not_found(bytes.error())) return Settings{};
    return std::unexpected(platform::read_error_message(bytes.error(), kSettingsFileLimit));
  }
  return settings_from_text(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

// The stages run in this order so that read_settings sees only the current layout, with older
// layouts rewritten in the tree and short binding lists filled. Validation runs last and clamps
// the record, and any stage can stop the load with its own message.
std::expected<Settings, std::string> settings_from_text(std::string_view text) {
  auto tree = parse_settings_text(text);
  if (!tree) return std::unexpected(std::move(tree.error()));
  migrate_settings_tree(*tree);
  complete_binding_lists(*tree);
  auto settings = read_settings(*tree);
  if (!settings) return std::unexpected(std::move(settings.error()));
  if (auto valid = settings->validate(); !valid) return std::unexpected(std::move(valid.error()));
  return settings;
}

std::expected<void, std::string> Settings::validate() {
  // This runs after migration, so a version that migration leaves alone, such as 0 or 4, fails
  // here.
  if (version != kSettingsVersion) return std::unexpected(fmt::format("Settings version {} is unsupported", version));
  if (filter.kind == FilterKind::Vqt && filter.preset >= kVqtPresetCount) {
    return std::unexpected(std::string("VQT preset must be in 1-A through 4-H"));
  }
  // Each side is checked before its clamp because std::clamp passes a NaN through. A bad height
  // leaves the width already clamped.
  if (!std::isfinite(window_size[0])) return std::unexpected(std::string("Invalid window size"));
  window_size[0] = std::clamp(window_size[0], kMinWindowWidth, kMaxWindowSide);
  if (!std::isfinite(window_size[1])) return std::unexpected(std::string("Invalid window size"));
  window_size[1] = std::clamp(window_size[1], kMinWindowHeight, kMaxWindowSide);
  // An Auto zoom keeps its factor as it is. An Integer factor of 0 becomes 1 and 200 becomes 8.
  if (zoom.kind == Zoom::Kind::Integer) zoom.factor = std::clamp<std::uint8_t>(zoom.factor, 1, kMaxZoomFactor);
  // All four values are checked before any is clamped, so a NaN among them leaves every volume and
  // the dead zone as they were.
  const bool all_finite = std::isfinite(volume) && std::isfinite(music_volume) && std::isfinite(effects_volume) &&
                          std::isfinite(dead_zone);
  if (!all_finite) return std::unexpected(std::string("Invalid audio or controller setting"));
  volume = std::clamp(volume, 0.0f, 1.0f);
  music_volume = std::clamp(music_volume, 0.0f, 1.0f);
  effects_volume = std::clamp(effects_volume, 0.0f, 1.0f);
  dead_zone = std::clamp(dead_zone, kMinDeadZone, kMaxDeadZone);
  return bindings.validate();
}

std::expected<void, std::string> Settings::save(const std::filesystem::path& path) const {
  // Validation clamps, so it runs on a copy; the file gets the clamped values and this record
  // keeps its own.
  Settings copy = *this;
  if (auto valid = copy.validate(); !valid) return valid;
  const std::string text = write_settings(copy);
  const auto* data = reinterpret_cast<const std::uint8_t*>(text.data());
  // A copy that fails validation has already returned, so an existing file is left as it was. On a
  // write failure, only the error's message is passed on.
  if (auto written = runtime::write_file_atomic(path, std::span(data, text.size())); !written) {
    return std::unexpected(written.error().message);
  }
  return {};
}

}  // namespace orv2::desktop::settings
