#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/json/tree_builder.hpp"
#include "desktop/settings/settings_json.hpp"

namespace orv2::desktop::settings {
namespace {

using json::Value;

// Line and column (both from 1; column 0 before the first character of a line) of the place
// where reading stopped, `consumed` bytes into the text.
std::string at_line_column(std::string_view text, std::size_t consumed) {
  consumed = std::min(consumed, text.size());
  const std::string_view before = text.substr(0, consumed);
  const auto line = 1 + std::count(before.begin(), before.end(), '\n');
  const auto last_break = before.rfind('\n');
  const auto column = last_break == std::string_view::npos ? consumed : consumed - last_break - 1;
  return fmt::format(" at line {} column {}", line, column);
}

}  // namespace

std::expected<json::Value, std::string> parse_settings_text(std::string_view text) {
  // The parser library would skip a byte-order mark; a settings file must not start with one.
  if (text.starts_with("\xEF\xBB\xBF")) return std::unexpected("expected value" + at_line_column(text, 1));
  Value root;
  // A repeated key counts with its last value, as the settings file has always been read.
  json::TreeBuilder builder(root, json::DuplicateKeys::LastWins);
  if (Value::sax_parse(text, &builder, nlohmann::json::input_format_t::json, true, false)) return root;

  const std::size_t at = builder.error_position();
  const std::string_view library_text = builder.error();
  std::string what;
  if (library_text.find("; expected end of input") != std::string_view::npos) {
    what = "trailing characters";
  } else if (library_text.find("number overflow") != std::string_view::npos) {
    what = "number out of range";
  } else if (at >= text.size()) {
    what = "unexpected end of input";
  } else {
    what = "syntax error";
  }
  return std::unexpected(what + at_line_column(text, at));
}

}  // namespace orv2::desktop::settings
