#pragma once

// Records read from a table of their fields, for documents whose rules are about keys rather than
// about the record's own order: an object is read member by member in ascending byte order of
// its keys, so that the first failure in that order is the one reported (a missing field only
// after every member), and the record may also be an array of its values in field order.

#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <string_view>

#include "core/json/reader.hpp"

namespace orv2::json {

template <class R>
struct Field {
  std::string_view key;
  JsonResult<void> (*read)(const Node& node, R& out);
};

namespace detail {

template <class C, class T>
C record_of(T C::*);

template <auto Member>
using RecordOf = decltype(record_of(Member));

template <auto Member>
JsonResult<void> read_member(const Node& node, RecordOf<Member>& out) {
  return read_json(node, out.*Member);
}

}  // namespace detail

// The field `key` held in `Member`, read by the read_json of its type.
template <auto Member>
constexpr Field<detail::RecordOf<Member>> field(std::string_view key) {
  return {key, &detail::read_member<Member>};
}

struct RecordShape {
  std::string_view name;         // the record in messages ("struct CacheKey")
  UnknownKeys unknown;           // keys outside the table
  bool every_field_required;     // a missing key, or an array form short of a value, fails
};

using FieldReadFn = std::function<JsonResult<void>(std::size_t field, const Node& value)>;

// The shape-driven walk behind read_keyed_record: `keys` in field order, `read_field` reads the
// value of field i.
JsonResult<void> read_keyed_members(const Node& node, std::span<const std::string_view> keys,
                                    const RecordShape& shape, const FieldReadFn& read_field);

// Reads the fields that the document gives; the others keep their value in `out`.
template <class R, std::size_t N>
JsonResult<void> read_keyed_record(const Node& node, R& out, const std::array<Field<R>, N>& fields,
                                   const RecordShape& shape) {
  std::array<std::string_view, N> keys{};
  for (std::size_t i = 0; i < N; ++i) keys[i] = fields[i].key;
  return read_keyed_members(node, keys, shape,
                            [&](std::size_t i, const Node& value) { return fields[i].read(value, out); });
}

}  // namespace orv2::json
