/*
 * Builds the named blobs for the castle's bonus rooms from small regular values: the coin room's
 * script, tables, items, panels and four sprite records, the two bell rooms' scripts, slots and
 * sprite records, and two sprite-list tables. bonus_room_scripts merges a test's replacements or
 * additions by name before castle_scripts_of turns the list into castle::CastleScripts.
 * without_blob drops a blob by name to build an incomplete set.
 */
#include "tests/support/bonus_room_fixture.hpp"

#include <algorithm>
#include <cstdint>

#include "tests/support/world_docs.hpp"

namespace orv2::test {
namespace {

using assets::Bytes;

struct Object {
  std::uint8_t x, y, list;
};

// Writes x, y and list for each object, in order, with no end marker; callers append their own.
Bytes object_records(const std::vector<Object>& objects) {
  Bytes out;
  for (const Object& o : objects) out.insert(out.end(), {o.x, o.y, o.list});
  return out;
}

// 1241 zero bytes, except bytes 460..463, which are 20, 30, 40 and 50, and bytes 464..466, which
// are 1, 2 and 3.
Bytes coin_room_script() {
  Bytes out(1241, 0);
  for (std::uint8_t p = 0; p < 4; ++p) out[460 + p] = static_cast<std::uint8_t>(20 + 10 * p);
  for (std::uint8_t k = 0; k < 3; ++k) out[464 + k] = static_cast<std::uint8_t>(k + 1);
  return out;
}

// 275 bytes laid out as follows: offsets 0, 4, 8 and 12 hold 60, 64, 68 and 72; bytes 16..27 hold
// 40..51; pairs at 28..35 hold (0, 0x40), (8, 0x40), (16, 0x40) and (24, 0x40); bytes 36..77 cycle
// 0..7.
Bytes coin_room_tables() {
  Bytes out(275, 0);
  for (std::uint8_t r = 0; r < 4; ++r) out[4u * r] = static_cast<std::uint8_t>(60 + 4 * r);
  for (std::uint8_t p = 0; p < 12; ++p) out[16u + p] = static_cast<std::uint8_t>(40 + p);
  // Runs after the loop above, so byte 18 ends as 20 rather than 42.
  out[16 + 2] = 20;
  for (std::uint8_t r = 0; r < 4; ++r) {
    out[28u + 2u * r] = static_cast<std::uint8_t>(8 * r);
    out[29u + 2u * r] = 0x40;
  }
  for (std::size_t i = 36; i < 78; ++i) out[i] = static_cast<std::uint8_t>((i - 36) % 8);
  // Bytes 78..99 take five 0xFC, twelve 0x00 and five 0x04, which leaves `at` at 100 for the 0x80.
  std::size_t at = 78;
  for (int n = 0; n < 5; ++n) out[at++] = 0xFC;
  for (int n = 0; n < 12; ++n) out[at++] = 0x00;
  for (int n = 0; n < 5; ++n) out[at++] = 0x04;
  out[at] = 0x80;
  // Bytes 116..234 (c = 2..120) hold 1 for c ≤ 40, 2 for 41..80 and 3 above; the first two bytes
  // of that run stay 0.
  for (std::size_t c = 2; c <= 120; ++c)
    out[114 + c] = static_cast<std::uint8_t>(c > 80 ? 3 : c > 40 ? 2 : 1);
  return out;
}

// 40 bytes cycling 0..11.
Bytes coin_room_items() {
  Bytes out(40);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::uint8_t>(i % 12);
  return out;
}

// Six object records, then two 0xFF, 0, 0 triples; all four coin rooms share this set.
Bytes coin_room_sprites() {
  Bytes out =
      object_records({{0, 0, 0}, {120, 64, 2}, {96, 40, 0}, {80, 40, 5}, {32, 56, 0xFF}, {60, 30, 6}});
  out.insert(out.end(), {0xFF, 0, 0, 0xFF, 0, 0});
  return out;
}

// Lists 31 and 32 at x 100; four list-0xFF records at y 56, 64, 72 and 80; five identical records
// at (144, 96); and one at (40, 112).
Bytes bell_room_a_sprites() {
  std::vector<Object> objects{{0, 0, 0}, {100, 40, 31}, {100, 49, 32}};
  for (std::uint8_t k = 0; k < 4; ++k) objects.push_back({100, static_cast<std::uint8_t>(56 + 8 * k), 0xFF});
  for (int k = 0; k < 5; ++k) objects.push_back({144, 96, 0xFF});
  objects.push_back({40, 112, 0xFF});
  Bytes out = object_records(objects);
  out.insert(out.end(), {0xFF, 0, 0, 0xFF, 0, 0});
  return out;
}

// Four column records at x 36, 68, 100 and 132 with lists 24..27, then nine places in a 3 × 3 grid
// at x 48, 72 and 96 and y 40, 48 and 56.
Bytes bell_room_b_sprites() {
  std::vector<Object> objects{{0, 0, 0}};
  for (std::uint8_t k = 0; k < 4; ++k) {
    objects.push_back({static_cast<std::uint8_t>(36 + 32 * k), 88, static_cast<std::uint8_t>(24 + k)});
  }
  for (std::uint8_t p = 0; p < 9; ++p) {
    objects.push_back(
        {static_cast<std::uint8_t>(48 + 24 * (p % 3)), static_cast<std::uint8_t>(40 + 8 * (p / 3)), 0xFF});
  }
  objects.push_back({0, 120, 0xFF});  // the marker
  objects.push_back({0, 100, 0xFF});  // the sign
  Bytes out = object_records(objects);
  // Ladder pieces: under the nine bell places, then under the four columns; none set.
  std::vector<Object> pieces;
  // The piece grid sits at x 6, 9 and 12 and y 6..8, and the column pieces at x 4, 8, 12 and 16 on
  // y 12. Unlike the other sprite blobs, a single 0xFF, 0, 0 triple ends this one.
  for (std::uint8_t p = 0; p < 9; ++p)
    pieces.push_back(
        {static_cast<std::uint8_t>(6 + 3 * (p % 3)), static_cast<std::uint8_t>(6 + p / 3), 0xFF});
  for (std::uint8_t k = 0; k < 4; ++k) pieces.push_back({static_cast<std::uint8_t>(4 + 4 * k), 12, 0xFF});
  const Bytes piece_bytes = object_records(pieces);
  out.insert(out.end(), piece_bytes.begin(), piece_bytes.end());
  out.insert(out.end(), {0xFF, 0, 0});
  return out;
}

// 1258 zero bytes, with 0x02 at 498..505 and 0xFE at 506..513.
Bytes bell_room_b_script() {
  Bytes out(1258, 0);
  for (std::size_t c = 0; c < 8; ++c) out[498 + c] = 0x02;
  for (std::size_t c = 8; c < 16; ++c) out[498 + c] = 0xFE;
  return out;
}

// The loop counter is unsigned rather than uint8_t, so a `last` of 255 still ends the loop. Each
// list holds one cell whose third field is its own number.
TestSpriteLists one_cell_lists(std::uint8_t first, std::uint8_t last) {
  TestSpriteLists out;
  for (unsigned n = first; n <= last; ++n)
    out.push_back({static_cast<std::uint8_t>(n), {{0, 0, static_cast<std::uint8_t>(n), 0}}});
  return out;
}

}  // namespace

std::vector<NamedBlob> bonus_room_blobs() {
  return {
      {"coin_room_script", coin_room_script()},
      {"coin_room_tables", coin_room_tables()},
      {"coin_room_items", coin_room_items()},
      {"coin_room_panels", pattern_bytes(936, 11)},
      {"coin_room_9_sprites", coin_room_sprites()},
      {"coin_room_10_sprites", coin_room_sprites()},
      {"coin_room_11_sprites", coin_room_sprites()},
      {"coin_room_12_sprites", coin_room_sprites()},
      {"bell_room_a_script", Bytes(1288, 0)},
      {"bell_room_b_script", bell_room_b_script()},
      {"bell_slots_0", Bytes{3, 0, 5, 1, 4, 2, 6}},
      {"bell_slots_1", Bytes(41, 4)},
      {"bell_slots_2", Bytes(8, 0)},
      {"bell_room_a_sprites", bell_room_a_sprites()},
      {"bell_room_b_sprites", bell_room_b_sprites()},
      {"room_metasprites", room_sprite_table(0x51B1, one_cell_lists(0, 48))},
      {"sprite_metasprites", bank_sprite_table(one_cell_lists(0, 100))},
  };
}

// Applies the changes in order. A matching name has its bytes replaced, so a name given twice
// keeps its last bytes; an unknown name is appended.
castle::CastleScripts bonus_room_scripts(const std::vector<NamedBlob>& changed) {
  std::vector<NamedBlob> blobs = bonus_room_blobs();
  for (const NamedBlob& blob : changed) {
    const auto it = std::ranges::find(blobs, blob.name, &NamedBlob::name);
    if (it == blobs.end()) {
      blobs.push_back(blob);
    } else {
      it->bytes = blob.bytes;
    }
  }
  return castle_scripts_of(blobs);
}

// Removes every blob with that name; with no match the copy comes back unchanged.
std::vector<NamedBlob> without_blob(std::vector<NamedBlob> blobs, const std::string& name) {
  std::erase_if(blobs, [&](const NamedBlob& b) { return b.name == name; });
  return blobs;
}

}  // namespace orv2::test
