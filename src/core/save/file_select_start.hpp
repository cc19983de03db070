#pragma once

// The file select's first state, taken when the file select opens on a save image.

#include <array>
#include <cstdint>

#include "core/save/save_image.hpp"

namespace orv2::save {

inline constexpr std::size_t kFileSelectStateBytes = 25;

// The file select's 25 state bytes when it opens.
inline constexpr std::array<std::uint8_t, kFileSelectStateBytes> kFileSelectStart{
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x28, 0x10,  // bytes 0..7
    0x10,                                            // byte 8
    0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x05, 0x00,  // bytes 9..16
    0x0D, 0x02,                                      // bytes 17..18
    0x00, 0x00, 0x00, 0x00,                          // bytes 19..22
    0x00, 0x00};                                     // bytes 23..24

// FileSelect::new: repairs the image's slots as SaveImage::repair does (the session's copy;
// the file on disk is only written when a save is due) and returns the first state.
std::array<std::uint8_t, kFileSelectStateBytes> file_select_new(SaveImage& image);

}  // namespace orv2::save
