/*
 * Builds a live level for the level-frame tests. The constructor starts from the importer-shaped
 * manifest for index 0, drops its spawns and sets a fixed header. Chained setters then edit either
 * the manifest or the fixture's own cell, edge and scene arrays. assets() packs these into
 * LevelAssets, and build() hands them to LevelContext::build with a position-coded tile-animation
 * source, the stock HUD strip and object tables. The script helpers step a built context frame by
 * frame against a shared all-zero node table. Call size() before cell(), floor(), edge() or
 * scene(), since it reallocates and clears all three arrays.
 */
#include "tests/support/level_fixture.hpp"

#include <cstdlib>
#include <utility>

#include "tests/support/level_docs.hpp"

namespace orv2::test {
namespace {

// The session's overworld node table: byte 130 + node gives the node's progress byte.
const std::vector<std::uint8_t>& node_table() {
  // A function-local static, so every step of every context gets the same 256 zero bytes. Every
  // node's progress byte therefore reads as 0.
  static const std::vector<std::uint8_t> table(256, 0);
  return table;
}

}  // namespace

// Frames are 64 bytes long. For example, i = 200 gives 3, so bytes 192 to 255 all read 3. The cast
// to uint8_t wraps the value back to 0 at byte 16384.
std::uint8_t tile_anim_source_byte(std::size_t i) {
  return static_cast<std::uint8_t>(i / 64);
}

LevelFixture::LevelFixture() {
  manifest_ = valid_manifest(0);
  // Cleared so that the only spawn records are the ones added through spawn().
  manifest_.spawns.records.clear();
  manifest_.header.music_track = 0x05;
  manifest_.header.time_limit = 0x03;
  manifest_.header.scene_state = 0;
  manifest_.header.palettes = {0xE4, 0xD0, 0x90};
  manifest_.tile_anim.table_value = 0xFF;  // no animation
  manifest_.properties = {};
  player_start(0x40, 0x60);
  camera_start(0x50, 0x48);
  // In the field order secret_entry() uses, y comes before x: the player is at x 0x90, y 0x80, and
  // the camera at x 0x50, y 0x48.
  manifest_.secret_entry = level_docs::LevelStart{0x80, 0x90, 0x48, 0x50};
  // level(1) overwrites both level ids of the manifest built for index 0. size(2, 1) allocates the
  // cell, edge and scene arrays, which are empty until then.
  level(1);
  size(2, 1);
}

LevelFixture& LevelFixture::level(std::uint8_t number) {
  level_ = number;
  manifest_.level_id = number;
  manifest_.header.level_id = number;
  return *this;
}

LevelFixture& LevelFixture::size(std::uint16_t width, std::uint16_t height, std::uint8_t fill) {
  width_ = width;
  height_ = height;
  // Edges and scenes get one byte per screen, so a 16 x 3 level has 48 of each, matching the
  // 48-byte edge and scene maps.
  cells_.assign(std::size_t{width} * height * level_docs::kCellsPerScreen, fill);
  edges_.assign(std::size_t{width} * height, 0);
  scenes_.assign(std::size_t{width} * height, 0);
  return *this;
}

LevelFixture& LevelFixture::cell(std::size_t column, std::size_t row, std::uint8_t metatile) {
  // Cells are row-major over the whole layout, with 16 metatile columns per screen. With width 2,
  // cell (5, 3) lands at 3 * 32 + 5 = 101. at() throws std::out_of_range when the index falls
  // outside the array.
  cells_.at(row * std::size_t{width_} * 16 + column) = metatile;
  return *this;
}

LevelFixture& LevelFixture::floor(std::size_t row, std::uint8_t metatile) {
  // Covers every metatile column of every screen, not just the first screen.
  for (std::size_t column = 0; column < std::size_t{width_} * 16; ++column) cell(column, row, metatile);
  return *this;
}

LevelFixture& LevelFixture::player_start(std::uint16_t x, std::uint16_t y) {
  manifest_.header.vello_spawn_x = x;
  manifest_.header.vello_spawn_y = y;
  return *this;
}

LevelFixture& LevelFixture::camera_start(std::uint16_t x, std::uint16_t y) {
  manifest_.header.camera_start_x = x;
  manifest_.header.camera_start_y = y;
  return *this;
}

LevelFixture& LevelFixture::secret_entry(std::uint16_t player_x, std::uint16_t player_y,
                                         std::uint16_t camera_x, std::uint16_t camera_y) {
  // LevelStart takes each y before its x, so the arguments are swapped into that order here.
  manifest_.secret_entry = level_docs::LevelStart{player_y, player_x, camera_y, camera_x};
  return *this;
}

LevelFixture& LevelFixture::no_secret_entry() {
  manifest_.secret_entry.reset();
  return *this;
}

LevelFixture& LevelFixture::music(std::uint8_t track) {
  manifest_.header.music_track = track;
  return *this;
}

LevelFixture& LevelFixture::time_limit(std::uint8_t hundreds) {
  manifest_.header.time_limit = hundreds;
  return *this;
}

LevelFixture& LevelFixture::scene_state(std::uint8_t value) {
  manifest_.header.scene_state = value;
  return *this;
}

LevelFixture& LevelFixture::object_palettes(std::uint8_t obp0, std::uint8_t obp1) {
  // Only entries 1 and 2 change; entry 0 keeps the 0xE4 the constructor set.
  manifest_.header.palettes[1] = obp0;
  manifest_.header.palettes[2] = obp1;
  return *this;
}

LevelFixture& LevelFixture::tile_anim_table_value(std::uint8_t value) {
  manifest_.tile_anim.table_value = value;
  return *this;
}

LevelFixture& LevelFixture::tile_anim_source_length(std::size_t length) {
  tile_anim_length_ = length;
  return *this;
}

LevelFixture& LevelFixture::properties(std::uint8_t follow, std::uint8_t auto_scroll, std::uint8_t space) {
  manifest_.properties = {follow, auto_scroll, space};
  return *this;
}

LevelFixture& LevelFixture::spawn(std::uint16_t x, std::uint16_t y, std::uint8_t anim, std::uint8_t mode) {
  level_docs::SpawnRecord r;
  r.x = x;
  r.y = y;
  r.anim_index = anim;
  r.mode_flag = mode;
  // Six raw bytes: x big-endian, the mode, y big-endian, then the animation index. For example, x
  // = 0x0123 gives 0x01, 0x23.
  r.raw = {static_cast<std::uint8_t>(x >> 8), static_cast<std::uint8_t>(x & 0xFF), mode,
           static_cast<std::uint8_t>(y >> 8), static_cast<std::uint8_t>(y & 0xFF), anim};
  manifest_.spawns.records.push_back(r);
  return *this;
}

LevelFixture& LevelFixture::edge(std::uint16_t column, std::uint16_t row, std::uint8_t bits) {
  // Indexed by screen, row-major: column and row count screens, not metatiles.
  edges_.at(std::size_t{row} * width_ + column) = bits;
  return *this;
}

LevelFixture& LevelFixture::scene(std::uint16_t column, std::uint16_t row, std::uint8_t value) {
  scenes_.at(std::size_t{row} * width_ + column) = value;
  return *this;
}

LevelFixture& LevelFixture::replacement(level::ReplacementLayout layout) {
  replacement_ = std::move(layout);
  return *this;
}

LevelFixture& LevelFixture::lives(std::uint8_t bcd) {
  lives_ = bcd;
  return *this;
}

level_docs::LevelAssets LevelFixture::assets() const {
  level_docs::LevelAssets a;
  a.manifest = manifest_;
  const level_docs::LayoutGeometry geometry{width_, height_, 0x0FFF, 1};
  auto layout = level_docs::LevelLayout::from_cells(geometry, cells_);
  if (!layout) std::abort();  // the builder keeps the cell count right
  a.layout = *std::move(layout);
  // The tile blocks are plain zeros, so fixtures differ only in the manifest, layout, edge map and
  // scene map.
  a.bgblock.assign(4096, 0);
  a.objblock.assign(4096, 0);
  a.edge_map = edges_;
  a.scene_map = scenes_;
  return a;
}

std::expected<level::LevelContext, std::string> LevelFixture::build(std::uint8_t entry_flags) const {
  // Rebuilt on each call. A length of 0 gives an empty source, and lengths that are not a multiple
  // of 64 leave a short last frame.
  assets::Bytes source(tile_anim_length_);
  for (std::size_t i = 0; i < source.size(); ++i) source[i] = tile_anim_source_byte(i);
  // replacement_ stays empty unless replacement() was called.
  return level::LevelContext::build(level_, assets(), entry_flags, lives_, 0x00, 0x00, 0, 0, {}, replacement_,
                                    std::move(source), valid_hud_strip(), valid_object_tables());
}

level::LevelContext LevelFixture::context(std::uint8_t entry_flags) const {
  auto built = build(entry_flags);
  // Aborts instead of returning, so a level that fails to build ends the test run at once.
  if (!built) std::abort();
  return *std::move(built);
}

int run_script(level::LevelContext& context, const std::vector<JoypadFrame>& script) {
  int stepped = 0;
  for (const JoypadFrame& f : script) {
    // Counts only the frames for which step() reports true. The count of frames run is not
    // returned.
    if (context.step(f.held, f.a, f.b, f.start, f.select, 0, node_table())) ++stepped;
  }
  return stepped;
}

int run_idle(level::LevelContext& context, int count) {
  // Default frames: no button held and no press flags set.
  return run_script(context, std::vector<JoypadFrame>(static_cast<std::size_t>(count)));
}

void press_start(level::LevelContext& context) {
  JoypadFrame f;
  // Start is set both as held and as pressed for the single frame.
  f.held.start = true;
  f.start = true;
  run_script(context, {f});
}

void press_select(level::LevelContext& context) {
  JoypadFrame f;
  f.held.select = true;
  f.select = true;
  run_script(context, {f});
}

LevelFixture floor_level() {
  // The floor row 24 lies at y 24 * 16 = 384 = 0x180. The player's y of 0x164 = 356 is 384 - 28,
  // the standing height given for floor().
  return LevelFixture().size(16, 3).floor(24).camera_start(0x50, 0x148).player_start(0x40, 0x164).tile_anim_table_value(0x30);
}

}  // namespace orv2::test
