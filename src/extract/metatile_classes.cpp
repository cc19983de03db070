/*
 * Maps metatile ids to collision classes through one ascending threshold table, and lists the
 * classes of a range of ids in order.
 */
#include "extract/metatile_classes.hpp"

#include <array>

namespace orv2::extract {
namespace {

using level_docs::MetatileClass;

// Columns: first id of the class, the class. Ids below the first row's are solid.
struct ClassStart {
  std::uint8_t first;
  MetatileClass kind;
};
// The rows must stay in ascending order of first, because metatile_class_of keeps the last row
// whose threshold the id reaches.
constexpr std::array<ClassStart, 7> kClassStarts{{
    {0x38, MetatileClass::Slope},
    {0x48, MetatileClass::Coin},
    {0x4A, MetatileClass::Exit},
    {0x4C, MetatileClass::Water},
    {0x50, MetatileClass::Hazard},
    {0x52, MetatileClass::Moon},
    {0x58, MetatileClass::Decor},
}};

}  // namespace

MetatileClass metatile_class_of(std::uint8_t id) {
  MetatileClass kind = MetatileClass::Solid;
  for (const ClassStart& start : kClassStarts) {
    // Every row is tried and the last one met wins: 0x4B passes 0x38, 0x48 and 0x4A but not 0x4C,
    // giving Exit.
    if (id >= start.first) kind = start.kind;
  }
  return kind;
}

std::vector<MetatileClass> classify_metatiles(std::uint8_t first, std::uint8_t end) {
  std::vector<MetatileClass> classes;
  // The counter is unsigned, so the comparison never wraps; since end is at most 0xFF, id 0xFF can
  // never be listed.
  for (unsigned id = first; id < end; ++id)
    classes.push_back(metatile_class_of(static_cast<std::uint8_t>(id)));
  return classes;
}

}  // namespace orv2::extract
