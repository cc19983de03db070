#pragma once

// What the level preparation reads of the colour edition's per-level records: the level's layout
// bytes and its spawn records. The colour edition fills a list of these, indexed by level.

#include <vector>

#include "core/assets/asset_source.hpp"
#include "core/level_docs/spawn_record.hpp"

namespace orv2::asset_store {

struct VividLevelRecord {
  assets::Bytes layout;                         // 16 x 3-screen layout, 12288 bytes expected
  std::vector<level_docs::SpawnRecord> spawns;  // in the order of the level manifest's records
};

}  // namespace orv2::asset_store
