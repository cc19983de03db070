#pragma once

// The castle script blobs of the bonus rooms, small and synthetic. Every sprite list shows one
// cell whose tile is the list's number, so a drawn list can be read back from its tile.
//
// "coin_room_script": player sprite lists 20, 30, 40, 50 for power-ups 0..3 (bytes 460..463);
//   bell prizes 0, 1, 2 give power-ups 1, 2, 3 (bytes 464..466).
// "coin_room_tables": clock hand x 60, 64, 68, 72 by room; prize p's sound 40 + p (prize 2: 20);
//   item offsets 0x4000 + 8r, so room r reads items 8r + base; row bases (row + band) mod 8;
//   a jump of five 4-pixel steps up, a pause of 12 frames and five steps down; spin speeds 3 above
//   counter 80, 2 above 40, else 1.
// "coin_room_items": item i is prize i mod 12.
// "coin_room_N_sprites": pointer (120, 64, list 2), ready lamp (96, 40, list 0), starter
//   (80, 40, list 5), prize (32, 56, hidden), clock hand (60, 30, list 6).
// "bell_room_a_sprites": crane (100, 40, list 31), claw (100, 49, list 32), four rope pieces,
//   five items at (144, 96), the lives sign (40, 112, hidden).
// "bell_room_b_sprites": prizes 0..3 at (36 + 32k, 88, list 24 + k), nine bell places, the marker
//   (0, 120), the sign; then ladder pieces 0..12 (none set).
// "bell_slots_0/1/2": item kinds 3, 0, 5, 1, 4, 2 then a restart (> 5); all 4s; all 0s.
// "bell_room_b_script": a jump of eight 2-pixel steps up and eight down from byte 498.

#include <string>
#include <vector>

#include "core/castle/castle_scripts.hpp"
#include "tests/support/castle_fixture.hpp"

namespace orv2::test {

std::vector<NamedBlob> bonus_room_blobs();

// The blobs above with any blob of the same name replaced by one of `changed` (new names added).
castle::CastleScripts bonus_room_scripts(const std::vector<NamedBlob>& changed = {});

// `blobs` without the named one.
std::vector<NamedBlob> without_blob(std::vector<NamedBlob> blobs, const std::string& name);

}  // namespace orv2::test
