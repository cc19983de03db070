/*
 * Splits an externally tagged variant into its name and optional data, then checks whether that
 * data must be absent or present. The returned name and data pointer both point into the node's
 * value, so they stay valid only while that value does.
 */
#include "core/json/tagged_variant.hpp"

namespace orv2::json {

JsonResult<TaggedVariant> read_tagged(const Node& node) {
  if (node->is_string()) return TaggedVariant{node->get_ref<const std::string&>(), nullptr};
  if (node->is_object()) {
    if (node->size() != 1) {
      return std::unexpected(node.wording().invalid_value(node, Expected::of(Expected::Kind::SingleKeyObject)));
    }
    // The size check above leaves exactly one member, so front() is that member.
    const auto& member = node->get_ref<const Value::object_t&>().front();
    return TaggedVariant{member.first, &member.second};
  }
  return std::unexpected(node.wording().wrong_type(node, Expected::of(Expected::Kind::TaggedVariant)));
}

JsonResult<void> expect_no_data(const Node& node, const TaggedVariant& variant) {
  if (variant.data == nullptr || variant.data->is_null()) return {};
  const Node data(*variant.data, node, variant.name);
  return std::unexpected(node.wording().wrong_type(data, Expected::of(Expected::Kind::UnitVariant)));
}

JsonResult<const Value*> expect_data(const Node& node, const TaggedVariant& variant) {
  if (variant.data == nullptr) return std::unexpected(node.wording().missing_variant_data(node));
  return variant.data;
}

}  // namespace orv2::json
