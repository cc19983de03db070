#include "core/json/document.hpp"

#include <algorithm>
#include <vector>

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

Value with_sorted_keys(const Value& value) {
  if (value.is_array()) {
    Value list = Value::array();
    for (const Value& item : value) list.push_back(with_sorted_keys(item));
    return list;
  }
  if (!value.is_object()) return value;
  std::vector<const std::string*> keys;
  for (const auto& [key, item] : value.items()) keys.push_back(&key);
  // std::string compares as unsigned bytes, so UTF-8 text sorts by byte value.
  std::ranges::sort(keys, [](const std::string* a, const std::string* b) { return *a < *b; });
  Value sorted = Value::object();
  for (const std::string* key : keys) sorted[*key] = with_sorted_keys(value.at(*key));
  return sorted;
}

std::string write_document_sorted(const Value& value) { return write_document(with_sorted_keys(value)); }

}  // namespace orv2::json
