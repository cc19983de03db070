// Placeholders for the object system's frame. The level frame already calls them in their
// order; each leaves the world as it is until the object system is written.

#include "core/objects/object_world.hpp"

namespace orv2::level {

void ObjectWorld::load_room(std::uint8_t) {}

void ObjectWorld::step(std::uint16_t, std::uint16_t, const LayoutView&, const ObjectTables&,
                       const PlayerSnapshot&, bool) {}

bool ObjectWorld::bump_from_below(std::uint16_t, std::uint16_t, std::uint8_t, std::uint8_t) {
  return false;
}

std::uint8_t ObjectWorld::hit_by_projectile(std::uint8_t, std::uint8_t, std::uint16_t, std::uint16_t) {
  return 0;
}

}  // namespace orv2::level
