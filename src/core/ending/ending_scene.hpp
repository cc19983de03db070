#pragma once

// The game's ending, run inside the last level once per frame: timed steps that bring a figure
// in, wave the picture, copy new tiles and a new tile map into video memory in 64-byte bursts,
// patch the tile map, run animated sprite groups and show the credits four text rows at a time.

#include <cstdint>
#include <expected>
#include <span>
#include <vector>

#include "core/ending/ending_display.hpp"
#include "core/level_docs/object_tables.hpp"
#include "core/scene/scene_transfer.hpp"
#include "core/video/picture.hpp"
#include "core/video/vram_transfer.hpp"

namespace orv2::ending {

// The indexed sprite lists the sprite groups draw (lists 229..239); an empty span is none.
using SpriteLists = std::span<const level_docs::SpriteMapping>;

// Credits text state.
enum : std::uint8_t {
  kTextReading = 0,
  kTextEnded = 1,  // the 0xFE after a record was seen
  kTextOff = 2,
};

// The last step of the sequence, which runs until the level is left.
inline constexpr std::uint8_t kFinalStep = 19;
// The wave covers no line below this limit.
inline constexpr std::uint8_t kWaveLimitRest = 13;

// The sound requests a step reports; 0 is none.
struct EndingSounds {
  std::uint8_t pulse = 0;
  std::uint8_t wave = 0;

  bool operator==(const EndingSounds&) const = default;
};

// The credits reader's place.
struct EndingText {
  std::uint64_t position = 0;     // offset of the next credits record
  std::uint8_t rows_left = 0;     // text rows still to read in this group
  std::uint8_t state = kTextOff;  // 0 reading, 1 ended, 2 off

  bool operator==(const EndingText&) const = default;
};

// What the last sprite group was built from, so that it can be rebuilt without the scene.
struct SpriteBatchRecord {
  std::uint8_t kind = 0;     // 0 none, 1..4
  std::uint8_t frame = 0;    // the scene's frame
  std::uint8_t cycle = 0;    // the animation cycle before it advanced
  std::uint8_t batch_y = 0;  // the display's batch y

  bool operator==(const SpriteBatchRecord&) const = default;
};

struct EndingScene {
  video::VramTransfer transfer;  // the current video transfer
  EndingText text;
  std::uint16_t timer = 0;  // phase timer, counts down
  SpriteBatchRecord batch;
  std::uint8_t current_step = 0;             // 0..19, the step of the sequence
  std::uint8_t frame = 0;                    // +1 every step
  std::uint8_t cycle = 0;                    // 0..47, the animation of sprite groups 1 and 2
  std::uint8_t wave_limit = kWaveLimitRest;  // last line of the wave
  std::uint8_t tile_patch_pending = 0;       // the tile-map patch is due
  EndingSounds sounds;                       // reported every frame once set

  bool operator==(const EndingScene&) const = default;

  // One frame. `credits` empty means there are none.
  EndingSounds step(EndingDisplay& display, std::span<const std::uint8_t> credits, SpriteLists lists);

  // One burst of the running transfer from the display's assets into its tiles or tile map.
  std::expected<void, scene::SceneTransferError> transfer_burst(EndingDisplay& display);
  // Writes the text row 4 - rows left from the credits record at the text position.
  void read_text_row(std::span<const std::uint8_t> credits, std::vector<std::uint8_t>& tilemap);
  // Builds the display's sprite entries for group `kind` (1..4).
  void sprite_batch(std::uint8_t kind, SpriteLists lists, EndingDisplay& display);
  // The entries of the last sprite group, rebuilt from its record without changing the scene.
  std::vector<video::OamEntry> render_sprites(SpriteLists lists) const;

 private:
  void clear_batch(EndingDisplay& display);
  void run_transfer_or_text(EndingDisplay& display, std::span<const std::uint8_t> credits);
  void run_step_table(EndingDisplay& display, SpriteLists lists);
};

}  // namespace orv2::ending
