/*
 * Keeps the changed cells as an ordered record list plus a table, indexed by cell, of record
 * positions. set, find and clear keep the two in step. Cells at or past kIndexedCells live only in
 * the list.
 */
#include "core/player/changed_cells.hpp"

#include <algorithm>

namespace orv2::player {

ChangedCells::ChangedCells(std::initializer_list<MetatileOverride> records) {
  *this = records;
}

ChangedCells& ChangedCells::operator=(std::initializer_list<MetatileOverride> records) {
  assign(records);
  return *this;
}

void ChangedCells::assign(std::span<const MetatileOverride> records) {
  clear();
  records_.assign(records.begin(), records.end());
  for (std::size_t i = 0; i < records_.size(); ++i) {
    index(i);
  }
}

void ChangedCells::index(std::size_t record) {
  const std::uint32_t cell = records_[record].cell;
  if (cell >= kIndexedCells) {
    return;
  }
  // From an empty table, cell 5 grows it to 6 slots; cell 7 then grows it to max(8, 12) = 12.
  // Growth is capped at kIndexedCells.
  if (cell >= slots_.size()) {
    // Grows in steps so that a level filling its cells one by one resizes a few times only.
    slots_.resize(std::min<std::size_t>(std::max<std::size_t>(cell + 1, slots_.size() * 2), kIndexedCells), 0);
  }
  // Only the first record of a cell is indexed, so a later duplicate passed to assign is stored
  // but never found.
  if (slots_[cell] == 0) {
    slots_[cell] = static_cast<std::uint32_t>(record + 1);
  }
}

std::optional<std::uint8_t> ChangedCells::find(std::uint32_t cell) const {
  if (cell < kIndexedCells) {
    if (cell >= slots_.size() || slots_[cell] == 0) {
      return std::nullopt;
    }
    // Slots hold the record index + 1, so that 0 can mean unchanged.
    return records_[slots_[cell] - 1].metatile;
  }
  const auto found = std::find_if(records_.begin(), records_.end(),
                                  [cell](const MetatileOverride& record) { return record.cell == cell; });
  if (found == records_.end()) {
    return std::nullopt;
  }
  return found->metatile;
}

void ChangedCells::set(std::uint32_t cell, std::uint8_t metatile) {
  if (cell < kIndexedCells) {
    if (cell < slots_.size() && slots_[cell] != 0) {
      records_[slots_[cell] - 1].metatile = metatile;
      return;
    }
  } else {
    const auto found = std::find_if(records_.begin(), records_.end(),
                                    [cell](const MetatileOverride& record) { return record.cell == cell; });
    if (found != records_.end()) {
      found->metatile = metatile;
      return;
    }
  }
  // A new change goes to the end of the list, keeping the order of first changes.
  records_.push_back({cell, metatile});
  index(records_.size() - 1);
}

void ChangedCells::clear() {
  // Only the slots used by records are zeroed, so the table keeps its size and the cost follows
  // the number of records.
  for (const MetatileOverride& record : records_) {
    if (record.cell < slots_.size()) {
      slots_[record.cell] = 0;
    }
  }
  records_.clear();
}

}  // namespace orv2::player
