#pragma once

// The scene scripts' byte code: an opcode's high nibble selects the operation, its low nibble is
// the parameter, and its argument bytes follow it. Shared by the interpreter and the importer's
// walk over the scripts.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace orv2::scene {

// The byte that ends a script.
inline constexpr std::uint8_t kScriptEnd = 0xFF;

// High nibbles of the opcodes the level frame acts on once they are applied: a screen jump
// during a horizontal transition splits the picture, a swap request swaps the tileset.
inline constexpr std::uint8_t kOpcodeScreenJump = 0x40;
inline constexpr std::uint8_t kOpcodeTilesetSwap = 0x60;

// What an operation does when the interpreter meets it.
enum class OpcodeEffect : std::uint8_t {
  Invalid,       // the script stops on it
  Recorded,      // no effect here; noted among the unapplied opcodes
  BossDoor,      // $2x: camera room byte 0x0F, player countdown 352, tile animation off
  MoveY,         // $3x: camera and player y, added (low nibble set) or low bytes set
  JumpScreen,    // $4x: high bytes of camera and player x and y, then a refresh delay
  TilesetSwap,   // $6x: the player's tileset swap index
  CameraLock,    // $8x: camera pending lock byte
  TileTransfer,  // $Bx: copy cartridge tiles into tile memory
};

struct OpcodeInfo {
  OpcodeEffect effect;
  std::uint8_t arguments;  // argument bytes after the opcode
};

// By high nibble. Columns: effect, argument bytes.
inline constexpr std::array<OpcodeInfo, 16> kOpcodeTable{{
    {OpcodeEffect::Recorded, 7},      // $0
    {OpcodeEffect::Recorded, 1},      // $1
    {OpcodeEffect::BossDoor, 0},      // $2
    {OpcodeEffect::MoveY, 2},         // $3
    {OpcodeEffect::JumpScreen, 1},    // $4
    {OpcodeEffect::Recorded, 0},      // $5
    {OpcodeEffect::TilesetSwap, 0},   // $6
    {OpcodeEffect::Invalid, 0},       // $7
    {OpcodeEffect::CameraLock, 0},    // $8
    {OpcodeEffect::Invalid, 0},       // $9
    {OpcodeEffect::Recorded, 0},      // $A
    {OpcodeEffect::TileTransfer, 3},  // $B: bank, address low, address high
    {OpcodeEffect::Invalid, 0},       // $C
    {OpcodeEffect::Invalid, 0},       // $D
    {OpcodeEffect::Invalid, 0},       // $E
    {OpcodeEffect::Invalid, 0},       // $F (0xFF itself ends the script first)
}};

constexpr const OpcodeInfo& opcode_info(std::uint8_t opcode) {
  return kOpcodeTable[opcode >> 4];
}

constexpr std::uint8_t opcode_parameter(std::uint8_t opcode) {
  return static_cast<std::uint8_t>(opcode & 0x0F);
}

// The three tile transfers, by the low nibble of a $Bx opcode.
struct TransferKind {
  std::uint16_t length;       // bytes copied
  std::uint16_t destination;  // console tile address of the first byte
  std::uint8_t burst_frames;  // frames the script waits for its bursts
};

constexpr TransferKind transfer_kind(std::uint8_t opcode) {
  switch (opcode_parameter(opcode)) {
    case 1:
      return {0x600, 0x9200, 24};
    case 3:
      return {0x400, 0x8B00, 16};
    default:
      return {0x380, 0x8B00, 14};
  }
}

// A script blob seen at its console addresses: the byte at address A is blob[A - 0x4125]. It
// begins with the table of little-endian start addresses, entry d at bytes 2d and 2d + 1.
class ScriptBlobView {
 public:
  static constexpr std::uint16_t kBaseAddress = 0x4125;

  explicit ScriptBlobView(std::span<const std::uint8_t> blob) : blob_(blob) {}

  bool contains(std::uint32_t address) const {
    return address >= kBaseAddress && address - kBaseAddress < blob_.size();
  }
  std::optional<std::uint8_t> at(std::uint32_t address) const {
    if (!contains(address)) return std::nullopt;
    return blob_[address - kBaseAddress];
  }
  // Argument bytes past the end of the blob read as 0.
  std::uint8_t at_or_zero(std::uint32_t address) const { return at(address).value_or(0); }

  // The start address of table entry `number`, when both its bytes and the address it holds lie
  // in the blob.
  std::optional<std::uint16_t> start_address(std::uint8_t number) const {
    const std::size_t at = std::size_t{number} * 2;
    if (at + 1 >= blob_.size()) return std::nullopt;
    const auto address = static_cast<std::uint16_t>(blob_[at] | blob_[at + 1] << 8);
    if (!contains(address)) return std::nullopt;
    return address;
  }

 private:
  std::span<const std::uint8_t> blob_;
};

}  // namespace orv2::scene
