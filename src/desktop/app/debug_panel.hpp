#pragma once

// The debug panel without its toolkit: the requests its controls make, the App fields it shows
// and edits, the warp tables, and every label and readout line it draws. The window code turns
// these into widgets; everything here can be checked without a GUI.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/objects/object_slot.hpp"
#include "core/save/progress_block.hpp"
#include "runtime/asset_store/asset_store.hpp"
#include "runtime/session/session.hpp"

namespace orv2::desktop::app {

// The kinds of request, by code.
enum class DebugActionCode : std::uint8_t {
  WarpToScreen = 0,
  HubDoor = 1,
  WarpToLevel = 2,
  ClearAllStages = 3,
  OpenSecretPaths = 4,
  WipeProgress = 5,
  SetShard = 6,
  AddCoins = 7,
  AddLives = 8,
  SetPowerUp = 9,
  GiveStar = 10,
  SaveGame = 11,
};

// One request of the panel: a code and the operands that code reads (the others stay zero).
struct DebugAction {
  DebugActionCode code = DebugActionCode::SaveGame;
  std::uint8_t screen = 0;    // WarpToScreen, HubDoor
  std::uint8_t node = 0;      // WarpToScreen
  std::uint8_t level_id = 0;  // WarpToLevel
  std::uint8_t shard = 0;     // SetShard: 0..5
  bool set = false;           // SetShard: collected (true) or removed
  std::int32_t amount = 0;    // AddCoins, AddLives
  std::uint8_t tier = 0;      // SetPowerUp

  bool operator==(const DebugAction&) const = default;
};

// One entry of the Warp section's level list.
struct WarpLevel {
  std::uint8_t id = 0;
  std::string label;  // "L05 stem"

  bool operator==(const WarpLevel&) const = default;
};

// The App's fields that belong to the panel (the open, pause and step flags live with the
// shortcuts that also switch them).
struct DebugPanelFields {
  std::optional<std::string> debug_status;  // outcome of the last action, shown at the bottom
  bool debug_status_is_error = false;       // the outcome was a failure
  bool show_hitboxes = false;               // game-view overlay "Hitboxes"
  bool show_original_screen = false;        // game-view overlay "Original screen border"
  std::uint8_t warp_screen = 0;             // overworld screen chosen in the Warp section
  std::uint8_t warp_node = 0x14;            // overworld node chosen in the Warp section
  std::uint8_t warp_level = 0;              // level id chosen in the Warp section
  std::vector<WarpLevel> warp_levels;       // rebuilt at each game load
};

// A zone button: its label, overworld screen and the node it places the cursor on.
struct ZoneWarp {
  const char* label;
  std::uint8_t screen;
  std::uint8_t entry_node;
};

inline constexpr std::array<ZoneWarp, 9> ZONE_WARPS{{
    // label      screen  entry node
    {"Hub", 0, 0x00},
    {"Gourdin", 1, 0x28},
    {"Arbel", 2, 0x23},
    {"Grandel", 3, 0x32},
    {"Astrel", 4, 0x3C},
    {"Chelon", 5, 0x4B},
    {"Vello", 6, 0x50},
    {"Vorga", 7, 0x5A},
    {"Castle", 8, 0x72},
}};

// An Ember Shard: the progress byte whose bit 7 holds it (its boss stage's clear bit) and the
// level named on its box.
struct ShardLevel {
  std::uint8_t progress_byte;
  std::uint8_t level;
};

inline constexpr std::array<ShardLevel, 6> SHARD_LEVELS{{
    // progress byte  level
    {5, 5},
    {9, 9},
    {14, 23},
    {17, 19},
    {23, 16},
    {29, 13},
}};

// Names of an object slot's state byte; every value from 2 up is "Active".
inline constexpr std::array<const char*, 3> SLOT_STATE_NAMES{"Inactive", "Standby", "Active"};
const char* slot_state_name(std::uint8_t state);

// Power-up tiers by the order of the Power-up section's buttons: Small, Super, Fire, Glidra.
struct PowerUpButton {
  const char* label;
  std::uint8_t tier;
};
inline constexpr std::array<PowerUpButton, 4> POWER_UP_BUTTONS{{{"Small", 0}, {"Super", 1}, {"Fire", 3}, {"Glidra", 2}}};
// The tier's name in status lines: 0 "Small", 1 "Super", 2 "Glidra", 3 "Fire", else "?".
const char* power_up_name(std::uint8_t tier);

// Screens 0..8 by their zone label, 9..12 "coin room n", 13 and 14 "bell room n", else "screen n".
std::string zone_or_room_label(std::uint8_t screen);
// What the session is showing, in a few words ("Gourdin · node $28", "level 5", ...).
std::string scene_label(const session::Session& session);
// A graphics file's name without its folders and from its first "." on.
std::string graphics_stem(std::string_view file);
// The level list of the Warp section: every level 0..31 that loaded, as "L{:02} {stem}".
std::vector<WarpLevel> warp_level_list(const asset_store::AssetStore& store);
// The text beside the node drag value: none for a node outside `nodes` (the node table's bytes).
std::optional<std::string> node_description(const asset_store::AssetStore& store, std::span<const std::uint8_t> nodes,
                                            std::uint8_t node);

// The values of the summary line, the Progress section and the Power-up section.
struct DebugSummary {
  std::string label = "no game loaded";
  std::uint16_t coins = 0;
  std::uint8_t lives = 0;
  std::uint8_t power_up = 0;
  save::ProgressBlock progress{};
};
// Without a session the values of no game; with one, the current mode's copies.
DebugSummary debug_summary(const session::Session* session);
// "{label}  ·  coins {:04}  ·  lives {:02}".
std::string summary_readout(const DebugSummary& summary);
// "{cleared}/{route stages} stages cleared", 0/0 without a session.
std::string stages_readout(const session::Session* session, const save::ProgressBlock& progress);
// "Shard n · L{level}" for shard index 0..5.
std::string shard_label(std::size_t index);
// Whether the shard's bit is set in `progress`.
bool shard_held(const save::ProgressBlock& progress, std::size_t index);
// "Save to pipe A/B/C" for a chosen slot, else "Save slots".
std::string save_button_label(const session::Session* session);

// "Tick {}  |  zoom {}×".
std::string tick_readout(const session::Session& session, std::uint32_t drawn_scale);
// "Song {}  |  lives {:02X}  |  slot None|Some(n)".
std::string sound_readout(const session::Session& session);

// One line of the current mode's block: a text, a readout, or the place of the collapsible
// "Object slots" section.
struct ModeLine {
  enum class Kind : std::uint8_t { Text, Readout, ObjectSlots };
  Kind kind = Kind::Text;
  std::string text;

  bool operator==(const ModeLine&) const = default;
};
struct ModeBlock {
  std::string heading;                    // the text naming the mode
  std::vector<ModeLine> lines;            // in drawing order
  std::vector<std::string> object_slots;  // the slot readouts inside the "Object slots" section
};
ModeBlock mode_block(const session::Session& session);
// "{:02}: {state name} ({x}, {y})".
std::string object_slot_readout(std::size_t index, const objects::ObjectSlot& slot);

}  // namespace orv2::desktop::app
