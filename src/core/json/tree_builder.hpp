#pragma once

// Builds a document tree from the JSON library's parse events. The library's own DOM parser keeps
// the last of two equal keys without a word, and nests as deep as the text does; this builder
// refuses a repeated key where the document says so, and stops past kMaxNesting levels.

#include <cstddef>
#include <string>
#include <vector>

#include "core/json/document.hpp"
#include "core/json/wording.hpp"

namespace orv2::json {

class TreeBuilder {
 public:
  using number_integer_t = Value::number_integer_t;
  using number_unsigned_t = Value::number_unsigned_t;
  using number_float_t = Value::number_float_t;
  using string_t = Value::string_t;
  using binary_t = Value::binary_t;

  TreeBuilder(Value& root, DuplicateKeys duplicates) : root_(root), duplicates_(duplicates) {}

  bool null() { return put(Value(nullptr)); }
  bool boolean(bool v) { return put(Value(v)); }
  bool number_integer(number_integer_t v) { return put(Value(v)); }
  bool number_unsigned(number_unsigned_t v) { return put(Value(v)); }
  bool number_float(number_float_t v, const string_t&) { return put(Value(v)); }
  bool string(string_t& v) { return put(Value(std::move(v))); }
  bool binary(binary_t&);

  bool start_object(std::size_t) { return open(Value::object()); }
  bool end_object() { return close(); }
  bool start_array(std::size_t) { return open(Value::array()); }
  bool end_array() { return close(); }
  bool key(string_t& k);
  bool parse_error(std::size_t position, const std::string& last_token, const nlohmann::detail::exception& e);

  // Why building stopped, without its place in the text (the caller knows the text).
  const ParseFailure& failure() const { return failure_; }
  // The byte position the library stopped at, for a failure that the library found.
  std::size_t error_position() const { return error_position_; }

 private:
  Value* place(Value&& v);
  bool put(Value&& v) {
    place(std::move(v));
    if (stack_.empty()) complete_ = true;
    return true;
  }
  bool open(Value&& container);
  bool close();
  std::string path() const;

  Value& root_;
  DuplicateKeys duplicates_;
  std::vector<Value*> stack_;      // the open arrays and objects, outermost first
  std::vector<std::string> keys_;  // the key each open container was placed under
  std::string pending_key_;
  bool complete_ = false;          // the top value is closed: only trailing text can follow
  ParseFailure failure_;
  std::size_t error_position_ = 0;
};

}  // namespace orv2::json
