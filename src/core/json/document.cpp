#include "core/json/document.hpp"

#include "core/json/tree_builder.hpp"

namespace orv2::json {
namespace {

JsonResult<Value> parse_value(std::string_view text, bool reject_trailing_text) {
  if (text.starts_with("\xEF\xBB\xBF")) {
    return std::unexpected(JsonError{"a byte-order mark before the document is not allowed"});
  }
  Value root;
  TreeBuilder builder(root, DuplicateKeys::Reject);
  // Strict mode makes anything but whitespace after the top value an error.
  const bool ok =
      Value::sax_parse(text, &builder, nlohmann::json::input_format_t::json, reject_trailing_text, false);
  if (!ok) {
    return std::unexpected(JsonError{builder.error()});
  }
  return root;
}

}  // namespace

JsonResult<Value> parse_document(std::string_view text) { return parse_value(text, true); }

JsonResult<Value> parse_leading_value(std::string_view text) { return parse_value(text, false); }

std::string write_document(const Value& value) { return value.dump(2) + "\n"; }

std::string write_document_sorted(const Value& value) {
  // nlohmann::json keeps object keys in a std::map, ordered by byte value.
  const nlohmann::json sorted = nlohmann::json::parse(value.dump());
  return sorted.dump(2) + "\n";
}

}  // namespace orv2::json
