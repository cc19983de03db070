/*
 * Reads a record either from an object or from an array of values in field order, handing each
 * value to read_field by its index in keys. An object's members are visited in ascending byte
 * order of their keys, so the first failure reported does not depend on the document's own order.
 * RecordShape decides what happens to unknown keys, missing fields and short arrays.
 */
#include "core/json/keyed_record.hpp"

#include <algorithm>
#include <vector>

namespace orv2::json {
namespace {

using Member = Value::object_t::value_type;

JsonResult<void> read_object_form(const Node& node, std::span<const std::string_view> keys, const RecordShape& shape,
                                  const FieldReadFn& read_field) {
  std::vector<const Member*> members;
  for (const Member& member : node->get_ref<const Value::object_t&>()) members.push_back(&member);
  // With {"b": bad, "a": bad}, "a" is read first, so its failure is the one reported.
  std::sort(members.begin(), members.end(), [](const Member* a, const Member* b) { return a->first < b->first; });
  std::vector<bool> seen(keys.size());
  for (const Member* member : members) {
    const auto key = std::find(keys.begin(), keys.end(), member->first);
    if (key == keys.end()) {
      // Under any other setting an unknown key is skipped unread, so its value is never checked.
      if (shape.unknown == UnknownKeys::Reject) {
        return std::unexpected(node.wording().unknown_field(node, member->first, keys));
      }
      continue;
    }
    const auto index = static_cast<std::size_t>(key - keys.begin());
    if (auto r = read_field(index, Node(member->second, node, member->first)); !r) return r;
    // A field counts as seen only after it reads successfully; a failed read has already returned.
    seen[index] = true;
  }
  if (shape.every_field_required) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
      // Missing fields are checked only after every member has been read, and the first absent one
      // in field order is the one named.
      if (!seen[i]) return std::unexpected(node.wording().missing_field(node, keys[i]));
    }
  }
  return {};
}

JsonResult<void> read_array_form(const Node& node, std::span<const std::string_view> keys, const RecordShape& shape,
                                 const FieldReadFn& read_field) {
  const std::size_t length = node->size();
  // The loop reads as many values as both the array and the key list hold. With 3 keys and 2
  // elements, both elements are read, and the shortfall fails afterward only if every field is
  // required. With 4 elements, 3 are read, and then the extra element fails.
  for (std::size_t i = 0; i < keys.size() && i < length; ++i) {
    if (auto r = read_field(i, Node(node.value()[i], node, i)); !r) return r;
  }
  if (length < keys.size() && shape.every_field_required) {
    return std::unexpected(node.wording().wrong_length(node, Expected::record_array(shape.name, keys.size())));
  }
  if (length > keys.size()) {
    return std::unexpected(node.wording().wrong_length(node, Expected::fewer_elements(keys.size())));
  }
  return {};
}

}  // namespace

JsonResult<void> read_keyed_members(const Node& node, std::span<const std::string_view> keys,
                                    const RecordShape& shape, const FieldReadFn& read_field) {
  if (node->is_object()) return read_object_form(node, keys, shape, read_field);
  if (node->is_array()) return read_array_form(node, keys, shape, read_field);
  // A scalar or null is neither form, so it is refused as the record's type.
  return std::unexpected(node.wording().wrong_type(node, Expected::record(shape.name)));
}

}  // namespace orv2::json
