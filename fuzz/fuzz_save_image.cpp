// Feeds arbitrary save files to the save image: whatever the bytes, a file of the image's size
// reads back to the same bytes, validity and repair agree, and a repaired image is all valid or
// default slots; a file of one slot's size goes into slot 0 the same way.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/save/save_image.hpp"

using orv2::save::kImageBytes;
using orv2::save::kSlotBytes;
using orv2::save::kSlotCount;
using orv2::save::SaveImage;
using orv2::save::SaveSlot;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  auto image = SaveImage::from_bytes(bytes);
  if (image.has_value() != (size == kImageBytes)) std::abort();
  if (image) {
    const auto back = image->to_bytes();
    if (!std::equal(back.begin(), back.end(), bytes.begin(), bytes.end())) std::abort();
    const std::uint32_t validity = image->validity();
    SaveImage repaired = *image;
    if (repaired.repair() != validity) std::abort();
    for (std::size_t i = 0; i < kSlotCount; ++i) {
      const bool valid = (validity >> (8 * i)) & 1;
      const auto slot = repaired.slots[i];
      if (valid ? slot != image->slots[i] : slot != SaveSlot::make_default()) std::abort();
      if (SaveSlot::is_valid(slot.to_bytes()) != valid) std::abort();
    }
    if (repaired.validity() != validity) std::abort();
  }
  SaveImage upgraded;
  if (upgraded.store_slot(0, bytes) != (size >= kSlotBytes)) std::abort();
  if (size >= kSlotBytes) {
    const auto slot = upgraded.slots[0].to_bytes();
    if (!std::equal(slot.begin(), slot.end(), bytes.begin())) std::abort();
    if (SaveSlot::is_valid(bytes.first(kSlotBytes)) != ((upgraded.validity() & 1) != 0)) std::abort();
  }
  return 0;
}
