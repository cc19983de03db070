#pragma once

// The layout cells changed during play (coins taken, blocks broken or emptied), kept in the
// order they were first changed, with a dense per-cell index beside them so that the player's
// probes find a cell's change in constant time however many cells have changed.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

namespace orv2::player {

// One replaced layout cell. Every cell lookup and the level picture use it in place of the
// layout byte of the same cell.
struct MetatileOverride {
  std::uint32_t cell = 0;     // row x width in cells + column
  std::uint8_t metatile = 0;  // metatile id shown and tested instead

  bool operator==(const MetatileOverride&) const = default;
};

class ChangedCells {
 public:
  // Cells below this number are indexed; a cell past it (only a malformed dimension word makes
  // one) is found by a search of the records.
  static constexpr std::uint32_t kIndexedCells = 1u << 20;

  ChangedCells() = default;
  // Records in this order; where a cell is listed twice its first record is the one found.
  ChangedCells(std::initializer_list<MetatileOverride> records);
  ChangedCells& operator=(std::initializer_list<MetatileOverride> records);
  // Replaces the whole list by `records`, as the constructor above takes them.
  void assign(std::span<const MetatileOverride> records);

  // Replaces the metatile of an already changed cell, or records a new change.
  void set(std::uint32_t cell, std::uint8_t metatile);
  // The metatile that replaces `cell`, or none when the cell is unchanged.
  std::optional<std::uint8_t> find(std::uint32_t cell) const;
  // Forgets every change.
  void clear();

  std::span<const MetatileOverride> records() const { return records_; }
  operator std::span<const MetatileOverride>() const { return records_; }
  std::size_t size() const { return records_.size(); }
  bool empty() const { return records_.empty(); }
  auto begin() const { return records_.begin(); }
  auto end() const { return records_.end(); }

  // Two lists are equal when they hold the same records in the same order.
  bool operator==(const ChangedCells& other) const { return records_ == other.records_; }

 private:
  void index(std::size_t record);

  std::vector<MetatileOverride> records_;  // in the order the cells were first changed
  std::vector<std::uint32_t> slots_;       // by cell: 1 + the index of its first record, 0 unchanged
};

}  // namespace orv2::player
