/*
 * Copies the eight water tiles out of a 2bpp tile set, rotates one pixel row of every 16-pixel
 * line each step, and writes the decoded tiles over a decoded set. make_like rebuilds a running
 * animation on another tile set by replaying its steps, modulo 128, from its start phase.
 */
#include "runtime/render/animated_tiles.hpp"

namespace orv2::render {
namespace {

// A given row is hit only by phases of one residue mod 8, and so of one parity. It therefore
// always turns the same way, once every 8 steps, and 16 turns of 16 pixels make 128 steps.
constexpr std::uint32_t kLineLength = 128;  // steps after which every line is back at its start

// Rotates the 16-pixel line (left, right) by one pixel: to the left or to the right.
void rotate(std::uint8_t& left, std::uint8_t& right, bool to_left) {
  const std::uint8_t l = left;
  const std::uint8_t r = right;
  if (to_left) {
    // Each byte shifts toward its high bit and takes the other byte's top bit, so the two bytes
    // turn as one 16-bit ring.
    left = static_cast<std::uint8_t>(l << 1 | r >> 7);
    right = static_cast<std::uint8_t>(r << 1 | l >> 7);
  } else {
    left = static_cast<std::uint8_t>(r << 7 | l >> 1);
    right = static_cast<std::uint8_t>(l << 7 | r >> 1);
  }
}

}  // namespace

std::optional<AnimatedTiles> AnimatedTiles::make(std::span<const std::uint8_t> tileset) {
  if (tileset.size() < kMinTilesetBytes) return std::nullopt;
  AnimatedTiles animation;
  for (std::size_t i = 0; i < kSlots.size(); ++i) {
    // make's size check keeps the last byte of slot 223 within the tile set.
    const std::size_t base = kSlots[i] * video::kTileBytes;
    for (std::size_t b = 0; b < video::kTileBytes; ++b) animation.tiles_[i][b] = tileset[base + b];
  }
  return animation;
}

std::optional<AnimatedTiles> AnimatedTiles::make_like(std::span<const std::uint8_t> tileset,
                                                      const AnimatedTiles& running) {
  std::optional<AnimatedTiles> animation = make(tileset);
  // A running animation that never stepped already matches a fresh one, so there is nothing to
  // replay.
  if (!animation || !running.started_) return animation;
  animation->phase_ = running.start_phase_;
  // Whole multiples of 128 steps return the lines to the start, so only the remainder is replayed.
  for (std::uint32_t i = 0; i < running.steps_ % kLineLength; ++i) animation->step();
  return animation;
}

void AnimatedTiles::step() {
  const std::uint8_t a = phase_;
  if (!started_) {
    started_ = true;
    start_phase_ = a;
  }
  ++steps_;
  phase_ = static_cast<std::uint8_t>(a + 1);
  // The row is the one after the phase: phase 0 turns row 1 and phase 7 turns row 0.
  const std::size_t row = (a + 1u) % 8;
  const bool to_left = (a & 1) != 0;
  for (std::size_t pair = 0; pair < 4; ++pair) {
    auto& left = tiles_[2 * pair];
    auto& right = tiles_[2 * pair + 1];
    // Byte 2*row holds the row's low bit-plane and byte 2*row+1 its high one.
    rotate(left[2 * row], right[2 * row], to_left);
    // Only the last two lines move their high bit-plane too.
    if (pair >= 2) rotate(left[2 * row + 1], right[2 * row + 1], to_left);
  }
}

void AnimatedTiles::apply_to(video::TileSet& tiles) const {
  for (std::size_t i = 0; i < kSlots.size(); ++i) {
    if (kSlots[i] >= tiles.size()) continue;
    tiles[kSlots[i]] = video::decode_tile(tiles_[i]);
  }
}

}  // namespace orv2::render
