#pragma once

// Where the importer finds things in the accepted cartridge image (revision "ue-v1.0"): image
// offsets of the tables it reads, and the pointer tables whose entries lead elsewhere. The
// importer holds these places for that one revision only.

#include <array>
#include <cstddef>
#include <cstdint>

namespace orv2::extract {

// The accepted image's length; no longer image is ever examined.
inline constexpr std::size_t kCartridgeBytes = 0x80000;

// A console address 0x4000..0x7FFF of bank b lies at image offset b x 0x4000 + (address - 0x4000).
inline constexpr std::uint16_t kBankWindowStart = 0x4000;
inline constexpr std::uint16_t kBankWindowEnd = 0x8000;  // exclusive
inline constexpr std::uint32_t kBankBytes = 0x4000;

constexpr bool in_bank_window(std::uint16_t address) {
  return address >= kBankWindowStart && address < kBankWindowEnd;
}

constexpr std::uint32_t banked_offset(std::uint8_t bank, std::uint16_t address) {
  return std::uint32_t{bank} * kBankBytes + (std::uint32_t{address} - kBankWindowStart);
}

// A table of little-endian 16-bit console addresses; entry i lies at offset + stride x i.
struct PointerTable {
  std::uint32_t offset;  // image offset of entry 0
  std::uint16_t count;   // entries the importer reads
  std::uint8_t stride;   // bytes from one entry to the next
  std::uint8_t bank;     // bank whose window the entries point into

