#pragma once

// The behaviour key table: which routine each behaviour key runs. It sits above the behaviour
// families; the level hands `find_behaviour` to the object world each frame.

#include <cstdint>

#include "core/objects/behaviour.hpp"

namespace orv2::objects::key_table {

// The routine registered for a key, or none (the table is an exact match on the key).
const BehaviourEntry* find_behaviour(std::uint32_t key);

}  // namespace orv2::objects::key_table
