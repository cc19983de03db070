#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "desktop/settings/settings_json.hpp"

namespace orv2::desktop {
namespace {

using json::Value;

// Builds the tree from parser events; a repeated key overwrites the earlier value in place.
class TreeBuilder {
 public:
  using number_integer_t = Value::number_integer_t;
  using number_unsigned_t = Value::number_unsigned_t;
  using number_float_t = Value::number_float_t;
  using string_t = Value::string_t;
  using binary_t = Value::binary_t;

  explicit TreeBuilder(Value& root) : root_(root) {}

  bool null() { return put(Value(nullptr)); }
  bool boolean(bool v) { return put(Value(v)); }
  bool number_integer(number_integer_t v) { return put(Value(v)); }
  bool number_unsigned(number_unsigned_t v) { return put(Value(v)); }
  bool number_float(number_float_t v, const string_t&) { return put(Value(v)); }
  bool string(string_t& v) { return put(Value(std::move(v))); }
  bool binary(binary_t&) { return false; }

  bool start_object(std::size_t) { return open(Value::object()); }
  bool end_object() { return close(); }
  bool start_array(std::size_t) { return open(Value::array()); }
  bool end_array() { return close(); }

  bool key(string_t& k) {
    pending_key_ = std::move(k);
    return true;
  }

  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
    position_ = position;
    const std::string_view what = e.what();
    trailing_ = what.find("; expected end of input") != std::string_view::npos;
    number_overflow_ = what.find("number overflow") != std::string_view::npos;
    return false;
  }

  std::size_t position() const { return position_; }
  bool trailing() const { return trailing_; }
  bool number_overflow() const { return number_overflow_; }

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
    return true;
  }
  bool close() {
    stack_.pop_back();
    return true;
  }

  Value& root_;
  std::vector<Value*> stack_;
  std::string pending_key_;
  std::size_t position_ = 0;
  bool trailing_ = false;
  bool number_overflow_ = false;
};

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
  TreeBuilder builder(root);
  if (Value::sax_parse(text, &builder, nlohmann::json::input_format_t::json, true, false)) return root;

  const std::size_t at = builder.position();
  std::string what;
  if (builder.trailing()) {
    what = "trailing characters";
  } else if (builder.number_overflow()) {
    what = "number out of range";
  } else if (at >= text.size()) {
    what = "unexpected end of input";
  } else {
    what = "syntax error";
  }
  return std::unexpected(what + at_line_column(text, at));
}

}  // namespace orv2::desktop
