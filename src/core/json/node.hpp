#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/json/document.hpp"
#include "core/json/wording.hpp"

namespace orv2::json {

// A place in a document tree: the value, how it was reached, and the wording of the messages
// about it (the root's, handed down to every place below it).
class Node {
 public:
  explicit Node(const Value& root, const Wording& wording = asset_wording()) : value_(&root), wording_(&wording) {}
  Node(const Value& value, const Node& parent, std::string_view key)
      : value_(&value), wording_(parent.wording_), parent_(&parent), key_(key) {}
  Node(const Value& value, const Node& parent, std::size_t index)
      : value_(&value), wording_(parent.wording_), parent_(&parent), index_(index) {}

  const Value& value() const { return *value_; }
  const Value* operator->() const { return value_; }
  const Wording& wording() const { return *wording_; }

  // The path from the document's top, such as "$.metatiles.metatiles[3].tiles".
  std::string path() const;

  // An error at this place: "<path>: <what>".
  JsonError error(std::string_view what) const;

 private:
  const Value* value_;
  const Wording* wording_;
  const Node* parent_ = nullptr;
  std::string_view key_;
  std::optional<std::size_t> index_;
};

}  // namespace orv2::json
