#pragma once

// Builds a document tree from the JSON library's parse events. The library's own DOM parser keeps
// the last of two equal keys without a word; documents that must refuse them say so here.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/json/document.hpp"

namespace orv2::json {

enum class DuplicateKeys {
  Reject,       // anywhere
  LastWins,     // anywhere the last value counts, kept in the first key's place
  RejectAtTop,  // refused in the top object, the last value counts below it
};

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
  bool binary(binary_t&) { return fail("binary values are not JSON"); }

  bool start_object(std::size_t) { return open(Value::object()); }
  bool end_object() { return close(); }
  bool start_array(std::size_t) { return open(Value::array()); }
  bool end_array() { return close(); }
  bool key(string_t& k);
  bool parse_error(std::size_t position, const std::string& last_token, const nlohmann::detail::exception& e);

  // Why building stopped: the library's message without its bracketed identifier, or the
  // duplicate key found.
  const std::string& error() const { return error_; }
  // The byte position the library stopped at, for a syntax error.
  std::size_t error_position() const { return error_position_; }
  // The key refused as a repeat, when that is why building stopped.
  const std::optional<std::string>& duplicate_key() const { return duplicate_key_; }

 private:
  Value* place(Value&& v);
  bool put(Value&& v) {
    place(std::move(v));
    return true;
  }
  bool open(Value&& container);
  bool close();
  bool fail(std::string message);
  std::string path() const;

  Value& root_;
  DuplicateKeys duplicates_;
  std::vector<Value*> stack_;
  std::vector<std::string> keys_;
  std::string pending_key_;
  std::string error_;
  std::size_t error_position_ = 0;
  std::optional<std::string> duplicate_key_;
};

}  // namespace orv2::json
