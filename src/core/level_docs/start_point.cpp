/*
 * Picks a level entry's start point. Without flag bit 3 it uses the header's normal start; with
 * it, the manifest's secret entry. secret_entry is marked 0x00 or 0xFF and the flags pass through
 * unchanged.
 */
#include "core/level_docs/start_point.hpp"

namespace orv2::level_docs {

std::expected<StartPoint, std::string> resolve_level_start(const HeaderStart& start, std::uint8_t flags,
                                                           const std::optional<LevelStart>& secret_entry) {
  if (!entry_uses_secret(flags)) {
    // StartPoint lists y before x, so the header's fields are reordered here.
    return StartPoint{
        start.vello_spawn_y, start.vello_spawn_x, start.camera_start_y, start.camera_start_x, 0x00, flags};
  }
  // Manifests from the importer always carry the secret entry; an older one may not.
  if (!secret_entry) return std::unexpected(std::string("secret entry requires regenerated level manifest"));
  return StartPoint{secret_entry->vello_y,
                    secret_entry->vello_x,
                    secret_entry->camera_y,
                    secret_entry->camera_x,
                    0xFF,
                    flags};
}

}  // namespace orv2::level_docs