  constexpr std::uint32_t entry_offset(std::size_t i) const {
    return offset + static_cast<std::uint32_t>(stride * i);
  }
};

// Home bank: small tables, one byte or record per level unless said otherwise.
inline constexpr std::uint32_t kCartridgeHeader = 0x0134;  // 24 bytes, 0x0134..0x014B
inline constexpr std::uint32_t kHudTemplate = 0x07EA;      // 20 tile numbers of the status bar
inline constexpr std::uint32_t kLevelPropertyUnknown = 0x1F51;
inline constexpr std::uint32_t kLevelPropertyScroll = 0x1F71;
inline constexpr std::uint32_t kLevelPropertySpace = 0x1F91;
inline constexpr std::uint32_t kSceneTilesetBanks = 0x268B;  // per swap: background bank, object bank
inline constexpr std::uint32_t kTileAnimConfig = 0x35EA;     // tile-animation value
inline constexpr std::uint32_t kLevelGfxConfig = 0x360A;     // high nibble shared blocks, low nibble player
inline constexpr std::uint32_t kEnemyGfxTable = 0x362A;      // 4-byte entries: bank, -, address
inline constexpr std::uint32_t kTilesetGfxTable = 0x36AA;    // 4-byte entries: bank, -, address
inline constexpr std::uint32_t kSecretEntries = 0x377B;      // 8 bytes: player y, x, camera y, x
inline constexpr std::uint32_t kLevelHeaders = 0x560B;       // 20 bytes per level

inline constexpr std::size_t kLevelCount = 32;
inline constexpr std::size_t kLevelHeaderBytes = 20;
inline constexpr std::size_t kSecretEntryBytes = 8;
inline constexpr std::size_t kGfxTableEntryBytes = 4;
inline constexpr std::size_t kSceneTilesetCount = 7;

// Bank 2: object tables.
inline constexpr std::uint32_t kAnimToSpriteA = 0x8B61;        // 96 sprite numbers
inline constexpr std::uint32_t kAnimToSpriteB = 0x8BC1;        // 112 sprite numbers
inline constexpr std::uint32_t kBossSweepProfile = 0x9595;     // 112 bytes
inline constexpr std::uint32_t kBossPickerProfile = 0xB1A3;    // 38 bytes
inline constexpr std::uint32_t kBossPickerProfile15 = 0xB214;  // 16 bytes
inline constexpr std::size_t kAnimCountA = 96;
inline constexpr std::size_t kAnimCountB = 112;
inline constexpr std::size_t kExtentRecordBytes = 4;  // x0, x1, y0, y1, signed

// Bank 4, the music bank, and bank 5's scene scripts.
inline constexpr std::uint32_t kMusicBank = 0x10000;
inline constexpr std::size_t kMusicBankBytes = 0x4000;
inline constexpr std::uint32_t kSceneScriptTable = 0x14125;  // 192 bytes, console 0x4125..0x41E4
inline constexpr std::size_t kSceneScriptTableBytes = 192;

// Bank 6: the player's graphics, three 0x800-byte sets.
inline constexpr std::uint32_t kPlayerGfx = 0x18000;

// Bank 8: the Level_TileMap blocks, 512 bytes each, numbered 1..28.
inline constexpr std::uint32_t kLevelTileMaps = 0x20000;
inline constexpr std::size_t kLevelTileMapBytes = 0x200;
inline constexpr std::uint8_t kLevelTileMapCount = 28;
inline constexpr std::uint8_t kLevelTileMapBank = 0x08;

// Bank 0x0F: the overworld's node tables.
inline constexpr std::uint32_t kMapNodes = 0x3C218;  // 130 bytes
inline constexpr std::uint32_t kMapSlots = 0x3E50E;  // 130 bytes
inline constexpr std::uint32_t kMapMasks = 0x3E591;  // 42 bytes

// Bank 0x18: the overworld's walk streams and node records.
inline constexpr std::uint32_t kWalkTableEnd = 0x61A3A;    // end of the walk pointer table
inline constexpr std::uint32_t kNodeRecords = 0x61EE6;     // 128 records of 8 bytes
inline constexpr std::uint32_t kNodeRecordsEnd = 0x622E6;  // the 8 bytes here must not look like one
inline constexpr std::size_t kNodeRecordCount = 128;
inline constexpr std::size_t kNodeRecordBytes = 8;

// Bank 0x16: the behaviour routines that the handler tables point to end with the bank.
inline constexpr std::uint32_t kBehaviourBankEnd = 0x5C000;

// The ending's credits text runs from here to its first byte 0xFE.
inline constexpr std::uint32_t kCreditsText = 0x696CE;
inline constexpr std::uint8_t kCreditsEnd = 0xFE;

// Bank 0x1D: the tile-animation rows, 16 rows of four 64-byte phases.
inline constexpr std::uint32_t kTileAnimRows = 0x76680;
inline constexpr std::size_t kTileAnimRowsBytes = 0x1000;

// Per level: two words at the start of the level-data bank lead to its screen maps.
inline constexpr std::uint16_t kEdgeMapPointer = 0x4000;   // word: the screen-edge maps
inline constexpr std::uint16_t kSceneMapPointer = 0x4002;  // word: the scene maps
inline constexpr std::size_t kScreenMapBytes = 48;         // one map per layout index

// Pointer tables.
inline constexpr PointerTable kPlayerMappingPointers{0x4000, 242, 2, 0x01};
inline constexpr PointerTable kSceneTilesetBgTiles{0x2699, 7, 4, 0};   // bank: the swap's own byte
inline constexpr PointerTable kSceneTilesetObjTiles{0x269B, 7, 4, 0};  // bank: the swap's own byte
inline constexpr PointerTable kSceneTilesetMetatiles{0x26B5, 7, 2, kLevelTileMapBank};
inline constexpr PointerTable kHitboxPointersA{0x8737, 255, 2, 0x02};
inline constexpr PointerTable kHitboxPointersB{0x8935, 228, 2, 0x02};
inline constexpr PointerTable kBossSpawnPointers{0x8E3F, 9, 2, 0x02};      // 3 bytes: count, hits, sprite
inline constexpr PointerTable kBossObjectPointers{0x8E9A, 9, 2, 0x02};     // 18-byte main object
inline constexpr PointerTable kBossSubObjectPointers{0x8EAC, 9, 2, 0x02};  // count x 18 bytes
inline constexpr PointerTable kDrawPointers{0x905B, 255, 2, 0x02};
inline constexpr PointerTable kBossAnimHandlers{0x92E8, 32, 2, 0x02};  // ends at the first outside the window
inline constexpr PointerTable kMappingPointersA{0xC0B1, 168, 2, 0x03};
inline constexpr PointerTable kMappingPointersB{0xCF11, 228, 2, 0x03};
inline constexpr PointerTable kSpawnStreamPointers{0xE037, 32, 2, 0x03};
inline constexpr PointerTable kCursorPosePointers{0x3CAD7, 16, 2, 0x0F};  // 8-byte records
inline constexpr PointerTable kArenaLayoutPointers{0x4C2F0, 4, 2, 0x13};  // entry 3: the arena's layout
inline constexpr PointerTable kBehaviourHandlersA{0x58040, 96, 2, 0x16};
inline constexpr PointerTable kBehaviourHandlersB{0x59C07, 112, 2, 0x16};
inline constexpr PointerTable kWalkStreamPointers{0x6163A, 512, 2, 0x18};  // 128 rows of 4; 0xFFFF none
inline constexpr PointerTable kRoutePatchPointers{0x623EA, 58, 2, 0x18};
inline constexpr PointerTable kBossOamPointers{0x66092, 118, 2, 0x19};

inline constexpr std::size_t kArenaLayoutEntry = 3;

// Where each level's run-length encoded layout starts, level 01 first.
inline constexpr std::array<std::uint32_t, kLevelCount> kLevelDataOffsets{
    0x24500, 0x28500, 0x2919B, 0x2AA87, 0x2C500, 0x2CCA7, 0x48500, 0x48E29,  // 01..08
    0x494D9, 0x49FF2, 0x5C500, 0x5CE21, 0x5D980, 0x5E4F4, 0x50500, 0x50AB4,  // 09..16
    0x51EC9, 0x4C500, 0x4CE19, 0x4DAFF, 0x54500, 0x54B41, 0x55242, 0x55C4C,  // 17..24
    0x4E33A, 0x24E5B, 0x25105, 0x25526, 0x2D8D7, 0x2D40B, 0x2D192, 0x2E0F5,  // 25..32
};

}  // namespace orv2::extract
