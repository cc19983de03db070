/*
 * Advances the ending one frame per step() call. Each frame first bumps the wrapping frame counter
 * and the countdown timer. It then gives the frame's single slot of background work to a running
 * transfer burst, else a credits row, else the pending tile patch. Finally it runs the current
 * entry of the step table. Steps start VramTransfers and wait for running() to turn false, so with
 * one burst per frame the sequence's timing follows the transfer lengths. The sounds struct is
 * returned every frame and keeps the last request set.
 */
#include "core/ending/ending_scene.hpp"

#include <algorithm>
#include <array>

namespace orv2::ending {
namespace {

// The three transfers of the sequence.
struct TransferPlan {
  std::uint8_t bank;
  std::uint16_t source;
  std::uint16_t destination;
  std::uint16_t length;
};
// In 64-byte bursts, the tile map takes 16 frames, the background 64 and the font 32.
constexpr TransferPlan kNewTilemap{0x1A, 0x5096, 0x9800, 1024};
constexpr TransferPlan kNewBackground{0x10, 0x6000, 0x8800, 4096};
constexpr TransferPlan kFontTiles{0x1A, 0x4656, 0x8000, 2048};

// Video memory the transfers may write: tile data 0x8000..0x97FF, the tile map 0x9800..0x9BFF.
constexpr std::uint32_t kTileDataStart = 0x8000;
constexpr std::uint32_t kTileDataEnd = 0x9800;
constexpr std::uint32_t kTilemapStart = 0x9800;
constexpr std::uint32_t kTilemapEnd = 0x9C00;

// The wave reaches down to this line while the picture waves.
constexpr std::uint8_t kWaveLimitFull = 139;

// The tile-map patch: rows 10 and 11, columns 8..10. Columns: map offset, tile id.
struct PatchCell {
  std::uint16_t offset;
  std::uint8_t tile;
};
constexpr std::array<PatchCell, 6> kTilePatch{{
    {0x148, 0x89},
    {0x149, 0x8A},
    {0x14A, 0x8B},
    {0x168, 0x99},
    {0x169, 0x9A},
    {0x16A, 0x9B},
}};
// The highest patched offset is 0x16A (362), so the map must hold at least 363 bytes.
constexpr std::size_t kTilePatchNeeds = 363;

// Credits records: 20 characters per row, written from tile-map row 17.
constexpr std::size_t kTextColumns = 20;
constexpr std::size_t kTextFirstRow = 17;
constexpr std::size_t kMapColumns = 32;
constexpr std::uint8_t kBlankRecord = 0xFF;
constexpr std::uint8_t kTextEnd = 0xFE;
constexpr std::uint8_t kSpace = 0x20;
constexpr std::uint8_t kBlankTile = 0xFF;
// Character c is tile c - 0x30.
constexpr std::uint8_t kFontFirstCharacter = 0x30;
// A group of credits rows.
constexpr std::uint8_t kTextGroupRows = 4;
constexpr std::uint16_t kTextGroupFrames = 255;

void start(video::VramTransfer& transfer, const TransferPlan& plan) {
  transfer = video::VramTransfer::begin(plan.bank, plan.source, plan.destination, plan.length);
}

bool odd(std::uint8_t frame) {
  return (frame & 1) != 0;
}

}  // namespace

void EndingScene::clear_batch(EndingDisplay& display) {
  batch.kind = 0;
  display.clear_sprites();
}

EndingSounds EndingScene::step(EndingDisplay& display, std::span<const std::uint8_t> credits,
                               SpriteLists lists) {
  // Decrement first: a step that sets timer = N sees 0 on the Nth following frame. For example,
  // 256 set on call 5 reaches 0 on call 261.
  frame = static_cast<std::uint8_t>(frame + 1);
  if (timer > 0) --timer;
  // Background work runs before the step table, so a transfer or text group the table starts only
  // gets its first burst or row on the next frame.
  run_transfer_or_text(display, credits);
  run_step_table(display, lists);
  return sounds;
}

void EndingScene::run_transfer_or_text(EndingDisplay& display, std::span<const std::uint8_t> credits) {
  // Only one burst per frame, and returning here holds back the text and the patch until the
  // transfer has finished.
  if (transfer.running() && transfer.left > 0) {
    // The sequence's transfers always fit; an error would change nothing.
    (void)transfer_burst(display);
    return;
  }
  if (text.state != kTextOff && text.rows_left > 0) {
    // Without assets the row count is kept, so reading resumes once assets appear.
    if (!display.assets) return;
    // With no credits, each frame still uses up one row, so the group's rows count down and the
    // round can repeat.
    if (credits.empty()) {
      --text.rows_left;
    } else {
      read_text_row(credits, display.assets->tilemap);
    }
    return;
  }
  if (tile_patch_pending) {
    // The pending flag is cleared even when the map is too short, so a short map never gets a
    // partial patch.
    if (display.assets && display.assets->tilemap.size() >= kTilePatchNeeds) {
      for (const PatchCell& cell : kTilePatch) display.assets->tilemap[cell.offset] = cell.tile;
    }
    tile_patch_pending = 0;
  }
}

void EndingScene::run_step_table(EndingDisplay& display, SpriteLists lists) {
  switch (current_step) {
    case 0:
    case 1:
    case 2:
    case 3:
      clear_batch(display);
      ++current_step;
      break;
    // Step 4 waits here, clearing sprites every frame, until the display has assets.
    case 4:
      clear_batch(display);
      if (display.assets) {
        display.scroll_x = 0;
        display.scroll_y = 0;
        timer = 256;
        display.batch_y = kBatchTop;
        current_step = 5;
      }
      break;
    case 5:
      sprite_batch(1, lists, display);
      if (timer == 0) {
        timer = 128;
        current_step = 6;
      }
      break;
    case 6:
      // The group moves down one line every fourth timer value, 32 lines over the 128 frames.
      if ((timer & 3) == 0) display.batch_y = static_cast<std::uint8_t>(display.batch_y + 1);
      sprite_batch(1, lists, display);
      if (timer == 0) {
        timer = 32;
        wave_limit = kWaveLimitRest;
        current_step = 7;
      }
      break;
    case 7:
      clear_batch(display);
      // Rising only on odd frames, the limit climbs from 13 to 139 in 252 frames.
      if (odd(frame)) wave_limit = static_cast<std::uint8_t>(wave_limit + 1);
      if (wave_limit == kWaveLimitFull) {
        start(transfer, kNewTilemap);
        current_step = 8;
      }
      break;
    case 8:
      clear_batch(display);
      // The tile-map transfer started in step 7 must finish before the background one replaces it.
      if (!transfer.running()) {
        start(transfer, kNewBackground);
        timer = 512;
        current_step = 9;
      }
      break;
    case 9:
      clear_batch(display);
      if (!transfer.running()) current_step = 10;
      break;
    case 10:
      clear_batch(display);
      // Falls back from 139 to 13 over 252 frames, after both transfers have landed.
      if (odd(frame)) wave_limit = static_cast<std::uint8_t>(wave_limit - 1);
      if (wave_limit == kWaveLimitRest) {
        timer = 192;
        current_step = 11;
      }
      break;
    case 11:
      clear_batch(display);
      if (timer == 0) {
        timer = 384;
        // The patch is applied on the next frame by run_transfer_or_text, once no transfer is
        // running.
        tile_patch_pending = 1;
        current_step = 12;
      }
      break;
    case 12:
      sprite_batch(4, lists, display);
      if (timer == 0) {
        timer = 64;
        sounds.pulse = 7;
        display.batch_y = kBatchTop;
        current_step = 13;
      }
      break;
    case 13:
      sprite_batch(3, lists, display);
      if (timer == 0) {
        timer = 512;
        current_step = 14;
      }
      break;
    case 14:
      sprite_batch(3, lists, display);
      // No transfer runs at this point, so the font transfer starts on the step's first frame.
      if (!transfer.running()) {
        start(transfer, kFontTiles);
        current_step = 15;
      }
      break;
    case 15:
      sprite_batch(3, lists, display);
      if (!transfer.running()) {
        sounds.pulse = 6;
        timer = 64;
        current_step = 16;
      }
      break;
    case 16:
      display.batch_y = kBatchTop;
      sprite_batch(2, lists, display);
      if (timer == 0) {
        timer = 384;
        current_step = 17;
      }
      break;
    case 17: {
      sprite_batch(2, lists, display);
      // The picture scrolls in as the timer runs out, the sprite groups with it.
      const auto d = static_cast<std::uint8_t>(timer / 16);
      display.scroll_y = static_cast<std::uint8_t>(24 - d);
      display.batch_y = static_cast<std::uint8_t>(d + 20);
      if (d == 0) {
        // Position 0, four rows, reading: the first row is read on the next frame.
        text = {0, kTextGroupRows, kTextReading};
        current_step = 18;
      }
      break;
    }
    case 18:
      sprite_batch(2, lists, display);
      // Waves while (timer + 32) % 256 < 64, that is for timer 0..31 and 224..255. That is a
      // quarter of each 255-frame round.
      wave_limit = (timer + 32) % 256 < 64 ? kWaveLimitFull : kWaveLimitRest;
      if (text.state == kTextEnded) {
        current_step = kFinalStep;
      } else if (timer == 0) {
        // A new group restarts at row 17 and overwrites the previous group's rows.
        if (text.state != kTextOff) text.rows_left = kTextGroupRows;
        timer = kTextGroupFrames;
      }
      break;
    case kFinalStep:
      sprite_batch(2, lists, display);
      break;
    // Any step above 19 jumps to the final step.
    default:
      current_step = kFinalStep;
      break;
  }
}

std::expected<void, scene::SceneTransferError> EndingScene::transfer_burst(EndingDisplay& display) {
  // The burst size comes from the transfer. The ending's plans are all multiples of 64 bytes, so
  // every burst is 64 bytes.
  const std::uint16_t size = transfer.burst_size();
  const auto source = display.assets
                          ? ending_transfer_source(*display.assets, transfer.bank, transfer.source, size)
                          : std::nullopt;
  // A source the assets do not hold is counted as sent without copying anything.
  if (!source) {
    transfer.advance(size);
    return {};
  }
  const std::uint32_t start_address = transfer.destination;
  const std::uint32_t end_address = start_address + size;
  std::vector<std::uint8_t>* block = nullptr;
  std::uint32_t block_start = 0;
  // The whole burst must lie inside one region. For example, 0x97F0 + 64 crosses from tile data
  // into the tile map and matches neither.
  if (start_address >= kTileDataStart && end_address <= kTileDataEnd) {
    block = &display.assets->tiles;
    block_start = kTileDataStart;
  } else if (start_address >= kTilemapStart && end_address <= kTilemapEnd) {
    block = &display.assets->tilemap;
    block_start = kTilemapStart;
  }
  // On error the transfer is not advanced, so the same burst is tried again on the next frame.
  if (!block || end_address - block_start > block->size()) {
    return std::unexpected(scene::DestinationOutOfBounds{transfer.destination, size});
  }
  // The sources are the transfer blocks, never the tiles or the tile map written here.
  std::copy(source->begin(), source->end(), block->begin() + (start_address - block_start));
  transfer.advance(size);
  return {};
}

void EndingScene::read_text_row(std::span<const std::uint8_t> credits, std::vector<std::uint8_t>& tilemap) {
  // Reading with 4 rows left writes row 17, and with 1 left it writes row 20.
  const std::size_t row = kTextFirstRow + static_cast<std::uint8_t>(kTextGroupRows - text.rows_left);
  const std::size_t row_offset = row * kMapColumns;
  // These early returns change neither the position nor rows_left.
  if (text.position >= credits.size() || row_offset + kTextColumns > tilemap.size()) return;
  // A blank record is the single byte 0xFF and gives a row of blank tiles.
  const bool blank = credits[text.position] == kBlankRecord;
  const std::size_t record_length = blank ? 1 : kTextColumns;
  if (text.position + record_length > credits.size()) return;

  const auto record = credits.subspan(text.position, record_length);
  for (std::size_t column = 0; column < kTextColumns; ++column) {
    std::uint8_t tile = kBlankTile;
    // For example, 'A' (0x41) becomes tile 0x11. Spaces become the blank tile 0xFF.
    if (!blank && record[column] != kSpace)
      tile = static_cast<std::uint8_t>(record[column] - kFontFirstCharacter);
    tilemap[row_offset + column] = tile;
  }
  text.position += record_length;
  // The end mark counts only directly after a record and is not consumed, so position stays on it.
  if (text.position < credits.size() && credits[text.position] == kTextEnd) text.state = kTextEnded;
  --text.rows_left;
}

}  // namespace orv2::ending
