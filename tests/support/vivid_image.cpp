#include "tests/support/vivid_image.hpp"

#include <algorithm>

#include "vivid/digest_text.hpp"

namespace orv2::test {
namespace {

constexpr std::size_t kImageSize = 0x100000;
constexpr std::size_t kHeaderPointerTable = 0x55CB;  // 32 LE words, bank 1
constexpr std::size_t kSpawnPointerTable = 0xE037;   // 32 LE words, bank 3 address 0x6037
constexpr std::size_t kConfigOffset = 0x24 * 0x4000 + (0x7D00 - 0x4000);

void put_word(std::vector<std::uint8_t>& image, std::size_t offset, std::uint16_t word) {
  image[offset] = static_cast<std::uint8_t>(word & 0xFF);
  image[offset + 1] = static_cast<std::uint8_t>(word >> 8);
}

std::vector<std::uint8_t> layout() {
  std::vector<std::uint8_t> image(kImageSize);
  // A pattern that differs from bank to bank and within each bank.
  for (std::size_t i = 0; i < image.size(); ++i)
    image[i] = static_cast<std::uint8_t>(i * 131 + (i >> 14) * 7);
  for (std::size_t level = 0; level < 32; ++level) {
    put_word(image, kHeaderPointerTable + 2 * level,
             static_cast<std::uint16_t>(vivid_level_header_offset(level)));
    const std::uint16_t stream = vivid_spawn_stream_address(level);
    put_word(image, kSpawnPointerTable + 2 * level, stream);
    std::size_t at = std::size_t{stream} + 0x8000;
    for (std::size_t record = 0; record < vivid_spawn_record_count(level); ++record) {
      image[at++] = static_cast<std::uint8_t>(level);  // never 0xFF, the end mark
      image[at++] = static_cast<std::uint8_t>(record);
      image[at++] = static_cast<std::uint8_t>(0x10 + record);
    }
    image[at] = 0xFF;
  }
  std::fill_n(image.begin() + kConfigOffset, 64, std::uint8_t{0xFF});
  std::fill_n(image.begin() + kConfigOffset + 64, 32, std::uint8_t{0x01});
  return image;
}

}  // namespace

std::size_t vivid_level_header_offset(std::size_t level) { return 0x5800 + 20 * level; }

std::uint16_t vivid_spawn_stream_address(std::size_t level) {
  return static_cast<std::uint16_t>(0x6100 + 0x40 * level);
}

std::size_t vivid_spawn_record_count(std::size_t level) { return level % 5; }

VividImage vivid_image(const std::function<void(std::vector<std::uint8_t>&)>& edit) {
  VividImage image{layout(), {}};
  if (edit) edit(image.bytes);
  image.sha256 = vivid::sha256_hex(image.bytes);
  return image;
}

}  // namespace orv2::test
