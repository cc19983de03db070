#pragma once

// A synthetic colour image: 0x100000 bytes laid out where the bundle reader looks (pointer tables,
// level headers, spawn streams, the supported configuration bytes) and a distinct byte pattern
// everywhere else, so that every bank differs. Its digest stands in for the supported one.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orv2::test {

struct VividImage {
  std::vector<std::uint8_t> bytes;
  std::string sha256;  // the digest of `bytes`, handed to the code wherever the supported one is asked for
};

// The file offset of each level's 20-byte header (bank 1, so also its address).
std::size_t vivid_level_header_offset(std::size_t level);
// The bank-3 address of each level's spawn stream; its file offset is the address + 0x8000.
std::uint16_t vivid_spawn_stream_address(std::size_t level);
// The number of 3-byte spawn records of a level's stream: level % 5 (level 0 has none).
std::size_t vivid_spawn_record_count(std::size_t level);

// The image, after `edit` (when given) has changed its bytes; the digest is taken afterwards.
VividImage vivid_image(const std::function<void(std::vector<std::uint8_t>&)>& edit = {});

}  // namespace orv2::test
