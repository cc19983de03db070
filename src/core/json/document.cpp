#include "core/json/document.hpp"

#include <algorithm>

#include "core/json/tree_builder.hpp"
#include "core/json/wording.hpp"

namespace orv2::json {
namespace {

// Line (from 1) and column (bytes into the line, 0 before its first) after `offset` bytes.
void locate(std::string_view text, std::size_t offset, ParseFailure& failure) {
  offset = std::min(offset, text.size());
  const std::string_view before = text.substr(0, offset);
  failure.line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
  const auto last_break = before.rfind('\n');
  failure.column = last_break == std::string_view::npos ? offset : offset - last_break - 1;
}

// The offset just past the bracket that opens level `limit` + 1, in a text whose first part up to
// there is well-formed (the parser got there).
std::size_t offset_past_nesting(std::string_view text, std::size_t limit) {
  std::size_t depth = 0;
  bool in_string = false;
  bool escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return i + 1;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return text.size();
}

}  // namespace

JsonResult<Value> parse(std::string_view text, const ParseRules& rules) {
  const Wording& wording = rules.wording != nullptr ? *rules.wording : asset_wording();
  if (text.starts_with("\xEF\xBB\xBF")) {
    auto failure = ParseFailure::of(ParseFailure::Kind::ByteOrderMark);
    locate(text, 1, failure);
    return std::unexpected(wording.parse_failure(failure));
  }
  Value root;
  TreeBuilder builder(root, rules.duplicates);
  // Strict mode makes anything but whitespace after the top value an error.
  if (Value::sax_parse(text, &builder, nlohmann::json::input_format_t::json, !rules.leave_trailing_text, false)) {
    return root;
  }
  ParseFailure failure = builder.failure();
  if (failure.kind == ParseFailure::Kind::TooDeep) {
    locate(text, offset_past_nesting(text, kMaxNesting), failure);
  } else {
    if (failure.kind == ParseFailure::Kind::Syntax && builder.error_position() >= text.size()) {
      failure.kind = ParseFailure::Kind::EndOfInput;
    }
    locate(text, builder.error_position(), failure);
  }
  return std::unexpected(wording.parse_failure(failure));
}

JsonResult<Value> parse_document(std::string_view text) { return parse(text, ParseRules{}); }

JsonResult<Value> parse_leading_value(std::string_view text) {
  return parse(text, ParseRules{.leave_trailing_text = true});
}

Value& set_member(Value& object, std::string_view key, Value value) {
  auto& members = object.get_ref<Value::object_t&>();
  for (auto& [name, member] : members) {
    if (name == key) {
      member = std::move(value);
      return member;
    }
  }
  if (members.size() == members.capacity()) {
    // A member's key is const, so moving a member may throw, and the vector's own growth copies
    // every member (recursively, to the bottom of its value). Move the values over instead.
    Value::object_t grown;
    grown.reserve(std::max<std::size_t>(4, members.size() * 2));
    for (auto& [name, member] : members) grown.emplace_back(name, std::move(member));
    members.swap(grown);
  }
  members.emplace_back(std::string(key), std::move(value));
  return members.back().second;
}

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
