#pragma once

// Externally tagged variants: a variant is its bare name ("Auto"), or an object of one member
// whose key is the name and whose value is the variant's data ({"Integer": 3}); a variant without
// data may also be its name mapped to null ({"Auto": null}).

#include <array>
#include <cstddef>
#include <string_view>

#include "core/json/reader.hpp"

namespace orv2::json {

struct TaggedVariant {
  std::string_view name;
  const Value* data = nullptr;  // the member's value; none for a bare name
};

// The name and data; anything but a string or an object of exactly one member fails.
JsonResult<TaggedVariant> read_tagged(const Node& node);

// Fails when the variant carries data other than null.
JsonResult<void> expect_no_data(const Node& node, const TaggedVariant& variant);

// The data of a variant that must carry some; a bare name fails.
JsonResult<const Value*> expect_data(const Node& node, const TaggedVariant& variant);

// An enumeration whose variants carry no data, by its table of names (in declaration order, as
// the unknown-variant message lists them).
template <class E, std::size_t N>
JsonResult<void> read_unit_variant(const Node& node, E& out, const std::array<EnumName<E>, N>& names) {
  auto variant = read_tagged(node);
  if (!variant) return std::unexpected(std::move(variant.error()));
  auto value = enum_value(node, variant->name, names);
  if (!value) return std::unexpected(std::move(value.error()));
  if (auto r = expect_no_data(node, *variant); !r) return r;
  out = *value;
  return {};
}

}  // namespace orv2::json
