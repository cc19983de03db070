#pragma once

// Field readers for records stored as JSON documents.
//
// A record type T is made readable by a function found by argument-dependent lookup:
//
//   JsonResult<void> read_json(const Node& node, LevelHeader& out) {
//     RecordReader r(node, UnknownKeys::Skip);
//     r.required("level_id", out.level_id);
//     r.optional("note", out.note);          // std::optional<T>: missing or null = none
//     r.defaulted("spawns", out.spawns);     // missing = the value already in `out`
//     return r.finish();
//   }
//
// Integers are judged by value, never by how the tree stores them; a number with a fraction or
// exponent, or one in quotes, is never an integer. The first error wins and names its place.

#include <array>
#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/json/document.hpp"
#include "core/json/node.hpp"

namespace orv2::json {

// What a record does with a key outside its field list.
enum class UnknownKeys { Skip, Reject };

// Scalar readers. Each leaves `out` unchanged on failure.
JsonResult<void> read_json(const Node& node, bool& out);
JsonResult<void> read_json(const Node& node, std::string& out);
JsonResult<void> read_json(const Node& node, std::uint8_t& out);
JsonResult<void> read_json(const Node& node, std::uint16_t& out);
JsonResult<void> read_json(const Node& node, std::uint32_t& out);
JsonResult<void> read_json(const Node& node, std::uint64_t& out);
JsonResult<void> read_json(const Node& node, std::int8_t& out);
JsonResult<void> read_json(const Node& node, std::int16_t& out);
JsonResult<void> read_json(const Node& node, std::int32_t& out);
JsonResult<void> read_json(const Node& node, std::int64_t& out);
// Any number, to the nearest 32-bit float; past the largest float it becomes infinite.
JsonResult<void> read_json(const Node& node, float& out);

// Keeps an already parsed sub-tree as it stands (for values read later or passed on).
inline JsonResult<void> read_json(const Node& node, Value& out) {
  out = node.value();
  return {};
}

template <class T>
concept JsonReadable = requires(const Node& node, T& out) {
  { read_json(node, out) } -> std::same_as<JsonResult<void>>;
};

// A value that may be absent: null leaves `out` empty, anything else is read as T.
template <JsonReadable T>
JsonResult<void> read_json(const Node& node, std::optional<T>& out) {
  if (node->is_null()) {
    out.reset();
    return {};
  }
  T item{};
  if (auto r = read_json(node, item); !r) return r;
  out = std::move(item);
  return {};
}

// A list: any number of elements, each read as T.
template <JsonReadable T>
JsonResult<void> read_json(const Node& node, std::vector<T>& out) {
  if (!node->is_array()) return std::unexpected(node.wording().wrong_type(node, Expected::of(Expected::Kind::List)));
  std::vector<T> items(node->size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (auto r = read_json(Node(node.value()[i], node, i), items[i]); !r) return r;
  }
  out = std::move(items);
  return {};
}

// A fixed array: exactly N elements.
template <JsonReadable T, std::size_t N>
JsonResult<void> read_json(const Node& node, std::array<T, N>& out) {
  if (!node->is_array()) return std::unexpected(node.wording().wrong_type(node, Expected::array_of(N)));
  if (node->size() != N) return std::unexpected(node.wording().wrong_length(node, Expected::array_of(N)));
  std::array<T, N> items{};
  for (std::size_t i = 0; i < N; ++i) {
    if (auto r = read_json(Node(node.value()[i], node, i), items[i]); !r) return r;
  }
  out = items;
  return {};
}

// Reads a whole document tree as a record, with the messages in `wording`.
template <JsonReadable T>
JsonResult<T> read_tree(const Value& root, const Wording& wording = asset_wording()) {
  T out{};
  if (auto r = read_json(Node(root, wording), out); !r) return std::unexpected(r.error());
  return out;
}

// Parses text by the strict rules and reads it as a record.
template <JsonReadable T>
JsonResult<T> read_document(std::string_view text) {
  auto tree = parse_document(text);
  if (!tree) return std::unexpected(tree.error());
  return read_tree<T>(*tree);
}

// Reads the fields of one JSON object. Each call reads one field unless an earlier one failed;
// `finish` reports the first failure, or an unknown key when the record rejects them.
class RecordReader {
 public:
  RecordReader(const Node& node, UnknownKeys unknown);

