/*
 * Implements the fixed-wording reader. parse_with_place turns parser failures into short messages
 * that end with a line and column. found_text, invalid_type, invalid_length and one_of build the
 * pieces of those messages. The scalar readers check the value's type before they write to `out`.
 * The byte list is read into a temporary, so `out` stays as it was when any element fails.
 */
#include "core/json/struct_reader.hpp"

namespace orv2::json {
namespace {

// Line and column (both from 1; column 0 before the first character of a line) of the place
// where reading stopped, `consumed` bytes into the text.
std::string at_line_column(std::string_view text, std::size_t consumed) {
  // Clamping means a position past the end counts the whole text.
  consumed = std::min(consumed, text.size());
  const std::string_view before = text.substr(0, consumed);
  const auto line = 1 + std::count(before.begin(), before.end(), '\n');
  const auto last_break = before.rfind('\n');
  const auto column = last_break == std::string_view::npos ? consumed : consumed - last_break - 1;
  return fmt::format(" at line {} column {}", line, column);
}

}  // namespace

std::expected<Value, std::string> parse_with_place(std::string_view text, DuplicateKeys duplicates) {
  // The parser library would skip a byte-order mark; these documents must not start with one.
  if (text.starts_with("\xEF\xBB\xBF")) return std::unexpected("expected value" + at_line_column(text, 1));
  Value root;
  TreeBuilder builder(root, duplicates);
  // Strict parsing makes anything after the value an error, and the last argument leaves comments
  // disallowed.
  if (Value::sax_parse(text, &builder, nlohmann::json::input_format_t::json, true, false)) return root;

  // A duplicate key is reported before any syntax place and carries no line or column.
  if (builder.duplicate_key())
    return std::unexpected(fmt::format("duplicate field `{}`", *builder.duplicate_key()));
  const std::size_t at = builder.error_position();
  const std::string_view library_text = builder.error();
  std::string what;
  // The library's wording is matched in this order. The trailing-input check comes first;
  // "unexpected end of input" applies only when the stop position reaches the end of the text.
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

// Integers are printed through the signed or unsigned form they are stored in. Floats and strings
// go through dump, so 1e2 shows as `100.0` and strings keep their quotes and escapes.
std::string found_text(const Value& v) {
  switch (v.type()) {
    case Value::value_t::null:
      return "null";
    case Value::value_t::boolean:
      return fmt::format("boolean `{}`", v.get<bool>());
    case Value::value_t::number_integer:
      return fmt::format("integer `{}`", v.get<std::int64_t>());
    case Value::value_t::number_unsigned:
      return fmt::format("integer `{}`", v.get<std::uint64_t>());
    case Value::value_t::number_float:
      return fmt::format("floating point `{}`", v.dump());
    case Value::value_t::string:
      return fmt::format("string {}", v.dump());
    case Value::value_t::array:
      return "sequence";
    case Value::value_t::object:
      return "map";
    default:
      return "value";
  }
}

std::unexpected<std::string> invalid_type(const Value& v, std::string_view expected) {
  return std::unexpected(fmt::format("invalid type: {}, expected {}", found_text(v), expected));
}

std::unexpected<std::string> invalid_length(std::size_t length, std::string_view expected) {
  return std::unexpected(fmt::format("invalid length {}, expected {}", length, expected));
}

// For {"a", "b", "c"} this gives "one of `a`, `b`, `c`"; an empty list gives "nothing".
std::string one_of(std::span<const std::string_view> names) {
  if (names.empty()) return "nothing";
  if (names.size() == 1) return fmt::format("`{}`", names[0]);
  if (names.size() == 2) return fmt::format("`{}` or `{}`", names[0], names[1]);
  std::string out = "one of ";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) out += ", ";
    out += fmt::format("`{}`", names[i]);
  }
  return out;
}

// The type name becomes the end of the message, as in "expected u8".
FieldResult read_u8(const Value& v, std::uint8_t& out) { return read_unsigned(v, out, "u8"); }

FieldResult read_u32(const Value& v, std::uint32_t& out) { return read_unsigned(v, out, "u32"); }

FieldResult read_bool(const Value& v, bool& out) {
  if (!v.is_boolean()) return invalid_type(v, "a boolean");
  out = v.get<bool>();
  return {};
}

FieldResult read_string(const Value& v, std::string& out) {
  if (!v.is_string()) return invalid_type(v, "a string");
  out = v.get<std::string>();
  return {};
}

// An element's failure is returned without its index. Because bytes go into a temporary list,
// `out` keeps its old contents.
FieldResult read_byte_list(const Value& v, std::vector<std::uint8_t>& out) {
  if (!v.is_array()) return invalid_type(v, "a sequence");
  std::vector<std::uint8_t> bytes(v.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (auto r = read_u8(v[i], bytes[i]); !r) return r;
  }
  out = std::move(bytes);
  return {};
}

}  // namespace orv2::json
