/*
 * Wraps a shared colour Presentation as the session's PresentationLink. The constructor copies
 * each level's layout and spawns into a vector of VividLevelRecord once, and level_records then
 * hands out a span over that vector. movement_handle turns handle-list entries from
 * kMovementHandleBase on into the presentation's movement tables. The link holds the shared_ptr
 * itself, so the presentation stays alive while the session keeps the link.
 */
#include "vivid/session_link.hpp"

#include <utility>
#include <vector>

namespace orv2::vivid {
namespace {

class PresentationSessionLink final : public session::PresentationLink {
 public:
  explicit PresentationSessionLink(std::shared_ptr<const Presentation> presentation)
      : presentation_(std::move(presentation)) {
    levels_.reserve(presentation_->levels.size());
    for (const LevelPresentation& level : presentation_->levels) levels_.push_back({level.layout, level.spawns});
  }

  player::CharacterTable movement_handle(std::size_t entry) const override {
    // Checking before subtracting keeps the unsigned difference from wrapping; for example, base +
    // 1 gives movement[1], and base + 2 with two characters gives nullptr.
    if (entry < session::kMovementHandleBase) return nullptr;
    const std::size_t character = entry - session::kMovementHandleBase;
    if (character >= presentation_->movement.size()) return nullptr;
    return presentation_->movement[character];
  }

  std::span<const asset_store::VividLevelRecord> level_records() const override { return levels_; }

 private:
  std::shared_ptr<const Presentation> presentation_;
  std::vector<asset_store::VividLevelRecord> levels_;
};

}  // namespace

session::SharedPresentation session_link(std::shared_ptr<const Presentation> presentation) {
  // A null presentation gives a null link rather than a link whose constructor would read through
  // it.
  if (!presentation) return nullptr;
  return std::make_shared<const PresentationSessionLink>(std::move(presentation));
}

}  // namespace orv2::vivid
