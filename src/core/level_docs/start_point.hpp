#pragma once

// Where a level entry puts the player and the camera.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "core/level_docs/level_manifest.hpp"
#include "core/level_docs/level_start.hpp"

namespace orv2::level_docs {

// The header's normal start, x before y as the header stores it.
struct HeaderStart {
  std::uint16_t vello_spawn_x = 0;   // player start x
  std::uint16_t vello_spawn_y = 0;   // player start y
  std::uint16_t camera_start_x = 0;  // camera start x
  std::uint16_t camera_start_y = 0;  // camera start y
};

inline HeaderStart header_start(const LevelHeader& header) {
  return {header.vello_spawn_x, header.vello_spawn_y, header.camera_start_x, header.camera_start_y};
}

struct StartPoint {
  std::uint16_t vello_y = 0;      // player start y
  std::uint16_t vello_x = 0;      // player start x
  std::uint16_t camera_y = 0;     // camera start y
  std::uint16_t camera_x = 0;     // camera start x
  std::uint8_t secret_entry = 0;  // 0xFF when the secret entry was used, else 0x00
  std::uint8_t flags = 0;         // the entry flags, unchanged

  bool operator==(const StartPoint&) const = default;
};

// Entry flag bit 3: enter by the secret entry.
inline constexpr std::uint8_t kEntryFlagSecret = 0x08;
inline bool entry_uses_secret(std::uint8_t flags) {
  return (flags & kEntryFlagSecret) != 0;
}

// The start of a level entry: the header's start, or with flag bit 3 the manifest's secret
// entry. A secret entry asked of a manifest without one gives the error text.
std::expected<StartPoint, std::string> resolve_level_start(const HeaderStart& start, std::uint8_t flags,
                                                           const std::optional<LevelStart>& secret_entry);

}  // namespace orv2::level_docs
