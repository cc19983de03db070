#include "core/json/document.hpp"

#include <string>
#include <vector>

#include <fmt/format.h>

namespace orv2::json {
namespace {

// Builds the tree from SAX events, refusing a key that its object already holds.
class StrictTreeBuilder {
 public:
  using number_integer_t = Value::number_integer_t;
  using number_unsigned_t = Value::number_unsigned_t;
  using number_float_t = Value::number_float_t;
  using string_t = Value::string_t;
  using binary_t = Value::binary_t;

  explicit StrictTreeBuilder(Value& root) : root_(root) {}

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

  bool key(string_t& k) {
    Value& object = *stack_.back();
    if (object.contains(k)) {
      return fail(fmt::format("duplicate key \"{}\" at {}", k, path()));
    }
    pending_key_ = std::move(k);
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    // The library's text starts with a bracketed identifier that means nothing to a user.
    std::string_view text = e.what();
    if (auto end = text.find("] "); text.starts_with("[json.exception") && end != text.npos) {
      text.remove_prefix(end + 2);
    }
    error_ = std::string(text);
    return false;
  }

  const std::string& error() const { return error_; }

 private:
  Value* place(Value&& v) {
    if (stack_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    Value& parent = *stack_.back();
    if (parent.is_array()) {
      parent.push_back(std::move(v));
      return &parent.back();
    }
    Value& slot = parent[pending_key_];
    slot = std::move(v);
    return &slot;
  }
  bool put(Value&& v) {
    place(std::move(v));
    return true;
  }
  bool open(Value&& container) {
    stack_.push_back(place(std::move(container)));
    keys_.push_back(pending_key_);
    return true;
  }
  bool close() {
    stack_.pop_back();
    keys_.pop_back();
    return true;
  }
  bool fail(std::string message) {
    error_ = std::move(message);
    return false;
  }
  std::string path() const {
    std::string out = "$";
    for (std::size_t i = 1; i < stack_.size(); ++i) {
      const Value& parent = *stack_[i - 1];
      if (parent.is_array()) {
        out += fmt::format("[{}]", parent.size() - 1);
      } else {
        out += "." + keys_[i];
      }
    }
    return out;
  }

  Value& root_;
  std::vector<Value*> stack_;
  std::vector<std::string> keys_;
  std::string pending_key_;
  std::string error_;
};

}  // namespace

namespace {

JsonResult<Value> parse_value(std::string_view text, bool reject_trailing_text) {
  if (text.starts_with("\xEF\xBB\xBF")) {
    return std::unexpected(JsonError{"a byte-order mark before the document is not allowed"});
  }
  Value root;
  StrictTreeBuilder builder(root);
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
