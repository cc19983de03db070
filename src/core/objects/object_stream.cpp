#include "core/objects/object_stream.hpp"

#include <algorithm>

namespace orv2::objects {

namespace {

// A stream scan is due while the spawn column is below this.
constexpr std::uint16_t kNoColumn = 0xFF00;
// Noted when a scan is due while spawning from the stream is off (a boss room).
constexpr std::uint32_t kStreamOffKey = 0x8C31;
// Horizontal distance of the spawn column from the camera centre.
constexpr int kColumnReach = 112;

constexpr std::uint8_t kScrollRight = 1;

}  // namespace

bool record_eligible(const ObjectWorld& w, std::size_t n) {
  return (w.records[n].mode_flag & (w.setup.easy_mode | 0x0E)) == 0 && w.spawned[n] == 0;
}

void scan_spawn_stream(ObjectWorld& w, const level_docs::ObjectTables& tables) {
  if (w.scan.scroll_dir == 0 || w.scan.spawn_column >= kNoColumn) return;
  if (w.scan.stream_off != 0) {
    w.note_unported(kStreamOffKey);
    return;
  }
  const std::size_t count = w.records.size();
  if (w.scan.cursor >= 6 * count) return;
  const bool right = w.scan.scroll_dir == kScrollRight;
  // One record along in the scroll direction; false at either end of the list, where the
  // cursor stays.
  auto advance = [&]() {
    if (right) {
      if (w.scan.cursor + 6 >= 6 * count) return false;
      w.scan.cursor += 6;
    } else {
      if (w.scan.cursor == 0) return false;
      w.scan.cursor -= 6;
    }
    return true;
  };
  const std::size_t limit = 2 * count + 8;
  for (std::size_t i = 0; i < limit; ++i) {
    const std::size_t n = w.scan.cursor / 6;
    const std::uint16_t rx = w.records[n].x;
    if (rx != w.scan.spawn_column) {
      // Behind the column: walk on toward it; beyond it: wait for the camera.
      const bool behind = right ? rx < w.scan.spawn_column : rx > w.scan.spawn_column;
      if (!behind || !advance()) return;
      continue;
    }
    if (record_eligible(w, n) &&
        !w.spawn_from_record(n, static_cast<std::uint16_t>(kRecordBase + w.scan.cursor), tables)) {
      return;  // no free slot: the record is tried again when the column meets it again
    }
    if (!advance()) return;
  }
}

void spawn_wide_bands(ObjectWorld& w, const level_docs::ObjectTables& tables) {
  const int mx = w.view.view_margin_x;
  if (mx == 0) {
    w.band.band_valid = 0;
    return;
  }
  const int cx = w.view.camera_x + w.view.view_offset_x;
  const int f = std::max(0, cx - mx - kColumnReach);
  const int v = std::max(0, w.view.camera_x - kColumnReach);
  const int g = w.view.camera_x + kColumnReach;
  const int wide = std::max(0, cx + mx + kColumnReach);
  const bool previous_valid = w.band.band_valid != 0;
  const int previous_lo = w.band.band_lo, previous_hi = w.band.band_hi;
  w.band.band_lo = static_cast<std::uint16_t>(f);
  w.band.band_hi = static_cast<std::uint16_t>(wide);
  w.band.band_valid = 1;
  if (w.scan.stream_off != 0) return;
  for (std::size_t n = 0; n < w.records.size(); ++n) {
    const int rx = w.records[n].x;
    const bool in_band = (rx >= f && rx < v) || (rx > g && rx <= wide);
    if (!in_band) continue;
    if (previous_valid && rx >= previous_lo && rx <= previous_hi) continue;
    if (!record_eligible(w, n)) continue;
    if (!w.spawn_from_record(n, static_cast<std::uint16_t>(kRecordBase + 6 * n), tables)) return;
  }
}

}  // namespace orv2::objects
