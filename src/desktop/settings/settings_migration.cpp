#include "desktop/settings/settings_migration.hpp"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "desktop/input/bindings.hpp"
#include "desktop/settings/settings.hpp"
#include "desktop/settings/settings_json.hpp"

namespace orv2::desktop::settings {
namespace {

// Layouts 1 and 2 differ from 3 only in the filter; a missing version is an early layout too.
bool is_old_version(const json::Value& version) {
  if (version.is_number_unsigned()) {
    const auto n = version.get<std::uint64_t>();
    return n == 1 || n == 2;
  }
  return false;
}

}  // namespace

void migrate_settings_tree(json::Value& tree) {
  if (!tree.is_object()) return;
  const auto version = tree.find("version");
  if (version != tree.end() && !is_old_version(*version)) return;
  // Members are set in place: adding one must not copy the others, whatever they hold.
  json::set_member(tree, "version", kSettingsVersion);
  // Before layout 3 the filter had a single VQT palette, which is preset 1-A now.
  if (const auto filter = tree.find("filter"); filter != tree.end() && *filter == "Vqt") {
    json::Value preset = json::Value::object();
    preset["Vqt"] = 0u;
    *filter = std::move(preset);
  }
}

void complete_binding_lists(json::Value& tree) {
  if (!tree.is_object()) return;
  const auto bindings = tree.find("bindings");
  if (bindings == tree.end() || !bindings->is_array()) return;
  const desktop::input::Bindings defaults = desktop::input::Bindings::defaults();
  while (bindings->size() < desktop::input::kInputActionCount) {
    const std::size_t action = bindings->size();
    // The bound buttons are looked at where they stand: they may hold anything, however deep.
    std::vector<const json::Value*> bound;
    for (const auto& list : *bindings) {
      if (!list.is_array()) continue;
      for (const auto& button : list) bound.push_back(&button);
    }
    json::Value added = json::Value::array();
    for (const desktop::input::Button& button : defaults.lists[action]) {
      json::Value form = button_json(button);
      const auto same = [&](const json::Value* b) { return *b == form; };
      if (std::none_of(bound.begin(), bound.end(), same)) added.push_back(std::move(form));
    }
    bindings->push_back(std::move(added));
  }
}

}  // namespace orv2::desktop::settings
