#include "core/json/struct_reader.hpp"
#include "desktop/settings/settings_json.hpp"

namespace orv2::desktop::settings {

std::expected<json::Value, std::string> parse_settings_text(std::string_view text) {
  // A repeated key counts with its last value, as the settings file has always been read.
  return json::parse_with_place(text, json::DuplicateKeys::LastWins);
}

}  // namespace orv2::desktop::settings
