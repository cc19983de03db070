/*
 * Writes the castle and bonus-room outputs into the "map" folder: copies fixed image ranges as
 * they are, cuts every castle-script blob into one file with a JSON manifest, then writes the
 * bell-room tile set and renders each bell-room preview. blob_length measures each blob by its
 * kind, and build_castle_scripts appends the blobs in table order, so each blob's offset is the
 * sum of the lengths before it. extract_castle stops at the first failure and returns it. Each
 * file it writes is reported through context.lines.
 */
#include "extract/castle.hpp"

#include <fmt/format.h>

#include "core/json/document.hpp"
#include "extract/bell_preview.hpp"
#include "extract/cartridge_map.hpp"
#include "extract/output_files.hpp"

namespace orv2::extract {
namespace {

// The image ranges written as they are. Columns: file, image offset, length, text when short.
struct RangeFile {
  // Path relative to the output folder.
  std::string_view file;
  std::uint32_t offset;
  std::uint32_t length;
  // Error text returned when the image ends before offset + length.
  std::string_view truncated;
};
constexpr RangeFile kRoomCommonTiles{"map/room_common_tiles.bin", 0x18000, 0x800,
                                     "truncated room common tiles"};
constexpr RangeFile kRevealTiles{"map/castle_reveal_tiles.bin", 0x30C92, 0x1800,
                                 "truncated castle reveal tiles"};
constexpr RangeFile kRevealTilemap{"map/castle_reveal_tilemap.bin", 0x32492, 0x300,
                                   "truncated castle reveal tilemap"};
// Kept out of the range loop in extract_castle; it is checked and written there under its own
// path, with a tile count in its line: 0x1000 bytes at 16 bytes a tile is 256 tiles.
constexpr RangeFile kBellRoomTiles{"map/bell_room_tiles.bin", 0x65000, 0x1000, "truncated bell-room tileset"};

// An ff_table ends within this many bytes of its start; a sprite list within this many records.
constexpr std::uint32_t kFfTableReach = 0x4000;
// 5462 records of 3 bytes is 16386 bytes, just over one 0x4000-byte bank.
constexpr std::uint32_t kSpriteListRecords = 5462;
constexpr std::uint8_t kListEnd = 0xFF;

// Returns the table's length with its 0xFF terminator included, so a terminator at o itself gives
// 1 and the longest table is 0x4001 bytes. Each byte is bounds-checked before it is read, so a
// short image yields the "runs past the ROM" error rather than a read past its end.
std::expected<std::uint32_t, ImportError> ff_table_length(std::span<const std::uint8_t> image,
                                                          std::uint32_t o) {
  for (std::uint32_t index = 0; index <= kFfTableReach; ++index) {
    // Widened to 64 bits so o + index cannot wrap around.
    if (std::uint64_t{o} + index >= image.size()) {
      return std::unexpected(fmt::format("stream at ${:05X} runs past the ROM", o));
    }
    if (image[o + index] == kListEnd) return index + 1;
  }
  return std::unexpected(fmt::format("no $FF terminator within a bank from ${:05X}", o));
}

// Steps through 3-byte records and reads only each record's first byte, so the other two bytes may
// hold 0xFF freely. The returned length includes the end record: records starting 01, 02, FF give
// 9.
std::expected<std::uint32_t, ImportError> sprite_list_length(std::span<const std::uint8_t> image,
                                                             std::uint32_t p) {
  for (std::uint32_t k = 0; k < kSpriteListRecords; ++k) {
    const std::uint64_t at = std::uint64_t{p} + 3 * k;
    if (at >= image.size()) return std::unexpected(fmt::format("stream at ${:05X} runs past the ROM", p));
    if (image[at] == kListEnd) return 3 * (k + 1);
  }
  return std::unexpected(fmt::format("no $FF terminator within a bank from ${:05X}", p));
}

// o is the start's image offset. Code and Fixed take their length from the end address alone,
// resolved in the blob's own bank: castle_row_windows runs from 0x4A2A to 0x4A52, which is 40
// bytes. A SpriteList holds two lists, and the second starts right after the first's end record,
// so two empty lists (FF.. then FF..) make 6 bytes.
std::expected<std::uint32_t, ImportError> blob_length(std::span<const std::uint8_t> image,
                                                      const CastleScriptBlob& blob, std::uint32_t o) {
  switch (blob.kind) {
    case BlobKind::Code:
    case BlobKind::Fixed: {
      // An end of exactly 0x8000 also fails here, because the window's end is exclusive.
      if (!in_bank_window(blob.end)) {
        return std::unexpected(fmt::format("${:04X} is outside the bank window", blob.end));
      }
      const std::uint32_t e = banked_offset(blob.bank, blob.end);
      // Rejects empty and reversed ranges, so a Code or Fixed length is never zero or negative.
      if (e <= o)
        return std::unexpected(fmt::format("{}: end ${:04X} is not after start", blob.name, blob.end));
      return e - o;
    }
    case BlobKind::FfTable:
      return ff_table_length(image, o);
    case BlobKind::SpriteList: {
      const auto first = sprite_list_length(image, o);
      if (!first) return first;
      const auto second = sprite_list_length(image, o + *first);
      if (!second) return second;
      return *first + *second;
    }
  }
  // Reached only for a kind value outside the enumerators.
  return 0u;
}

// Builds one object per cut blob, with addr as "$" plus four hex digits, and adds total_len as the
// byte count of the joined file. with_sorted_keys orders the keys alphabetically, which gives
// addr, bank, kind, len, name, offset.
json::Value manifest_json(const CastleScripts& scripts) {
  json::Value blobs = json::Value::array();
  for (const CutBlob& blob : scripts.blobs) {
    json::Value v = json::Value::object();
    v["addr"] = fmt::format("${:04X}", blob.start);
    v["bank"] = blob.bank;
    v["kind"] = blob_kind_name(blob.kind);
    v["len"] = blob.length;
    v["name"] = blob.name;
    v["offset"] = blob.offset;
    blobs.push_back(std::move(v));
  }
  json::Value manifest = json::Value::object();
  manifest["blobs"] = std::move(blobs);
  manifest["total_len"] = scripts.bytes.size();
  return json::with_sorted_keys(manifest);
}

std::expected<void, ImportError> write_range(const ImportContext& context, const RangeFile& range) {
  // The bound is computed in 64 bits and checked before subspan, because a subspan past the span's
  // end is undefined.
  if (context.image.size() < std::uint64_t{range.offset} + range.length) {
    return std::unexpected(std::string(range.truncated));
  }
  const auto written = write_file_bare(context.output / std::string(range.file),
                                       context.image.subspan(range.offset, range.length));
  if (!written) return written;
  context.lines(fmt::format("wrote {}: {} bytes", range.file, range.length));
  return {};
}

}  // namespace

// Each start must lie in the bank window before its image offset is computed. For example,
// bell_metasprites in bank 0x18 at 0x62E6 maps to 0x18 × 0x4000 + 0x22E6 = 0x622E6.
std::expected<CastleScripts, ImportError> build_castle_scripts(std::span<const std::uint8_t> image) {
  CastleScripts scripts;
  for (const CastleScriptBlob& blob : kCastleScriptBlobs) {
    if (!in_bank_window(blob.start)) {
      return std::unexpected(fmt::format("${:04X} is outside the bank window", blob.start));
    }
    const std::uint32_t o = banked_offset(blob.bank, blob.start);
    const auto length = blob_length(image, blob, o);
    if (!length) return std::unexpected(length.error());
    // Needed even after blob_length succeeds, since Code and Fixed lengths come from addresses and
    // never touch the image. An image of 0x629A5 bytes fails here for bell_metasprites, which ends
    // at 0x629A6.
    if (std::uint64_t{o} + *length > image.size()) {
      return std::unexpected(fmt::format("{}: truncated at ROM ${:05X}", blob.name, o));
    }
    // The offset is taken before this blob's bytes are appended, so it is the blob's position in
    // the joined file.
    scripts.blobs.push_back({blob.name, blob.kind, static_cast<std::uint32_t>(scripts.bytes.size()), *length,
                             blob.start, blob.bank});
    const auto bytes = image.subspan(o, *length);
    scripts.bytes.insert(scripts.bytes.end(), bytes.begin(), bytes.end());
  }
  return scripts;
}

std::expected<void, ImportError> extract_castle(const ImportContext& context) {
  for (const RangeFile* range : {&kRoomCommonTiles, &kRevealTiles, &kRevealTilemap}) {
    if (auto written = write_range(context, *range); !written) return written;
  }
  if (auto made = create_folder_bare(context.output / "map"); !made) return made;

  const auto scripts = build_castle_scripts(context.image);
  // Prefixes the blob error so the caller can tell it came from this step.
  if (!scripts) return std::unexpected("castle scripts: " + scripts.error());
  if (auto written = write_file_bare(context.output / "map" / "castle_scripts.bin", scripts->bytes);
      !written) {
    return written;
  }
  // The manifest text ends with a line feed.
  const auto text = pretty_json_text(manifest_json(*scripts), DocumentEnd::LineFeed);
  if (!text) return std::unexpected(text.error());
  if (auto written = write_file_bare(context.output / "map" / "castle_scripts.json", text_bytes(*text));
      !written) {
    return written;
  }
  context.lines(fmt::format("wrote map/castle_scripts.bin: {} blobs ({} bytes)", scripts->blobs.size(),
                            scripts->bytes.size()));

  // The same bound check that write_range makes, done here because this file's path and message
  // are written separately.
  if (context.image.size() < std::uint64_t{kBellRoomTiles.offset} + kBellRoomTiles.length) {
    return std::unexpected(std::string(kBellRoomTiles.truncated));
  }
  if (auto written = write_file_bare(context.output / "map" / "bell_room_tiles.bin",
                                     context.image.subspan(kBellRoomTiles.offset, kBellRoomTiles.length));
      !written) {
    return written;
  }
  context.lines(fmt::format("wrote map/bell_room_tiles.bin: 256 tiles ({} bytes)", kBellRoomTiles.length));

  // Each listed screen is rendered straight from the image; a failure carries the screen's name in
  // front of the renderer's text.
  for (const BellRoomScreen& screen : kBellRoomScreens) {
    const auto path = context.output / "map" / (std::string(screen.name) + ".png");
    if (auto drawn = render_bell_room_preview(context.image, screen.screen, path); !drawn) {
      return std::unexpected(fmt::format("{}: {}", screen.name, drawn.error()));
    }
    context.lines(fmt::format("wrote map/{}.png", screen.name));
  }
  return {};
}

}  // namespace orv2::extract
