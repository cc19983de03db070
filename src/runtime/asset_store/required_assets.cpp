#include "runtime/asset_store/required_assets.hpp"

#include <algorithm>

namespace orv2::asset_store {
namespace {

// Taken when "cartridge_header.bin" does not exist.
constexpr std::array<std::uint8_t, kCartridgeHeaderBytes> kDefaultCartridgeHeader{
    'O',  'R', 'V', 'A', 'N', 'I', 'S', 'L', 'E', '2',  // 0x0134 title
    0,    0,   0,   0,   0,   0,   0,   0,   0,         // 0x013E
    0x03,                                               // 0x0147 cartridge type
    0x04,                                               // 0x0148 ROM size code
    0x02,                                               // 0x0149 RAM size code
    0x01,                                               // 0x014A destination code
    0x01,                                               // 0x014B old licensee code
};

// Errors are built in the result itself: moving an AssetError temporary through
// std::unexpected trips a false uninitialised-use warning in MinGW's g++ 12.
using Header = std::expected<std::array<std::uint8_t, kCartridgeHeaderBytes>, assets::AssetError>;
using Bank = std::expected<assets::Bytes, assets::AssetError>;

}  // namespace

Header load_cartridge_header(const assets::AssetSource& source) {
  auto bytes = source.read("cartridge_header.bin");
  if (!bytes) {
    if (bytes.error().is_not_found()) return kDefaultCartridgeHeader;
    return std::unexpected(assets::AssetError(std::move(bytes.error())));
  }
  if (bytes->size() != kCartridgeHeaderBytes) {
    return Header(std::unexpect, assets::IoError::invalid_data("cartridge_header.bin must contain 24 bytes ($0134..=$014B)"));
  }
  std::array<std::uint8_t, kCartridgeHeaderBytes> header{};
  std::copy(bytes->begin(), bytes->end(), header.begin());
  return header;
}

Bank load_music_bank(const assets::AssetSource& source) {
  auto bytes = source.read("audio/music_bank04.bin");
  if (!bytes) return std::unexpected(assets::AssetError(std::move(bytes.error())));
  if (bytes->size() != kMusicBankBytes) {
    return Bank(std::unexpect, assets::IoError::invalid_data("audio/music_bank04.bin must contain 16384 bytes"));
  }
  return std::move(*bytes);
}

}  // namespace orv2::asset_store
