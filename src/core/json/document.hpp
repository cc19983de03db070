#pragma once

#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace orv2::json {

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

// Parses one JSON document by the strict rules of the asset documents: RFC 8259 only, no
// byte-order mark, no key twice in one object, nothing but whitespace after the top value.
JsonResult<Value> parse_document(std::string_view text);

// The same rules for the top value, but the text after it is left unread: for documents whose
// own checks must be reported before trailing text is (the caller then runs parse_document).
JsonResult<Value> parse_leading_value(std::string_view text);

// Pretty-prints with a two-space indent and a trailing newline, keys in the tree's order.
std::string write_document(const Value& value);

// The tree with every object's keys in ascending byte order, at every depth (inside lists too):
// the form of the documents that are assembled as generic values.
Value with_sorted_keys(const Value& value);

// The same as write_document, with every object's keys in ascending byte order.
std::string write_document_sorted(const Value& value);

}  // namespace orv2::json