  // The key must be present and not null... unless T is itself optional, see `optional`.
  template <JsonReadable T>
  RecordReader& required(std::string_view key, T& out) {
    if (const Value* v = field(key)) {
      if (v->is_null()) return fail_null(key);
      read_into(*v, key, out);
    } else if (ok()) {
      fail_missing(key);
    }
    return *this;
  }

  // A missing key and null both leave `out` empty.
  template <JsonReadable T>
  RecordReader& optional(std::string_view key, std::optional<T>& out) {
    out.reset();
    if (const Value* v = field(key); v && !v->is_null()) {
      T item{};
      if (read_into(*v, key, item)) out = std::move(item);
    }
    return *this;
  }

  // A missing key keeps the default already in `out`; null is an error.
  template <JsonReadable T>
  RecordReader& defaulted(std::string_view key, T& out) {
    if (const Value* v = field(key)) {
      if (v->is_null()) return fail_null(key);
      read_into(*v, key, out);
    }
    return *this;
  }

  // The field's raw node for hand-written reading (tagged values and the like), or none.
  const Value* raw(std::string_view key);

  // Records a failure found by the caller; the first one wins.
  void fail(JsonError error);

  bool ok() const { return !error_.has_value(); }
  const Node& node() const { return node_; }

  JsonResult<void> finish();

 private:
  const Value* field(std::string_view key);
  RecordReader& fail_null(std::string_view key);
  void fail_missing(std::string_view key);

  template <JsonReadable T>
  bool read_into(const Value& v, std::string_view key, T& out) {
    T item = out;
    if (auto r = read_json(Node(v, node_, key), item); !r) {
      fail(r.error());
      return false;
    }
    out = std::move(item);
    return true;
  }

  Node node_;
  UnknownKeys unknown_;
  std::vector<std::string_view> known_;
  std::optional<JsonError> error_;
};

// Plain-name enumerations: a JSON string holding one of the names.
template <class E>
struct EnumName {
  E value;
  std::string_view name;
};

// The value named `name`, or the unknown-variant failure at `node` that lists every name.
template <class E, std::size_t N>
JsonResult<E> enum_value(const Node& node, std::string_view name, const std::array<EnumName<E>, N>& names) {
  for (const auto& entry : names) {
    if (entry.name == name) return entry.value;
  }
  std::array<std::string_view, N> spellings{};
  for (std::size_t i = 0; i < N; ++i) spellings[i] = names[i].name;
  return std::unexpected(node.wording().unknown_variant(node, name, spellings));
}

template <class E, std::size_t N>
JsonResult<void> read_enum(const Node& node, E& out, const std::array<EnumName<E>, N>& names) {
  if (!node->is_string()) return std::unexpected(node.wording().wrong_type(node, Expected::of(Expected::Kind::Text)));
  auto value = enum_value(node, node->template get_ref<const std::string&>(), names);
  if (!value) return std::unexpected(std::move(value.error()));
  out = *value;
  return {};
}

template <class E, std::size_t N>
std::string_view enum_name(E value, const std::array<EnumName<E>, N>& names) {
  for (const auto& entry : names) {
    if (entry.value == value) return entry.name;
  }
  return {};
}

// Internally tagged variants: reads the tag key of an object and returns its text, so the caller
// can pick the variant and read the remaining fields with a RecordReader that also knows the tag.
JsonResult<std::string> read_tag(const Node& node, std::string_view tag_key,
                                 std::span<const std::string_view> variants);

}  // namespace orv2::json
