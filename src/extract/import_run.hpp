#pragma once

// The importer's entry: refuse any image that is not allow-listed, then run the extraction steps
// in their fixed order, each writing its files into the output folder, and finally remove the
// picture files that only served along the way.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "extract/rom_identity.hpp"

namespace orv2::extract {

// Takes the "wrote ..." lines of the steps; the host decides where they go (standard output).
using LineSink = std::function<void(std::string_view line)>;

// The text of the first failure, exactly as the failing check or step gives it.
using ImportError = std::string;

// What every step is given.
struct ImportContext {
  std::span<const std::uint8_t> image;  // the whole cartridge image
  std::filesystem::path output;         // the output folder; need not exist yet
  const LineSink& lines;                // where the step's lines go
};

// One extraction step: writes its files, or gives the text that ends the run.
using ImportStep = std::expected<void, ImportError> (*)(const ImportContext& context);

// Failures, in this order: "ROM is longer than the allow-list" (nothing computed or written),
// "Unsupported vanilla ROM ({} bytes, SHA-256 {})", "no offset table for {revision}", a step's
// text, a picture file that cannot be removed. Files written before a failure stay: the caller
// owns the output folder. Success gives the allow-list row.
std::expected<RomIdentity, ImportError> run_import(
    std::span<const std::uint8_t> image, const std::filesystem::path& output, const LineSink& lines,
    std::span<const RomIdentity> allow_list = shipped_allow_list());

// "audio/music_bank04.bin": the 16384 bytes of bank 4.
std::expected<void, ImportError> write_music_bank(const ImportContext& context);

}  // namespace orv2::extract
