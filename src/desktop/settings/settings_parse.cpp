#include "core/json/field_wording.hpp"
#include "desktop/settings/settings_json.hpp"

namespace orv2::desktop::settings {

std::expected<json::Value, std::string> parse_settings_text(std::string_view text) {
  // A repeated key counts with its last value, as the settings file has always been read.
  auto tree = json::parse(text, {.duplicates = json::DuplicateKeys::LastWins, .wording = &json::field_wording()});
  if (!tree) return std::unexpected(std::move(tree.error().message));
  return std::move(*tree);
}

}  // namespace orv2::desktop::settings
