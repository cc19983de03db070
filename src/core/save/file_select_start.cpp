/*
 * Repairs the image's failing slots, then returns the fixed starting state.
 */
#include "core/save/file_select_start.hpp"

namespace orv2::save {

std::array<std::uint8_t, kFileSelectStateBytes> file_select_new(SaveImage& image) {
  image.repair();
  return kFileSelectStart;
}

}  // namespace orv2::save
