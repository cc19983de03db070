#pragma once

// Brings a parsed settings document of an older layout up to the current one, in the tree, before
// the record is read from it. The file itself changes only when the settings are next saved.

#include "core/json/document.hpp"

namespace orv2::desktop::settings {

// Versions 1 and 2 (and a document without a version) become 3; their bare "Vqt" filter becomes
// preset 1-A. Other versions and documents that are not objects are left alone.
void migrate_settings_tree(json::Value& tree);

// A "bindings" array that stops short of the ten actions gains each missing action's default
// buttons, leaving out those that an earlier list already holds.
void complete_binding_lists(json::Value& tree);

}  // namespace orv2::desktop::settings
