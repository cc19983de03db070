#pragma once

// The asset kit's title and file-select screens, drawn in the kit's simple shapes. The title:
// the game's name in large block letters over the island with its castle, "PRESS START" on the
// sea. The file select: three boards, numbered 1 to 3, over the three slot entrances (pipes in
// the ground), each board holding the place where the game writes the slot's cleared-stage count;
// the block that switches the erase mode on the right. The file select's own tiles hold what the
// game draws over that picture: the walking figure in all its poses (also the bonus rooms'
// player), the digits, the puff and the easy-mode sign.

#include "core/assets/asset_source.hpp"
#include "tests/support/castle_fixture.hpp"
#include "tests/support/kit_canvas.hpp"

namespace orv2::test {

// The player's graphics: 2048 bytes of sprite tiles 0x00..0x7F (the kit's walking figure facing
// the viewer and seen from behind, standing and in mid-step, and the figure of the easy mode).
// The file select's tile data begins with them, and they are the bonus rooms' common tiles.
assets::Bytes kit_player_tiles();

// The title screen's tile data and tile map.
KitScreen kit_title_screen();

// The file-select screen's tile data (the player's graphics, the picture's tiles, the digits,
// the puff and the easy-mode sign) and tile map.
KitScreen kit_file_select_screen();

// The file select's sprite lists: 0..17 the figure by pose (standing and walking either way,
// under the block, dropping in, popping out), 32..49 the same in the easy mode, 201..206 the
// erase mode's dark figure, 207..210 the figure hitting the block, 211..214 the puff, 241 the
// easy-mode sign.
TestSpriteLists kit_file_select_sprite_lists();

}  // namespace orv2::test
