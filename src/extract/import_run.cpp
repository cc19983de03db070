#include "extract/import_run.hpp"

#include <array>

#include "extract/cartridge_map.hpp"
#include "extract/castle.hpp"
#include "extract/front_end.hpp"
#include "extract/header_and_ending.hpp"
#include "extract/map_step.hpp"
#include "extract/output_files.hpp"
#include "extract/rom_reads.hpp"
#include "extract/vanilla.hpp"

namespace orv2::extract {
namespace {

// The steps in the order they run. The first failure ends the run; what the steps before it
// wrote stays.
constexpr std::array<ImportStep, 7> kImportSteps{
    &extract_cartridge_header,  // cartridge_header.bin
    &extract_ending,            // ending/
    &extract_map,               // map/: overworld tiles, tile maps, route patches
    &extract_castle,            // map/: castle, bonus and bell rooms
    &extract_front_end,         // frontend/
    &extract_vanilla_assets,    // scenes/, map/ tables, objects.json, tileanim.bin, hud.json, levels/
    &write_music_bank,          // audio/
};

}  // namespace

std::expected<void, ImportError> write_music_bank(const ImportContext& context) {
  const auto bank = rom_slice(context.image, kMusicBank, kMusicBankBytes, "music bank");
  if (!bank) return std::unexpected(bank.error());
  return write_file_with_context(context.output / "audio" / "music_bank04.bin", *bank);
}

std::expected<RomIdentity, ImportError> run_import(std::span<const std::uint8_t> image,
                                                   const std::filesystem::path& output, const LineSink& lines,
                                                   std::span<const RomIdentity> allow_list) {
  const RomIdentification identification = identify_rom(image, allow_list);
  const auto* known = std::get_if<RomKnown>(&identification);
  if (!known) return std::unexpected(unsupported_rom_message(identification));
  if (known->row.revision != kSupportedRevision) {
    return std::unexpected("no offset table for " + std::string(known->row.revision));
  }

  const ImportContext context{image, output, lines};
  for (const ImportStep step : kImportSteps) {
    if (auto done = step(context); !done) return std::unexpected(std::move(done.error()));
  }
  if (auto pruned = prune_png_files(output); !pruned) return std::unexpected(std::move(pruned.error()));
  return known->row;
}

}  // namespace orv2::extract
