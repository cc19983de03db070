/*
 * Gives a Node its path by walking parent links up to the root, and writing "$" followed by ".key"
 * or "[index]" for each step down. error puts that path in front of a message.
 */
#include "core/json/node.hpp"

#include <vector>

#include <fmt/format.h>

namespace orv2::json {

std::string Node::path() const {
  std::vector<const Node*> chain;
  for (const Node* n = this; n != nullptr; n = n->parent_) chain.push_back(n);
  std::string out = "$";
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const Node& n = **it;
    // The root has no key or index, so it adds only the leading "$".
    if (n.parent_ == nullptr) continue;
    if (n.index_) {
      out += fmt::format("[{}]", *n.index_);
    } else {
      out += ".";
      out += n.key_;
    }
  }
  return out;
}

JsonError Node::error(std::string_view what) const { return JsonError{fmt::format("{}: {}", path(), what)}; }

}  // namespace orv2::json
