#pragma once

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace orv2::json {

class Wording;

// A parsed document tree. Numbers keep their kind apart (unsigned, signed, floating), and
// object keys stay in document order so that a tree written back reads the same.
using Value = nlohmann::ordered_json;

// A read failure: one message that names the place in the document.
struct JsonError {
  std::string message;
};

template <class T>
using JsonResult = std::expected<T, JsonError>;

// A list of records, each written by its own write_json (found by argument-dependent lookup).
template <class Range>
Value write_list(const Range& items) {
  Value list = Value::array();
  for (const auto& item : items) list.push_back(write_json(item));
  return list;
}

// Arrays and objects nested deeper than this fail to parse. Every document this program reads
// stays within a handful of levels; the limit keeps the tree (whose copies and comparisons recurse)
// and the stack of whatever walks it bounded, whatever the file holds.
inline constexpr std::size_t kMaxNesting = 128;

enum class DuplicateKeys {
  Reject,       // a key twice in one object fails the parse
  LastWins,     // the last occurrence counts, in the place of the first
  RejectAtTop,  // refused in the top object; below it the last occurrence counts
};

struct ParseRules {
  DuplicateKeys duplicates = DuplicateKeys::Reject;
  bool leave_trailing_text = false;   // stop after the top value instead of refusing what follows
  const Wording* wording = nullptr;   // the messages' wording; none: the asset documents'
};

// Parses one JSON document: RFC 8259 only, no byte-order mark, at most kMaxNesting levels.
JsonResult<Value> parse(std::string_view text, const ParseRules& rules);

// The strict rules of the asset documents: no key twice in one object, nothing but whitespace
// after the top value.
JsonResult<Value> parse_document(std::string_view text);

// The same rules for the top value, but the text after it is left unread: for documents whose
// own checks must be reported before trailing text is (the caller then runs parse_document).
JsonResult<Value> parse_leading_value(std::string_view text);

// Sets the member `key` of an object, replacing its value when the key is there, else adding it
// at the end, and returns the member's value. No other member is copied, however deep.
Value& set_member(Value& object, std::string_view key, Value value);

// Pretty-prints with a two-space indent and a trailing newline, keys in the tree's order.
std::string write_document(const Value& value);

// The tree with every object's keys in ascending byte order, at every depth (inside lists too):
// the form of the documents that are assembled as generic values.
Value with_sorted_keys(const Value& value);

// The same as write_document, with every object's keys in ascending byte order.
std::string write_document_sorted(const Value& value);

}  // namespace orv2::json
