#pragma once

// What the session reads of the colour edition's presentation while Vivid Mode is on: the
// characters' movement tables and the colour levels' layouts. The presentation is shared with
// the host, which installs it before every tick.

#include <cstddef>
#include <memory>
#include <span>

#include "core/player/player_sim.hpp"
#include "runtime/asset_store/vivid_level_record.hpp"

namespace orv2::session {

class PresentationLink {
 public:
  virtual ~PresentationLink() = default;
  // The movement table at entry `entry` of the presentation's handle list (155 + character),
  // or none.
  virtual player::CharacterTable movement_handle(std::size_t entry) const = 0;
  // The colour levels' layouts and spawn positions, by level index.
  virtual std::span<const asset_store::VividLevelRecord> level_records() const = 0;
};

using SharedPresentation = std::shared_ptr<const PresentationLink>;

// The entry of character 0 in the presentation's handle list.
inline constexpr std::size_t kMovementHandleBase = 155;

}  // namespace orv2::session
