// Writes the fuzz targets' seed inputs under the folder given, one folder per target, from the
// tests' asset-folder kit and a synthetic music bank of two songs: small valid inputs from
// which the fuzzer reaches every field. tools/fuzz.sh runs it before the targets.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/document.hpp"
#include "core/save/save_image.hpp"
#include "desktop/settings/settings.hpp"
#include "extract/install_manifest.hpp"
#include "platform/arguments.hpp"
#include "platform/utf8_path.hpp"
#include "tests/support/cartridge_builder.hpp"
#include "tests/support/fuzz_kit.hpp"
#include "tests/support/ips_writer.hpp"
#include "tests/support/music_bank.hpp"
#include "tests/support/script_blob.hpp"
#include "tests/support/session_fixture.hpp"
#include "vivid/cache_manifest.hpp"

namespace {

namespace fs = std::filesystem;

bool write(const fs::path& folder, const std::string& name, const std::vector<std::uint8_t>& bytes) {
  std::error_code error;
  fs::create_directories(folder, error);
  std::ofstream out(folder / name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::vector<std::uint8_t> text_bytes(std::string_view text) {
  return {text.begin(), text.end()};
}

// Two songs of a few notes on the pulse and wave channels, with a jump back in song 2's list.
std::vector<std::uint8_t> two_song_bank() {
  orv2::test::MusicBankBuilder builder;
  const std::uint16_t lengths = builder.add({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  builder.set_period(0x10, 0x0734);
  builder.set_period(0x12, 0x0556);
  builder.set_period(0x14, 0x0612);
  const std::uint16_t wave = builder.add({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
  const std::uint16_t melody = builder.add({0x9D, 0x80, 0x00, 0x20, 0xA2, 0x10, 0x12, 0xA1, 0x14, 0x10, 0x00});
  const std::uint16_t bass = builder.add({0x9D, static_cast<std::uint8_t>(wave & 0xFF),
                                          static_cast<std::uint8_t>(wave >> 8), 0x20, 0xA3, 0x14, 0x10, 0x00});
  const std::uint16_t loop = builder.next_address();
  builder.add_list({melody, 0xFFFF, loop});
  builder.set_song(1, {0, lengths, lengths, {builder.add_list({melody, 0x0000}), 0, builder.add_list({bass, 0x0000}), 0}});
  builder.set_song(2, {2, lengths, lengths, {loop, builder.add_list({melody, bass, 0x0000}), 0, 0}});
  const auto bytes = builder.bytes();
  return {bytes.begin(), bytes.end()};
}

// The parser targets' input length (tools/fuzz.sh): larger inputs slow them to a few dozen a second.
constexpr std::size_t kShortDocumentBytes = 16384;

// A little-endian 24-bit number.
void put24(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  for (int shift = 0; shift < 24; shift += 8) bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Seeds of the cartridge readers: a run-length layout, a spawn stream behind the two bytes that
// point at it, an install manifest, and the synthetic image's start.
bool write_cartridge_reader_seeds(const fs::path& folder, const std::vector<std::uint8_t>& image) {
  bool ok = true;
  std::vector<std::uint8_t> layout(0x300);
  for (std::size_t i = 0; i < layout.size(); ++i) layout[i] = static_cast<std::uint8_t>(i / 40 % 0x20);
  ok &= write(folder, "layout-rle", orv2::test::encode_level_rle(layout));
  std::vector<std::uint8_t> spawns{2, 0};
  for (std::uint16_t n = 0; n < 6; ++n) {
    const auto pack = orv2::test::spawn_pack(static_cast<std::uint16_t>(0x40 + 0x38 * n), 0x80, static_cast<std::uint8_t>(n * 3), n % 2 == 1);
    spawns.insert(spawns.end(), pack.begin(), pack.end());
  }
  spawns.push_back(0xFF);
  ok &= write(folder, "spawn-stream", spawns);
  const orv2::extract::VanillaManifest manifest{"ue-v1.0", std::string(64, 'a'), orv2::extract::kImporterVersion,
                                                orv2::extract::kInstallManifestSchema};
  ok &= write(folder, "install-manifest", text_bytes(orv2::json::write_document(write_json(manifest))));
  ok &= write(folder, "image-start", {image.begin(), image.begin() + 0x8000});
  return ok;
}

// Seeds of the importer's steps: the synthetic image whole (the target's base, unchanged), then
// stretches of it at the places each step reads, and a short image.
bool write_cartridge_step_seeds(const fs::path& folder, const std::vector<std::uint8_t>& image) {
  bool ok = true;
  const auto stretch = [&](std::uint32_t length, std::uint32_t at, std::size_t count) {
    std::vector<std::uint8_t> seed;
    put24(seed, length);
    put24(seed, at);
    const std::size_t end = std::min<std::size_t>(image.size(), at + count);
    if (at < end) seed.insert(seed.end(), image.begin() + at, image.begin() + static_cast<std::ptrdiff_t>(end));
    return seed;
  };
  const auto length = static_cast<std::uint32_t>(image.size());
  ok &= write(folder, "whole", stretch(length, 0, 0));
  for (std::uint32_t bank = 0; bank < length / 0x4000; bank += 3) {
    ok &= write(folder, "bank-" + std::to_string(bank), stretch(length, bank * 0x4000, 0x4000));
  }
  ok &= write(folder, "short", stretch(0x18800, 0x18000, 0x800));
  return ok;
}

// Seeds of the scene scripts: script 2 transferring 1024 bytes of bank 1 (then bank 11, the kit's)
// and swapping a tileset, over the start of the synthetic image.
bool write_scene_script_seeds(const fs::path& folder, const std::vector<std::uint8_t>& image) {
  bool ok = true;
  for (const std::uint8_t bank : {std::uint8_t{0x01}, std::uint8_t{0x0B}}) {
    orv2::test::ScriptBlob blob;
    blob.script(2, 0x4160, {0xB3, bank, 0x00, 0x40, 0x62, 0xFF});
    blob.script(5, 0x41A0, {0x61, 0xFF});
    std::vector<std::uint8_t> seed = blob.bytes();
    seed.insert(seed.end(), image.begin(), image.begin() + 0x4800);
    ok &= write(folder, "bank-" + std::to_string(bank), seed);
  }
  return ok;
}

// Seeds of the save image: a whole image with one slot in use, and one slot alone.
bool write_save_seeds(const fs::path& folder) {
  orv2::save::SaveImage image;
  std::vector<std::uint8_t> progress(42, 0);
  progress[3] = 0x80;
  progress[5] = 0x80;
  const orv2::save::SaveSlot slot = orv2::save::SaveSlot::build(3, progress, 0x45, 0x01, 0x02, 0x04, 0);
  image.store_slot(1, slot.to_bytes());
  const auto bytes = image.to_bytes();
  const auto one = slot.to_bytes();
  return write(folder, "image", {bytes.begin(), bytes.end()}) && write(folder, "slot", {one.begin(), one.end()});
}

// Seeds of the game resumed from a slot: slots at the playthrough map's nodes (the start, a level
// node, the castle, a zone's node) with progress, each followed by a button script that walks and
// presses A, and a level choice in its first byte.
bool write_save_play_seeds(const fs::path& folder) {
  bool ok = true;
  const std::vector<std::uint8_t> script{0x05, 0x10, 0x10, 0x00, 0x01, 0x00, 0x11, 0x11, 0x40, 0x01, 0x80, 0x21};
  for (const std::uint8_t node : {0, 3, 7, 40, 42}) {
    std::vector<std::uint8_t> progress(42, 0);
    progress[3] = node == 0 ? 0 : 0x80;
    progress[9] = node >= 7 ? 0x80 : 0;
    const orv2::save::SaveSlot slot =
        orv2::save::SaveSlot::build(node, progress, 0x45, 0x01, 0x02, 0x04, node == 7 ? 1 : 0);
    const auto bytes = slot.to_bytes();
    std::vector<std::uint8_t> seed(bytes.begin(), bytes.end());
    seed.insert(seed.end(), script.begin(), script.end());
    seed[orv2::save::kSlotBytes] = node;
    ok &= write(folder, "node-" + std::to_string(node), seed);
  }
  return ok;
}

// Seeds of the settings file: the defaults and a changed record.
bool write_settings_seeds(const fs::path& folder) {
  namespace settings = orv2::desktop::settings;
  settings::Settings changed;
  changed.fullscreen = true;
  changed.volume = 0.25f;
  changed.preferred_controller = std::string(32, 'b');
  changed.vivid_installation = orv2::vivid::CacheKey::make(std::string(64, 'c'));
  changed.vivid_mode = true;
  return write(folder, "defaults", text_bytes(settings::write_settings(settings::Settings{}))) &&
         write(folder, "changed", text_bytes(settings::write_settings(changed)));
}

// Seeds of the colour edition's outside inputs: an IPS patch of the target's small image and a
// cache entry's manifest.
bool write_vivid_input_seeds(const fs::path& folder) {
  const std::vector<std::uint8_t> original(0x800, 0x5A);
  std::vector<std::uint8_t> target = original;
  for (std::size_t i = 0x100; i < 0x140; ++i) target[i] = static_cast<std::uint8_t>(i);
  std::fill(target.begin() + 0x400, target.begin() + 0x480, std::uint8_t{0x11});
  target.resize(0x900, 0x22);
  orv2::vivid::CacheManifest manifest;
  manifest.key = orv2::vivid::CacheKey::make(std::string(64, 'd'));
  manifest.payload_sha256 = std::string(64, 'e');
  return write(folder, "ips", orv2::test::ips_patch(original, target)) &&
         write(folder, "cache-manifest", text_bytes(manifest.to_json()));
}

// Seeds of the colour presentation: the synthetic bundle unchanged and with a few pokes, and the
// zero bundle unchanged.
bool write_vivid_presentation_seeds(const fs::path& folder) {
  return write(folder, "synthetic", {1}) && write(folder, "zero", {0}) &&
         write(folder, "synthetic-pokes", {1, 0, 0x00, 0x3D, 4, 0xFE, 0x02, 0x00, 0x01, 42, 4, 0, 2, 0x10, 0x20});
}

// Every list of `tree` longer than `most` cut to its first `most` items, at every depth.
void cut_lists(orv2::json::Value& tree, std::size_t most) {
  if (tree.is_array() && tree.size() > most) tree.erase(tree.begin() + static_cast<std::ptrdiff_t>(most), tree.end());
  if (tree.is_array() || tree.is_object()) {
    for (orv2::json::Value& child : tree) cut_lists(child, most);
  }
}

// A document short enough for the parser targets' input length: as it is, or with its long lists
// (tile bytes, blocks) cut short, which the readers may refuse further in.
std::vector<std::uint8_t> short_document(const std::vector<std::uint8_t>& bytes) {
  if (bytes.size() <= kShortDocumentBytes) return bytes;
  auto tree = orv2::json::parse_document(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  if (!tree) return bytes;
  for (std::size_t most = 64; most > 1; most /= 2) {
    orv2::json::Value cut = *tree;
    cut_lists(cut, most);
    const std::string text = orv2::json::write_document(cut);
    if (text.size() <= kShortDocumentBytes || most == 2) return text_bytes(text);
  }
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args = orv2::platform::command_line_arguments(argc, argv);
  if (args.size() != 1) {
    std::fputs("usage: orv2_write_fuzz_seeds DIR\n", stderr);
    return 2;
  }
  const fs::path root = orv2::platform::path_from_utf8(args[0]);
  const orv2::test::AssetKit kit = orv2::test::session_kit();
  bool ok = true;

  // One blob of the kit each, behind the byte that chooses it.
  const std::vector<std::string> paths = orv2::test::fuzzed_kit_paths(kit);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    std::vector<std::uint8_t> seed{static_cast<std::uint8_t>(i)};
    const auto& bytes = kit.files.at(paths[i]);
    seed.insert(seed.end(), bytes.begin(), bytes.end());
    ok &= write(root / "fuzz_asset_files", "kit-" + std::to_string(i), seed);
  }

  // The kit's documents unchanged, then with a number, a list and an address edited, for the
  // target that plays on them (byte 0 picks the document, its high bits the screens' variant).
  const std::vector<std::string> documents = orv2::test::fuzzed_kit_documents(kit);
  for (std::size_t i = 0; i < documents.size(); ++i) {
    const auto pick = static_cast<std::uint8_t>(i);
    const auto variant = static_cast<std::uint8_t>(i + documents.size());
    ok &= write(root / "fuzz_game_docs", "doc-" + std::to_string(i), {pick});
    ok &= write(root / "fuzz_game_docs", "doc-edited-" + std::to_string(i),
                {variant, 7, 0, 0, 0x20, 0x01, 12, 0, 1, 3, 0, 30, 0, 2, 0x10, 0x00, 3, 0, 0, 0x80, 0x53});
  }

  // The kit's documents for the document readers.
  for (const auto& [path, bytes] : kit.files) {
    if (!path.ends_with(".json") || (path.starts_with("levels/") && !path.starts_with("levels/level01"))) {
      continue;
    }
    std::string name = path;
    std::replace(name.begin(), name.end(), '/', '-');
    ok &= write(root / "fuzz_json_document", name, bytes);
    const bool level_document = path.starts_with("levels/") || path == "objects.json" || path == "hud.json";
    ok &= write(root / (level_document ? "fuzz_level_documents" : "fuzz_world_docs"), name, bytes);
    if (!level_document && bytes.size() > kShortDocumentBytes) {
      ok &= write(root / "fuzz_world_docs", "short-" + name, short_document(bytes));
    }
  }

  // Songs 1 and 2 of the two-song bank, with and without effect requests.
  const std::vector<std::uint8_t> bank = two_song_bank();
  for (std::uint8_t song = 1; song <= 2; ++song) {
    std::vector<std::uint8_t> seed{song, static_cast<std::uint8_t>(song == 2 ? 3 : 0), 0, 0};
    seed.insert(seed.end(), bank.begin(), bank.end());
    ok &= write(root / "fuzz_music_bank", "song-" + std::to_string(song), seed);
  }

  const orv2::test::SyntheticCartridge cartridge = orv2::test::CartridgeBuilder().build();
  ok &= write_cartridge_reader_seeds(root / "fuzz_cartridge_readers", cartridge.image);
  ok &= write_cartridge_step_seeds(root / "fuzz_cartridge_steps", cartridge.image);
  ok &= write_scene_script_seeds(root / "fuzz_scene_scripts", cartridge.image);
  ok &= write_save_seeds(root / "fuzz_save_image");
  ok &= write_save_play_seeds(root / "fuzz_save_play");
  ok &= write_settings_seeds(root / "fuzz_settings");
  ok &= write_vivid_input_seeds(root / "fuzz_vivid_inputs");
  ok &= write_vivid_presentation_seeds(root / "fuzz_vivid_presentation");

  // Command lines, arguments separated by zero bytes.
  const std::vector<std::vector<std::string>> lines = {
      {"--assets", "kit", "--play", "--room", "12"},
      {"--smoke-frames", "60", "--screenshot", "shot.png"},
      {"--filter", "lcd", "--scale", "3", "--fullscreen"},
      {"--file-select", "--config", "s.json", "--save", "a.sav"},
      {"-h"},
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string joined;
    for (const std::string& arg : lines[i]) {
      joined += (joined.empty() ? "" : std::string(1, '\0')) + arg;
    }
    ok &= write(root / "fuzz_command_line", "line-" + std::to_string(i), text_bytes(joined));
  }
  if (!ok) {
    std::fprintf(stderr, "could not write the fuzz seeds to %s\n", args[0].c_str());
    return 1;
  }
  return 0;
}
