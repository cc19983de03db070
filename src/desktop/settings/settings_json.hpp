#pragma once

// The settings file's JSON side: parsing its text into a tree, and reading the record from a tree
// with messages in the wording users of the file already know ("invalid type: ..., expected ...").

#include <expected>
#include <string>
#include <string_view>

#include "core/json/document.hpp"
#include "desktop/settings/settings.hpp"

namespace orv2::desktop::settings {

// Parses one JSON value. Unlike the asset documents, a key repeated in an object counts once, with
// its last value. A failure names where reading stopped: "... at line 3 column 7".
std::expected<json::Value, std::string> parse_settings_text(std::string_view text);

// Reads the record from a tree (object or array form) without validating it.
std::expected<Settings, std::string> read_settings(const json::Value& value);

// The whole load after the file is read: parse, migrate, complete the bindings, read, validate.
std::expected<Settings, std::string> settings_from_text(std::string_view text);

// The JSON form of one button, as the file stores it: {"Key": name} or {"Pad": name}.
json::Value button_json(const desktop::input::Button& button);

}  // namespace orv2::desktop::settings
