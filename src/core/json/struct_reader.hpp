#pragma once

// Reading records from a parsed tree with messages in one fixed wording, the one that users of the
// settings file know and that the colour cache's documents share:
//   invalid type: <what was found>, expected <what the field takes>
//   invalid value: <what was found>, expected <what the field takes>
//   invalid length <n>, expected <what the field takes>
//   missing field `<key>` / unknown field `<key>`, expected one of `a`, `b`, ... /
//   duplicate field `<key>`
// Parse failures end with the place where reading stopped: "trailing characters at line 1 column 4".

#include <algorithm>
#include <array>
#include <cstdint>
#include <expected>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "core/json/document.hpp"
#include "core/json/tree_builder.hpp"

namespace orv2::json {

using FieldResult = std::expected<void, std::string>;

// Parses one JSON value followed by nothing but whitespace. A byte-order mark is refused. With
// DuplicateKeys::RejectAtTop a key repeated in the top object fails as a duplicate field.
std::expected<Value, std::string> parse_with_place(std::string_view text, DuplicateKeys duplicates);

// How a found value is named in a message: "integer `5`", "string \"x\"", "map", "sequence".
std::string found_text(const Value& v);

std::unexpected<std::string> invalid_type(const Value& v, std::string_view expected);
std::unexpected<std::string> invalid_length(std::size_t length, std::string_view expected);

// "`A`", "`A` or `B`", "one of `A`, `B`, `C`".
std::string one_of(std::span<const std::string_view> names);

// An unsigned integer of type T, judged by value; a number with a fraction or exponent is not an
// integer. `type_name` is the type as messages name it ("u8", "u32").
template <class T>
FieldResult read_unsigned(const Value& v, T& out, std::string_view type_name) {
  if (v.is_number_unsigned()) {
    const auto n = v.get<std::uint64_t>();
    if (n > std::numeric_limits<T>::max()) {
      return std::unexpected(fmt::format("invalid value: integer `{}`, expected {}", n, type_name));
    }
    out = static_cast<T>(n);
    return {};
  }
  if (v.is_number_integer()) {
    const auto n = v.get<std::int64_t>();
    if (n < 0 || static_cast<std::uint64_t>(n) > std::numeric_limits<T>::max()) {
      return std::unexpected(fmt::format("invalid value: integer `{}`, expected {}", n, type_name));
    }
    out = static_cast<T>(n);
    return {};
  }
  return invalid_type(v, type_name);
}

FieldResult read_u8(const Value& v, std::uint8_t& out);
FieldResult read_u32(const Value& v, std::uint32_t& out);
FieldResult read_bool(const Value& v, bool& out);
FieldResult read_string(const Value& v, std::string& out);
// A list of bytes: an array of integers 0..255.
FieldResult read_byte_list(const Value& v, std::vector<std::uint8_t>& out);

// A record's fields by name, in field order, each with its reader.
template <class R>
struct FieldReader {
  std::string_view name;
  FieldResult (*read)(const Value&, R&);
};

// A record from an object (keys taken in byte order; `deny_unknown` refuses keys outside the
// list, `required` makes every listed key needed) or from an array of its values in field order.
// `struct_name` names the record in messages ("struct Settings").
template <class R, std::size_t N>
FieldResult read_record(const Value& v, R& out, const std::array<FieldReader<R>, N>& fields,
                        std::string_view struct_name, bool deny_unknown, bool required) {
  if (v.is_object()) {
    std::vector<std::string_view> keys;
    for (auto it = v.begin(); it != v.end(); ++it) keys.emplace_back(it.key());
    std::sort(keys.begin(), keys.end());
    std::array<bool, N> seen{};
    for (std::string_view key : keys) {
      const auto field =
          std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.name == key; });
      if (field == fields.end()) {
        if (!deny_unknown) continue;
        std::array<std::string_view, N> names{};
        for (std::size_t i = 0; i < N; ++i) names[i] = fields[i].name;
        return std::unexpected(fmt::format("unknown field `{}`, expected {}", key, one_of(names)));
      }
      if (auto r = field->read(v[std::string(key)], out); !r) return r;
      seen[static_cast<std::size_t>(field - fields.begin())] = true;
    }
    if (required) {
      for (std::size_t i = 0; i < N; ++i) {
        if (!seen[i]) return std::unexpected(fmt::format("missing field `{}`", fields[i].name));
      }
    }
    return {};
  }
  if (v.is_array()) {
    const std::size_t length = v.size();
    for (std::size_t i = 0; i < N && i < length; ++i) {
      if (auto r = fields[i].read(v[i], out); !r) return r;
    }
    if (length < N && required)
      return invalid_length(length, fmt::format("{} with {} elements", struct_name, N));
    if (length > N) return invalid_length(length, "fewer elements in array");
    return {};
  }
  return invalid_type(v, struct_name);
}

}  // namespace orv2::json
